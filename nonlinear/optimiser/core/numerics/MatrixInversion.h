#pragma once
// The two in-place inversions of the non-linear modelling: a Cholesky scheme
// for symmetric matrices and the Gauss-Jordan inversion with full pivoting as
// the fallback. Plain C++ and Eigen.

#include <Eigen/Core>
#include <functional>

namespace tabulo::nonlinear {

// Inverts the symmetric matrix `a` in place: the upper Cholesky factor U
// (a = U'U) row by row, the reciprocals of its diagonal, its triangular
// inverse V, the product V V' and its upper triangle mirrored. `roundTrip`
// (may be empty) is applied to every value stored between these steps, for
// methods that keep the matrix as text. False when a pivot is not positive;
// `a` is then partly overwritten.
bool InvertCholesky(Eigen::MatrixXd& a, const std::function<double(double)>& roundTrip = {});

// Gauss-Jordan inversion in place with full pivoting (the shared routine with
// its default policy: a largest pivot of magnitude at most 1e-8 fails; a
// 1 x 1 matrix takes its reciprocal). False when singular; `a` then holds what
// the elimination left.
bool InvertGaussJordan(Eigen::MatrixXd& a);

} // namespace tabulo::nonlinear
