/*
 * Builds a square matrix over the variables from sums taken over the rows each pair has in common.
 * pairSums gathers the sums with a few matrix products, and computeBasicMatrix combines them
 * element by element according to the type. The first three types treat each element on its own
 * and leave it missing when it cannot be formed. Partial correlations need the complete
 * correlation matrix for the inversion, so there the first bad pair ends the work with a problem
 * code.
 */
#include "nonlinear/quillon/core/numerics/BasicMatrix.h"

#include "nonlinear/optimiser/core/numerics/MatrixInversion.h"

#include <Eigen/Dense>
#include <cmath>

namespace tabulo::nonlinear {

namespace {

constexpr double kSmallestRoot = 1e-20;

// Pairwise sums over the rows where both variables have a value. The columns
// are shifted by their means first, so the one-pass formulas below lose no
// digits to large means; with complete data the products reduce to one.
struct PairSums {
    Eigen::MatrixXd raw;     // sum x_p x_q (type 1, unshifted)
    Eigen::MatrixXd cross;   // sum of products of the shifted values
    Eigen::MatrixXd sums;    // (p, q): sum of shifted x_p over the rows common with q
    Eigen::MatrixXd squares; // (p, q): sum of squared shifted x_p over the rows common with q
    Eigen::MatrixXd counts;  // common rows

    // The shift uses the mean of all values of a variable, but a pair may share fewer rows, so the
    // term with the sums corrects to the means of the common rows. For p = 1, 2, 3 and q = 2, 4,
    // missing, the shifted values are -1, 0, 1 and -1, 1, and the result is 1 - (-1 * 0) / 2 = 1.
    // Callers check the count first, as m must not be 0.
    double deviationProduct(int p, int q) const {
        const double m = counts(p, q);
        return cross(p, q) - sums(p, q) * sums(q, p) / m;
    }
    double deviationSquares(int p, int q) const {
        const double m = counts(p, q);
        // Rounding can push a sum that should be zero slightly below it; the limit keeps the
        // callers' square roots real.
        return std::max(0.0, squares(p, q) - sums(p, q) * sums(p, q) / m);
    }
};

PairSums pairSums(const Eigen::MatrixXd& data, bool shifted) {
    const Eigen::Index n = data.rows(), m = data.cols();
    Eigen::MatrixXd present = (data.array() == data.array()).cast<double>().matrix(); // NaN != NaN
    const bool complete = present.minCoeff() == 1.0 || n == 0;
    Eigen::MatrixXd values = data;
    if (shifted) {
        for (Eigen::Index c = 0; c < m; ++c) {
            double sum = 0, count = 0;
            for (Eigen::Index r = 0; r < n; ++r)
                if (present(r, c) != 0) {
                    sum += data(r, c);
                    ++count;
                }
            if (count > 0) values.col(c).array() -= sum / count;
        }
    }
    // Zeros drop missing cells out of the products. They go in after the shift, which would
    // otherwise move them off zero.
    values = (present.array() != 0).select(values, 0.0);

    PairSums s;
    s.cross.noalias() = values.transpose() * values;
    if (complete) {
        const Eigen::VectorXd colSums = values.colwise().sum().transpose();
        // Without gaps a pair shares all rows, so the sum for p is the same for every q and one
        // column can be repeated.
        s.sums = colSums.replicate(1, m);
        s.squares = s.cross.diagonal().replicate(1, m);
        s.counts = Eigen::MatrixXd::Constant(m, m, static_cast<double>(n));
    } else {
        s.sums.noalias() = values.transpose() * present;
        s.squares.noalias() = values.array().square().matrix().transpose() * present;
        s.counts.noalias() = present.transpose() * present;
    }
    return s;
}

} // namespace

BasicMatrixResult computeBasicMatrix(const Eigen::MatrixXd& data, BasicMatrixType type,
                                     const RoundTrip& roundTrip) {
    const int m = static_cast<int>(data.cols());
    BasicMatrixResult result;
    result.matrix.size = m;
    result.matrix.elements.assign(static_cast<std::size_t>(m) * m, std::nullopt);
    if (m == 0) return result;
    const PairSums s = pairSums(data, type != BasicMatrixType::XtransX);

    if (type == BasicMatrixType::PartialCorrelation) {
        Eigen::MatrixXd r(m, m);
        for (int p = 0; p < m; ++p)
            for (int q = 0; q < m; ++q) {
                const double rows = s.counts(p, q);
                if (rows < 2) {
                    result.problem = BasicMatrixProblem::MissingData;
                    return result;
                }
                const double sdP = std::sqrt(s.deviationSquares(p, q) / (rows - 1));
                const double sdQ = std::sqrt(s.deviationSquares(q, p) / (rows - 1));
                if (sdP <= kSmallestRoot || sdQ <= kSmallestRoot) {
                    result.problem = BasicMatrixProblem::ZeroDeviation;
                    return result;
                }
                r(p, q) = roundTrip(s.deviationProduct(p, q) / (rows - 1) / (sdP * sdQ));
            }
        if (!InvertCholesky(r, roundTrip)) {
            result.problem = BasicMatrixProblem::NotPositiveDefinite;
            return result;
        }
        for (int p = 0; p < m; ++p)
            for (int q = 0; q < m; ++q) {
                // For two variables with r = 0.5 the inverse has 1.3333 on the diagonal and
                // -0.6667 beside it, which gives 0.5. On the diagonal the formula yields -1, so
                // the sign is dropped there.
                const double v = -r(p, q) / std::sqrt(r(p, p) * r(q, q));
                result.matrix.at(p, q) = p == q ? std::abs(v) : v;
            }
        return result;
    }

    for (int p = 0; p < m; ++p)
        for (int q = p; q < m; ++q) {
            const double rows = s.counts(p, q);
            if (rows < 2) continue;
            std::optional<double> v;
            switch (type) {
            case BasicMatrixType::XtransX:
                v = s.cross(p, q) / (rows - 1);
                break;
            case BasicMatrixType::Covariance:
                v = s.deviationProduct(p, q) / (rows - 1);
                break;
            case BasicMatrixType::Correlation: {
                const double rootP = std::sqrt(s.deviationSquares(p, q));
                const double rootQ = std::sqrt(s.deviationSquares(q, p));
                // A variable that is constant over the common rows has a root near zero, and its
                // correlation stays missing instead of being divided by it.
                if (rootP > kSmallestRoot && rootQ > kSmallestRoot)
                    v = s.deviationProduct(p, q) / (rootP * rootQ);
                break;
            }
            default:
                break;
            }
            result.matrix.at(p, q) = v;
            result.matrix.at(q, p) = v;
        }
    return result;
}

} // namespace tabulo::nonlinear
