/*
 * Finds the eigenvalues and eigenvectors of a symmetric matrix with the shared Jacobi routine, and
 * fills in the eigenvalues whatever the status.
 */
#include "nonlinear/quillon/core/numerics/PrincipalAxes.h"

#include "shared/numerics/JacobiEigen.h"

namespace tabulo::nonlinear {

PrincipalAxes principalAxes(const Eigen::MatrixXd& a) {
    const Eigen::Index n = a.rows();
    Eigen::VectorXd packed(n * (n + 1) / 2);
    // Only the upper triangle is read, so a must be symmetric; n = 3 packs into 6 values.
    for (Eigen::Index j = 0; j < n; ++j)
        for (Eigen::Index i = 0; i <= j; ++i)
            packed(packedIndex(i, j)) = a(i, j);
    PrincipalAxes axes;
    JacobiPolicy policy;
    policy.stopFactor = kLoadingsStopFactor;
    policy.maxSweeps = kLoadingsMaxSweeps;
    const JacobiResult r = JacobiEigen(n, packed, axes.vectors, policy);
    if (r.status == JacobiStatus::SweepLimit)
        axes.status = PrincipalAxesStatus::NoConvergence;
    else if (r.status != JacobiStatus::Converged)
        axes.status = PrincipalAxesStatus::NotFinite;
    axes.eigenvalues.resize(n);
    // JacobiEigen works in place and leaves the eigenvalues on the packed diagonal.
    for (Eigen::Index c = 0; c < n; ++c)
        axes.eigenvalues(c) = packed(packedIndex(c, c));
    return axes;
}

} // namespace tabulo::nonlinear
