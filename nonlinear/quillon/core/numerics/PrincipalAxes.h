#pragma once
// The principal axes of the basic matrix for the factor loadings: the threshold
// Jacobi method of the shared numerics on the upper triangle, with the final
// threshold anorm * 1e-15 / M and a cap on the sweeps. Plain C++ and Eigen.

#include <Eigen/Core>

namespace tabulo::nonlinear {

enum class PrincipalAxesStatus { Ok, NoConvergence, NotFinite };

struct PrincipalAxes {
    PrincipalAxesStatus status = PrincipalAxesStatus::Ok;
    Eigen::VectorXd eigenvalues; // descending
    Eigen::MatrixXd vectors;     // eigenvector c in column c
};

inline constexpr double kLoadingsStopFactor = 1e-15;
inline constexpr int kLoadingsMaxSweeps = 500;

// `a` holds element (i, j), i <= j, in a(i, j); the lower triangle is not read.
PrincipalAxes principalAxes(const Eigen::MatrixXd& a);

} // namespace tabulo::nonlinear
