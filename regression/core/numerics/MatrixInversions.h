#pragma once
// The two inversions of the weighted regression: a Cholesky scheme for the
// symmetric normal matrix and, when a Cholesky pivot is not positive, a
// Gauss-Jordan inversion with full pivoting as the fallback.

#include <Eigen/Core>

namespace tabulo::regression {

// Inverts the symmetric matrix `a` in place through its lower Cholesky factor
// L: A^-1 = L^-T L^-1. Returns 0, or 6 when a pivot is not positive (the
// matrix is not positive definite); `a` is then unchanged.
int CholeskyInverse(Eigen::MatrixXd& a);

// Inverts the square matrix `a` in place by the package's Gauss-Jordan
// elimination with full pivoting (shared/numerics/GaussJordan.h, its default
// policy). A step whose largest remaining element is not above 1e-8 in
// magnitude (an absolute threshold) makes the matrix singular: returns 1 and
// leaves `a` unchanged; 0 on success. A 1 x 1 matrix is inverted without test.
int GaussJordanInverse(Eigen::MatrixXd& a);

} // namespace tabulo::regression
