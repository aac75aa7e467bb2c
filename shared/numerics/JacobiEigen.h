#pragma once
// Eigenvalues and eigenvectors of a real symmetric matrix by the threshold
// Jacobi method, in the form of the IBM Scientific Subroutine Package routine
// EIGEN, which several modules of the package reproduce:
//
//   the upper triangle in packed storage; the threshold starts at
//   anorm = sqrt(2 * sum of the squared off-diagonal elements) and is divided
//   by n before each level; a level sweeps the pairs (l < m) in order,
//   rotating every pair with |a(l, m)| >= threshold, and repeats its sweep
//   until one rotates nothing; the next level follows while the threshold
//   just used is at least the final threshold anorm * stopFactor / n. At the
//   end the eigenvalues (the diagonal) are sorted in descending order of
//   their signed values by exchanges (for i, for j >= i: exchange when
//   a(i, i) < a(j, j)), the eigenvector columns with them.
//
// The modules differ in the stop factor, in whether their values pass
// through text between steps (roundTrip) and in the progress they show.

#include <Eigen/Core>

#include <functional>

namespace tabulo {

// 0-based position of element (i, j), i <= j, in packed upper-triangular
// storage (column by column): i + j (j + 1) / 2. The package's 1-based
// position i + (j*j - j)/2 is the same element.
inline Eigen::Index packedIndex(Eigen::Index i, Eigen::Index j) {
    return i + j * (j + 1) / 2;
}

enum class JacobiStage {
    Level,        // a new threshold level begins
    Sweep,        // a sweep begins
    SortPosition, // the sort places position `index` (0-based)
};

struct JacobiPolicy {
    // Final threshold = anorm * stopFactor / n (EIGEN: 1e-10).
    double stopFactor = 1e-10;
    // The most sweeps (over all levels) before the routine gives up with
    // SweepLimit; 0 means no limit.
    int maxSweeps = 0;
    // Applied to every matrix and vector element a rotation writes, for
    // methods that keep them as text (round15). A value that does not survive
    // it (comes back non-finite) stops the routine with ValueNotFinite, as a
    // text that does not convert would. Null: none.
    double (*roundTrip)(double) = nullptr;
    // Called at each stage, for progress displays. May be empty.
    std::function<void(JacobiStage stage, Eigen::Index index)> progress;
};

enum class JacobiStatus {
    Converged,
    SweepLimit,         // maxSweeps sweeps ran without reaching the final threshold
    ThresholdNotFinite, // the off-diagonal sum is not finite: the levels would never end
    ValueNotFinite,     // a rotation wrote a value that does not survive the round trip
};

struct JacobiResult {
    JacobiStatus status = JacobiStatus::Converged;
    int sweeps = 0;
    long long rotations = 0;
    double value = 0.0; // the offending value with ValueNotFinite
};

// `packed` holds the n (n + 1) / 2 elements of the upper triangle (see
// packedIndex). On return with Converged its diagonal holds the eigenvalues in
// descending order and `vectors` (n x n, set to the identity first) holds
// eigenvector j in column j. With another status the sort is not done and
// both hold what the rotations left.
JacobiResult JacobiEigen(Eigen::Index n, Eigen::VectorXd& packed, Eigen::MatrixXd& vectors,
                         const JacobiPolicy& policy = {});

// The final sort of JacobiEigen on its own, for a caller that accepts what the
// rotations left (after SweepLimit): the diagonal in descending order, the
// columns of `vectors` exchanged with it; the progress is told each position.
void sortEigenDescending(Eigen::Index n, Eigen::VectorXd& packed, Eigen::MatrixXd& vectors,
                         const JacobiPolicy& policy = {});

} // namespace tabulo
