/*
 * Diagonalises a packed symmetric matrix by plane rotations, applying each one to the vectors as
 * well, so that column j stays paired with diagonal element j. The main routine lowers a threshold
 * level by level and sweeps the pairs until none reaches it. The sort runs last and is skipped
 * when the levels stop early, which leaves the partly rotated data to the caller.
 */
#include "shared/numerics/JacobiEigen.h"

#include "shared/numerics/RoundTripWriter.h"

#include <cmath>
#include <utility>

namespace tabulo {

namespace {

using Index = Eigen::Index;

// One rotation of the pair (l, m), l < m, in EIGEN's formulas.
template <typename Writer>
void rotate(Index n, Index l, Index m, double* a, Eigen::MatrixXd& r, Writer& keep) {
    const Index ll = packedIndex(l, l), mm = packedIndex(m, m), lm = packedIndex(l, m);
    const double all = a[ll], amm = a[mm], alm = a[lm];
    const double x = 0.5 * (all - amm);
    // y is the sine of twice the rotation angle, and the next steps derive the half angle, at most
    // 45 degrees. For all = amm = 2 and alm = 1, y = -1 and sinx = -0.7071, which gives the
    // diagonal 3 and 1.
    double y = -alm / std::sqrt(alm * alm + x * x);
    if (x < 0) y = -y;
    const double sinx = y / std::sqrt(2.0 * (1.0 + std::sqrt(1.0 - y * y)));
    const double sinx2 = sinx * sinx;
    const double cosx2 = 1.0 - sinx2;
    const double cosx = std::sqrt(cosx2);
    const double sincs = sinx * cosx;

    // Rows i other than l and m: the pairs (i, l) and (i, m), smaller index first.
    const auto turn = [&](Index il, Index im) {
        const double t = a[il] * cosx - a[im] * sinx;
        a[im] = keep(a[il] * sinx + a[im] * cosx);
        a[il] = keep(t);
    };
    // Elements above the diagonal in columns l and m lie contiguously, so a plain offset serves
    // until i passes l or m; from there the index order flips and packedIndex is needed.
    const Index colL = packedIndex(0, l), colM = packedIndex(0, m);
    for (Index i = 0; i < l; ++i)
        turn(colL + i, colM + i);
    for (Index i = l + 1; i < m; ++i)
        turn(packedIndex(l, i), colM + i);
    for (Index i = m + 1; i < n; ++i)
        turn(packedIndex(l, i), packedIndex(m, i));

    double* rl = r.col(l).data();
    double* rm = r.col(m).data();
    for (Index i = 0; i < n; ++i) {
        const double t = rl[i] * cosx - rm[i] * sinx;
        rm[i] = keep(rl[i] * sinx + rm[i] * cosx);
        rl[i] = keep(t);
    }

    double t = 2.0 * alm * sincs;
    const double u = all * cosx2 + amm * sinx2 - t;
    t = all * sinx2 + amm * cosx2 + t;
    // In exact arithmetic this is 0. The rounding residue is stored instead, and later sweeps test
    // it like any other element.
    a[lm] = keep((all - amm) * sincs + alm * (cosx2 - sinx2));
    a[ll] = keep(u);
    a[mm] = keep(t);
}

} // namespace

JacobiResult JacobiEigen(Index n, Eigen::VectorXd& packed, Eigen::MatrixXd& vectors,
                         const JacobiPolicy& policy) {
    eigen_assert(packed.size() == n * (n + 1) / 2);
    JacobiResult result;
    vectors.setIdentity(n, n);
    double* a = packed.data();
    const auto notify = [&policy](JacobiStage stage, Index index) {
        if (policy.progress) policy.progress(stage, index);
    };

    double s = 0.0;
    for (Index j = 1; j < n; ++j)
        for (Index i = 0; i < j; ++i)
            s += a[packedIndex(i, j)] * a[packedIndex(i, j)];
    // Written as a negation so that a NaN sum enters the block and is reported there; s > 0 would
    // pass it on to the sort as Converged. A matrix that is already diagonal goes straight to the
    // sort.
    if (!(s <= 0.0)) {
        const double anorm = std::sqrt(2.0 * s);
        const double anrmx = anorm * policy.stopFactor / static_cast<double>(n);
        if (!std::isfinite(anorm) || !std::isfinite(anrmx)) {
            result.status = JacobiStatus::ThresholdNotFinite;
            return result;
        }
        double thr = anorm;
        const bool finished = withRoundTrip(policy.roundTrip, [&](auto keep) {
            do {
                // A nonzero sum needs a pair, so n is at least 2 here and the threshold does
                // shrink. With n = 2, anorm = 1 and stopFactor 1e-10, the final threshold is 5e-11
                // and the 35th level, at 2.9e-11, is the last.
                thr /= static_cast<double>(n);
                notify(JacobiStage::Level, 0);
                bool rotated = false;
                do {
                    // Sweeps that rotate nothing count too, since each level needs one to end.
                    if (policy.maxSweeps > 0 && result.sweeps == policy.maxSweeps) {
                        result.status = JacobiStatus::SweepLimit;
                        return false;
                    }
                    ++result.sweeps;
                    notify(JacobiStage::Sweep, 0);
                    rotated = false;
                    for (Index l = 0; l + 1 < n; ++l) {
                        for (Index m = l + 1; m < n; ++m) {
                            if (!(std::fabs(a[packedIndex(l, m)]) >= thr)) continue;
                            rotated = true;
                            ++result.rotations;
                            rotate(n, l, m, a, vectors, keep);
                            // rotate has no early exit, so a failure shows only after all its
                            // writes; it takes the writer by reference so that the failure is
                            // visible here.
                            if (keep.failed()) {
                                result.status = JacobiStatus::ValueNotFinite;
                                result.value = keep.value();
                                return false;
                            }
                        }
                    }
                } while (rotated);
            } while (thr >= anrmx);
            return true;
        });
        if (!finished) return result;
    }

    sortEigenDescending(n, packed, vectors, policy);
    return result;
}

void sortEigenDescending(Index n, Eigen::VectorXd& packed, Eigen::MatrixXd& vectors,
                         const JacobiPolicy& policy) {
    double* a = packed.data();
    // Only the diagonal moves; off-diagonal elements stay where they are. Diagonal 1, 3, 2 becomes
    // 3, 1, 2 and then 3, 2, 1. Equal values are not exchanged.
    for (Index i = 0; i < n; ++i) {
        if (policy.progress) policy.progress(JacobiStage::SortPosition, i);
        for (Index j = i; j < n; ++j) {
            double& ai = a[packedIndex(i, i)];
            double& aj = a[packedIndex(j, j)];
            if (ai < aj) {
                std::swap(ai, aj);
                vectors.col(i).swap(vectors.col(j));
            }
        }
    }
}

} // namespace tabulo
