#pragma once
// The dissimilarity matrix of the objects: the weighted sum of a metric, an
// ordinal and a nominal part, each over the columns of its type. Similarities
// (correlation, the nominal indices) enter with a negative sign, so a smaller
// value always means more alike.
//
// The window keeps its intermediate values as 15-digit texts; the values
// that would be stored (transformed cells, column and object means, the
// covariance, D after each part) go through that round trip here, and the
// inverse covariance through the 6-digit one of the inversion.

#include "classification/core/numerics/Gauges.h"
#include "classification/core/numerics/PackedSymmetric.h"

#include <Eigen/Core>

#include <vector>

namespace tabulo::classification {

enum class ColumnType : unsigned char { Ignored, Metric, Ordinal, Nominal };

enum Transformation {
    NotChosen = 0,
    NoTransformation = 1,
    Standardization = 2,
    SubtractMean = 3,
    DivideByStdDev = 4
};
enum MetricMeasure { Euclidean = 1, Hamming = 2, Minkowski = 3, Mahalanobis = 4, Correlation = 5 };
enum NominalMeasure { SokalMichener = 1, RusselRao = 2, Hamann = 3 };

struct DissimilarityOptions {
    int transformation = NotChosen;
    int metricMeasure = 0;  // MetricMeasure, 0 when there are no metric columns
    int ordinalMeasure = 0; // Euclidean, Hamming or Minkowski
    int nominalMeasure = 0; // NominalMeasure
    int minkowskiExponent = 1;
    double metricWeight = 0.0, ordinalWeight = 0.0, nominalWeight = 0.0;
    // The value each element of the inverse covariance keeps (its stored
    // text read back); null keeps the double.
    double (*inverseRoundTrip)(double) = nullptr;
};

enum class DissimilarityError { None, ZeroStdDev, SingularCovariance };

struct DissimilarityResult {
    DissimilarityError error = DissimilarityError::None;
    int column = -1; // the data column of a zero standard deviation
};

// The mean and the standard deviation sqrt(SS / (N - 1)) of a column.
double columnMean(const Eigen::Ref<const Eigen::VectorXd>& x);
double columnStdDev(const Eigen::Ref<const Eigen::VectorXd>& x, double mean);

// Fills the N x N matrix `d` from `data` (N objects x M columns; only the
// cells of typed columns are read; nominal cells are 0 or 1). Every measure
// is symmetric, so each pair is computed once. Gauge 1 follows the columns,
// then the objects. On an error `d` is left as it was when the error came
// before any part was added.
DissimilarityResult computeDissimilarity(const Eigen::Ref<const Eigen::MatrixXd>& data,
                                         const std::vector<ColumnType>& types,
                                         const DissimilarityOptions& options, MutableDissimilarityView d,
                                         const GaugeFeed& gauges = {});

// Gauss-Jordan inversion in place as the classification methods use it: first
// maximum as pivot, absolute threshold 1e-8 (a 1 x 1 matrix too), the signed
// determinant, and every element of the inverse through `outputRoundTrip`
// (null: none).
struct InversionResult {
    bool failed = false;
    double determinant = 0.0;
};
InversionResult invertMatrixDet(Eigen::MatrixXd& a, double (*outputRoundTrip)(double));

} // namespace tabulo::classification
