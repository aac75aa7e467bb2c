#pragma once
// The products of large blocks of data, taken chunk by chunk instead of on
// copies of the whole block: X'X (or XX') summed over chunks, the products of
// a chunk with a few vectors, and the leading eigenpairs of a cross product.

#include <Eigen/Dense>

namespace tabulo {

// Adds X'X when `ofColumns`, else XX', to the lower triangle of `c` (sized
// to match). On processors with AVX2 and FMA a build of the products for
// them is taken.
void addLowerCrossProduct(const Eigen::Ref<const Eigen::MatrixXd>& x, bool ofColumns, Eigen::MatrixXd& c);

// out = A B (A' B with `transposeA`), or out += with `accumulate`.
void multiplyChunk(const Eigen::Ref<const Eigen::MatrixXd>& a, bool transposeA,
                   const Eigen::Ref<const Eigen::MatrixXd>& b, Eigen::Ref<Eigen::MatrixXd> out,
                   bool accumulate);

struct Eigenpairs {
    Eigen::VectorXd values;  // largest first
    Eigen::MatrixXd vectors; // unit columns, one per value
};

// The `count` largest eigenvalues of the symmetric matrix whose lower
// triangle `c` holds, with their eigenvectors. Lanczos with full
// reorthogonalisation while its residuals settle to rounding level, the
// complete decomposition when they do not (nearly equal leading values, a
// rank below `count`) or when the matrix is small.
Eigenpairs leadingEigenpairs(const Eigen::MatrixXd& c, int count);

} // namespace tabulo
