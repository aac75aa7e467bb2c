#include "shared/numerics/BlockProducts.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#define BLOCK_KERNELS_NAMESPACE block_kernels_base
#include "shared/numerics/BlockKernels.h"
#undef BLOCK_KERNELS_NAMESPACE
#ifdef TABULO_AVX2_BLOCK_KERNELS
#define BLOCK_KERNELS_NAMESPACE block_kernels_avx2
#include "shared/numerics/BlockKernels.h"
#undef BLOCK_KERNELS_NAMESPACE
#endif
#ifdef TABULO_AVX512_BLOCK_KERNELS
#define BLOCK_KERNELS_NAMESPACE block_kernels_avx512
#include "shared/numerics/BlockKernels.h"
#undef BLOCK_KERNELS_NAMESPACE
#endif

namespace tabulo {

namespace {

struct Kernels {
    decltype(&block_kernels_base::addLowerCrossProduct) crossProduct;
    decltype(&block_kernels_base::multiply) multiply;
};

// The build of the products that this processor runs best.
const Kernels& kernels() {
    static const Kernels chosen = [] {
#ifdef TABULO_AVX512_BLOCK_KERNELS
        if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
            __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx2") &&
            __builtin_cpu_supports("fma"))
            return Kernels{&block_kernels_avx512::addLowerCrossProduct, &block_kernels_avx512::multiply};
#endif
#ifdef TABULO_AVX2_BLOCK_KERNELS
        if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"))
            return Kernels{&block_kernels_avx2::addLowerCrossProduct, &block_kernels_avx2::multiply};
#endif
        return Kernels{&block_kernels_base::addLowerCrossProduct, &block_kernels_base::multiply};
    }();
    return chosen;
}

} // namespace

void addLowerCrossProduct(const Eigen::Ref<const Eigen::MatrixXd>& x, bool ofColumns, Eigen::MatrixXd& c) {
    // The sum runs over a few dozen rows (columns for XX') at a time, in
    // pieces of equal length: the kernels keep such a piece in the cache
    // and are several times faster on it than on a long one.
    constexpr Eigen::Index kPiece = 64;
    const Eigen::Index depth = ofColumns ? x.rows() : x.cols();
    const Eigen::Index pieces = std::max<Eigen::Index>(1, (depth + kPiece - 1) / kPiece);
    const Eigen::Index step = (depth + pieces - 1) / pieces;
    for (Eigen::Index first = 0; first < depth; first += step) {
        const Eigen::Index count = std::min(step, depth - first);
        const double* piece = ofColumns ? x.data() + first : x.data() + first * x.outerStride();
        kernels().crossProduct(piece, ofColumns ? count : x.rows(), ofColumns ? x.cols() : count,
                               x.outerStride(), ofColumns, c.data(), c.outerStride());
    }
}

void multiplyChunk(const Eigen::Ref<const Eigen::MatrixXd>& a, bool transposeA,
                   const Eigen::Ref<const Eigen::MatrixXd>& b, Eigen::Ref<Eigen::MatrixXd> out,
                   bool accumulate) {
    kernels().multiply(a.data(), a.rows(), a.cols(), a.outerStride(), transposeA, b.data(), b.cols(),
                       b.outerStride(), out.data(), out.outerStride(), accumulate);
}

namespace {

// Below this size the complete decomposition costs less than the iterations.
constexpr Eigen::Index kSmallSide = 64;
// A Ritz pair counts as settled when its residual is below this fraction of
// the largest Ritz value: rounding level for the matrix.
constexpr double kSettled = 1e-13;

Eigenpairs completeDecomposition(const Eigen::MatrixXd& c, int count) {
    const Eigen::Index m = c.rows();
    Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> eig(c);
    Eigenpairs out;
    out.values.resize(count);
    out.vectors.resize(m, count);
    for (int k = 0; k < count; ++k) {
        out.values[k] = eig.eigenvalues()[m - 1 - k];
        out.vectors.col(k) = eig.eigenvectors().col(m - 1 - k);
    }
    return out;
}

// The same start on every run, so results repeat: a fixed pseudo-random
// vector with no particular direction, one per seed.
Eigen::VectorXd startVector(Eigen::Index m, std::uint64_t seed) {
    Eigen::VectorXd v(m);
    std::uint64_t state = 0x9E3779B97F4A7C15ull * seed;
    for (Eigen::Index i = 0; i < m; ++i) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        v[i] = static_cast<double>(state >> 11) * 0x1.0p-53 - 0.5;
    }
    return v.normalized();
}

// Lanczos with full reorthogonalisation for the `count` largest eigenpairs,
// in the space orthogonal to the columns of `locked` (none when empty).
// False when the Krylov space closes early (it may miss leading directions)
// or the residuals do not settle within the step bound.
bool lanczos(const Eigen::MatrixXd& c, int count, const Eigen::MatrixXd& locked, Eigen::VectorXd start,
             Eigenpairs& out) {
    const Eigen::Index m = c.rows();
    const auto sym = c.selfadjointView<Eigen::Lower>();
    const double scale = c.diagonal().cwiseAbs().maxCoeff();
    const auto lockOut = [&locked](Eigen::VectorXd& w) {
        if (locked.cols() > 0) w.noalias() -= locked * (locked.transpose() * w);
    };
    // Beyond this many steps the complete decomposition is the cheaper way.
    const Eigen::Index steps = std::min<Eigen::Index>(m - locked.cols(), 4 * count + 200);
    Eigen::MatrixXd v(m, steps + 1);
    Eigen::VectorXd alpha(steps), beta(steps);
    lockOut(start);
    v.col(0) = start.normalized();
    Eigen::Index nextCheck = 2 * count + 20;
    for (Eigen::Index j = 0; j < steps; ++j) {
        Eigen::VectorXd w = sym * v.col(j);
        alpha[j] = v.col(j).dot(w);
        // Against every earlier vector, twice, so the basis stays orthogonal to rounding level.
        for (int pass = 0; pass < 2; ++pass) {
            lockOut(w);
            w.noalias() -= v.leftCols(j + 1) * (v.leftCols(j + 1).transpose() * w);
        }
        beta[j] = w.norm();
        if (!(beta[j] > 1e-12 * scale)) return false;
        v.col(j + 1) = w / beta[j];
        const Eigen::Index k = j + 1;
        if ((k < nextCheck && k < steps) || k < count) continue;
        nextCheck = k + std::max<Eigen::Index>(10, k / 4);
        Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> ritz;
        ritz.computeFromTridiagonal(alpha.head(k), beta.head(k - 1), Eigen::ComputeEigenvectors);
        const double largest = std::abs(ritz.eigenvalues()[k - 1]);
        bool settled = true;
        for (int i = 0; i < count && settled; ++i)
            settled = std::abs(beta[j] * ritz.eigenvectors()(k - 1, k - 1 - i)) <= kSettled * largest;
        if (!settled) continue;
        out.values.resize(count);
        out.vectors.resize(m, count);
        for (int i = 0; i < count; ++i) {
            out.values[i] = ritz.eigenvalues()[k - 1 - i];
            out.vectors.col(i) = (v.leftCols(k) * ritz.eigenvectors().col(k - 1 - i)).normalized();
        }
        return true;
    }
    return false;
}

} // namespace

Eigenpairs leadingEigenpairs(const Eigen::MatrixXd& c, int count) {
    const Eigen::Index m = c.rows();
    if (m <= kSmallSide || count * 4 >= m) return completeDecomposition(c, count);
    Eigenpairs found;
    if (!lanczos(c, count, Eigen::MatrixXd(), startVector(m, 1), found))
        return completeDecomposition(c, count);
    // One start vector finds a single direction of a repeated eigenvalue:
    // the largest eigenvalue left outside the directions found tells whether
    // one was missed.
    Eigenpairs next;
    if (!lanczos(c, 1, found.vectors, startVector(m, 2), next) ||
        next.values[0] >= found.values[count - 1] * (1 - 1e-9))
        return completeDecomposition(c, count);
    return found;
}

} // namespace tabulo
