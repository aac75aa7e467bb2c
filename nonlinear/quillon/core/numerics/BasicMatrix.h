#pragma once
// The basic matrix of the factor model: a square matrix over the model
// variables, computed pairwise over the rows where both variables have a
// value. Plain C++ and Eigen.

#include <Eigen/Core>
#include <functional>
#include <optional>
#include <vector>

namespace tabulo::nonlinear {

enum class BasicMatrixType {
    None = 0,
    XtransX = 1,            // sum of x*y / (m - 1)
    Covariance = 2,         // sum of (x - mean)(y - mean) / (m - 1)
    Correlation = 3,        // sum of products of deviations / sqrt(product of the sums of squares)
    PartialCorrelation = 4, // -C(p,q)/sqrt(C(p,p) C(q,q)) of the inverse correlation matrix C
};

// An element that cannot be formed is missing (std::nullopt).
struct BasicMatrix {
    int size = 0;
    std::vector<std::optional<double>> elements; // column-major: (i, j) at i*size + j

    std::optional<double> at(int i, int j) const { return elements[static_cast<std::size_t>(i) * size + j]; }
    std::optional<double>& at(int i, int j) { return elements[static_cast<std::size_t>(i) * size + j]; }
};

enum class BasicMatrixProblem {
    None,
    MissingData,         // a pair with fewer than 2 common rows (partial correlations)
    ZeroDeviation,       // a standard deviation of at most 1e-20 (partial correlations)
    NotPositiveDefinite, // the correlation matrix cannot be inverted by Cholesky
};

struct BasicMatrixResult {
    BasicMatrix matrix;
    BasicMatrixProblem problem = BasicMatrixProblem::None;
};

// The number kept between steps: each element is stored as a text of 15
// significant digits and read back; the caller passes that round trip.
using RoundTrip = std::function<double(double)>;

// `data`: objects in rows, model variables in columns, NaN for a missing cell.
// For types 1 to 3 an element needs 2 common rows (and, for correlations, sums
// of squares whose roots exceed 1e-20). Type 4 forms the correlations with
// the divisor m - 1 and inverts them in place through `roundTrip`; the first
// problem stops it.
BasicMatrixResult computeBasicMatrix(const Eigen::MatrixXd& data, BasicMatrixType type,
                                     const RoundTrip& roundTrip);

} // namespace tabulo::nonlinear
