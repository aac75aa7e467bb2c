/*
 * Builds a dissimilarity matrix from metric, ordinal and nominal columns. computeDissimilarity
 * groups the columns by type, transforms the metric ones, prepares what the chosen measures need
 * and then adds up the weighted parts for each pair of objects. MetricPart and NominalPart return
 * the value of one pair, and the ordinal columns reuse MetricPart on untransformed data. The
 * preparation has to come before the pair loop, because Mahalanobis reads the inverse and
 * correlation reads the centred values and their squares. The discriminant rule shares
 * invertMatrixDet.
 */
#include "classification/core/numerics/Dissimilarity.h"

#include "shared/numerics/GaussJordan.h"
#include "shared/numerics/Round15.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tabulo::classification {

namespace {

// Differences of at most this size are left out of a Minkowski sum, so two
// equal objects are at distance 0 whatever the exponent.
constexpr double kNegligibleDifference = 1e-35;

using Matrix = Eigen::MatrixXd;

// The cells of `columns`, one object per column of the result, so that the
// values of an object lie next to each other.
Matrix objectsByColumn(const Eigen::Ref<const Matrix>& data, const std::vector<int>& columns) {
    // Eigen stores matrices by column, so the pair functions can walk through one object with a
    // plain pointer.
    Matrix out(static_cast<Eigen::Index>(columns.size()), data.rows());
    for (size_t k = 0; k < columns.size(); ++k)
        out.row(Eigen::Index(k)) = data.col(columns[k]).transpose();
    return out;
}

// Differences 3 and 4 with exponent 2: the largest is 4, the scaled sum is 0.5625 + 1 = 1.5625,
// its root 1.25, and 4 x 1.25 = 5.
double minkowski(const double* a, const double* b, Eigen::Index q, int exponent) {
    // Scaled by the largest difference, so no power overflows.
    double largest = 0.0;
    for (Eigen::Index k = 0; k < q; ++k) {
        const double diff = std::fabs(a[k] - b[k]);
        if (diff > kNegligibleDifference && diff > largest) largest = diff;
    }
    // Returning here also keeps the scaling below from dividing by zero, and covers an empty
    // column set.
    if (largest == 0.0) return 0.0;
    double sum = 0.0;
    for (Eigen::Index k = 0; k < q; ++k) {
        const double diff = std::fabs(a[k] - b[k]);
        if (diff > kNegligibleDifference) sum += std::pow(diff / largest, exponent);
    }
    return largest * std::pow(sum, 1.0 / exponent);
}

// The distance measures that metric and ordinal columns share (codes 1-3).
double distance(int measure, const double* a, const double* b, Eigen::Index q, int exponent) {
    double sum = 0.0;
    switch (measure) {
    case Euclidean:
        for (Eigen::Index k = 0; k < q; ++k) {
            const double diff = a[k] - b[k];
            sum += diff * diff;
        }
        return std::sqrt(sum);
    case Hamming:
        for (Eigen::Index k = 0; k < q; ++k)
            sum += std::fabs(a[k] - b[k]);
        return sum;
    case Minkowski:
        return minkowski(a, b, q, exponent);
    }
    // A measure code outside the three cases contributes 0.
    return 0.0;
}

// Per pair of objects the pieces each measure needs, prepared once.
struct MetricPart {
    int measure = 0;
    int exponent = 1;
    Matrix z;                 // q x N
    Matrix inverse;           // Mahalanobis: the 6-digit inverse covariance
    Eigen::VectorXd centered; // correlation: object values minus the object's mean, q x N flattened
    Eigen::VectorXd squares;  // correlation: per object the sum of the centred squares
    // Scratch space for Mahalanobis, sized once for the metric columns so that no pair allocates.
    // Because the const call operator writes to it, one MetricPart must not be evaluated by two
    // threads at the same time.
    mutable Eigen::VectorXd diff;

    // dM(i, j); for i = j only where the measure writes the diagonal.
    double operator()(Eigen::Index i, Eigen::Index j) const {
        const Eigen::Index q = z.rows();
        const double* a = z.col(i).data();
        const double* b = z.col(j).data();
        switch (measure) {
        case Mahalanobis: {
            for (Eigen::Index k = 0; k < q; ++k)
                diff[k] = a[k] - b[k];
            double sum = 0.0;
            for (Eigen::Index k = 0; k < q; ++k) {
                double v = 0.0;
                for (Eigen::Index l = 0; l < q; ++l)
                    v += diff[l] * inverse(k, l);
                // Each element of inverse x difference is rounded to 15 digits before it enters
                // the quadratic form, so merging the two loops into one unrounded sum could change
                // the last digits.
                sum += diff[k] * round15(v);
            }
            return std::sqrt(sum);
        }
        case Correlation: {
            // Set directly, so an object with all values equal also gets -1 with itself instead of
            // the zero returned below.
            if (i == j) return -1.0;
            const double* ca = centered.data() + i * q;
            const double* cb = centered.data() + j * q;
            const double denominator = std::sqrt(squares[i] * squares[j]);
            // An object whose values are all equal correlates with nothing.
            if (!(denominator > 0.0)) return -0.0;
            double sum = 0.0;
            for (Eigen::Index k = 0; k < q; ++k)
                sum += ca[k] * cb[k];
            // The sign of the correlation is dropped: r = 0.8 and r = -0.8 both give -0.8, and the
            // closest pairs have the smallest values.
            return -std::fabs(sum / denominator);
        }
        default:
            return distance(measure, a, b, q, exponent);
        }
    }

    // A Minkowski distance of an object to itself is 0, so the pair loop leaves that part out on
    // the diagonal.
    bool writesDiagonal() const { return measure != Minkowski; }
};

struct NominalPart {
    int measure = 0;
    // 1 where the source cell is nonzero, otherwise 0.
    Eigen::Matrix<std::uint8_t, Eigen::Dynamic, Eigen::Dynamic> cells; // columns x N

    double operator()(Eigen::Index i, Eigen::Index j) const {
        const Eigen::Index q = cells.rows();
        const std::uint8_t* x = cells.col(i).data();
        const std::uint8_t* y = cells.col(j).data();
        // Counts of columns: a set in both objects, b only in i, c only in j, d in neither. For
        // 11000 and 10100 they are 1, 1, 1 and 2, giving Sokal-Michener -0.6, Russel-Rao -0.2 and
        // Hamann -0.2.
        int a = 0, b = 0, c = 0, d = 0;
        for (Eigen::Index k = 0; k < q; ++k) {
            if (x[k])
                (y[k] ? a : b)++;
            else
                (y[k] ? c : d)++;
        }
        const double n = static_cast<double>(q);
        switch (measure) {
        case SokalMichener:
            return -(a + d) / n;
        case RusselRao:
            return -a / n;
        case Hamann:
            return (b + c - a - d) / n;
        }
        return 0.0;
    }
};

} // namespace

// The result is not rounded; callers that need 15 digits round it themselves. An empty vector
// gives 0 / 0, a NaN.
double columnMean(const Eigen::Ref<const Eigen::VectorXd>& x) {
    double sum = 0.0;
    for (Eigen::Index i = 0; i < x.size(); ++i)
        sum += x[i];
    return sum / static_cast<double>(x.size());
}

// The divisor is n - 1, so a single value gives NaN rather than 0.
double columnStdDev(const Eigen::Ref<const Eigen::VectorXd>& x, double mean) {
    double ss = 0.0;
    for (Eigen::Index i = 0; i < x.size(); ++i)
        ss += (x[i] - mean) * (x[i] - mean);
    return std::sqrt(ss / static_cast<double>(x.size() - 1));
}

// Works in place: on success a holds the inverse. The round trip touches only the elements of the
// inverse, not the determinant. After a failure a must not be used as an inverse.
InversionResult invertMatrixDet(Eigen::MatrixXd& a, double (*outputRoundTrip)(double)) {
    GaussJordanPolicy policy;
    policy.pivotThreshold = 1e-8;
    policy.tie = PivotTie::FirstFound;
    policy.singleElementUnchecked = false;
    const GaussJordanResult r = invertGaussJordan(a, policy);
    InversionResult result;
    result.failed = r.singular;
    result.determinant = r.determinant;
    if (!r.singular && outputRoundTrip) a = a.unaryExpr(outputRoundTrip);
    return result;
}

// Both errors return before the pair loop, so d is not written to when the result carries an
// error.
DissimilarityResult computeDissimilarity(const Eigen::Ref<const Eigen::MatrixXd>& data,
                                         const std::vector<ColumnType>& types, const DissimilarityOptions& o,
                                         MutableDissimilarityView d, const GaugeFeed& gauges) {
    DissimilarityResult result;
    const Eigen::Index n = data.rows();
    const int m = static_cast<int>(types.size());
    std::vector<int> metric, ordinal, nominal;
    for (int j = 0; j < m; ++j) {
        if (types[size_t(j)] == ColumnType::Metric) metric.push_back(j);
        if (types[size_t(j)] == ColumnType::Ordinal) ordinal.push_back(j);
        if (types[size_t(j)] == ColumnType::Nominal) nominal.push_back(j);
    }

    // The metric columns, transformed by the mean and standard deviation of
    // the source column.
    MetricPart metricPart;
    metricPart.measure = o.metricMeasure;
    metricPart.exponent = o.minkowskiExponent;
    // Starts as a full copy, so metric columns pass through unchanged when no transformation
    // applies.
    Matrix transformed = data;
    for (int j = 0; j < m; ++j) {
        feed(gauges, 1, j + 1, m);
        if (types[size_t(j)] != ColumnType::Metric || o.transformation < Standardization) continue;
        const double mean = columnMean(data.col(j));
        const double sd = o.transformation == SubtractMean ? 1.0 : columnStdDev(data.col(j), mean);
        // Written as a negation so that the NaN deviation of a single object is rejected along
        // with the 0 of a constant column. Subtracting the mean uses 1.0 and passes.
        if (!(sd > 0.0)) {
            result.error = DissimilarityError::ZeroStdDev;
            result.column = j;
            return result;
        }
        for (Eigen::Index i = 0; i < n; ++i) {
            const double x = data(i, j);
            // The values 2, 4, 6 have mean 4 and deviation 2: standardizing gives -1, 0, 1,
            // subtracting the mean -2, 0, 2, and the remaining case 1, 2, 3.
            const double z = o.transformation == Standardization ? (x - mean) / sd
                             : o.transformation == SubtractMean  ? x - mean
                                                                 : x / sd;
            transformed(i, j) = round15(z);
        }
    }
    metricPart.z = objectsByColumn(transformed, metric);
    const Eigen::Index q = metricPart.z.rows();
    metricPart.diff.resize(q);

    if (!metric.empty() && o.metricMeasure == Mahalanobis) {
        Eigen::VectorXd means(q);
        for (Eigen::Index k = 0; k < q; ++k) {
            // These are means of the transformed values, rounded before the covariance uses them.
            means[k] = round15(columnMean(metricPart.z.row(k).transpose()));
            feed(gauges, 1, static_cast<int>(k) + 1, static_cast<int>(q));
        }
        Matrix covariance(q, q);
        for (Eigen::Index k = 0; k < q; ++k)
            for (Eigen::Index l = 0; l < q; ++l) {
                double sum = 0.0;
                for (Eigen::Index i = 0; i < n; ++i)
                    sum += (metricPart.z(k, i) - means[k]) * (metricPart.z(l, i) - means[l]);
                covariance(k, l) = round15(sum / static_cast<double>(n - 1));
            }
        // The covariance is overwritten by its inverse here, which is why it can be moved into the
        // metric part afterwards.
        if (invertMatrixDet(covariance, o.inverseRoundTrip).failed) {
            result.error = DissimilarityError::SingularCovariance;
            return result;
        }
        metricPart.inverse = std::move(covariance);
    }
    if (!metric.empty() && o.metricMeasure == Correlation) {
        metricPart.centered.resize(q * n);
        metricPart.squares.resize(n);
        for (Eigen::Index i = 0; i < n; ++i) {
            // The mean runs over one object's metric values, not over a column, since the
            // correlation is between objects.
            const double mean = round15(columnMean(metricPart.z.col(i)));
            double squares = 0.0;
            for (Eigen::Index k = 0; k < q; ++k) {
                const double c = metricPart.z(k, i) - mean;
                metricPart.centered[i * q + k] = c;
                squares += c * c;
            }
            metricPart.squares[i] = squares;
        }
    }

    // Takes the source data, not the transformed copy, and shares the Minkowski exponent with the
    // metric part.
    MetricPart ordinalPart;
    ordinalPart.measure = o.ordinalMeasure;
    ordinalPart.exponent = o.minkowskiExponent;
    ordinalPart.z = objectsByColumn(data, ordinal);

    NominalPart nominalPart;
    nominalPart.measure = o.nominalMeasure;
    nominalPart.cells =
        objectsByColumn(data, nominal).unaryExpr([](double x) { return x != 0.0; }).cast<std::uint8_t>();

    // D(i, j) := 0, then + weight x part, kept as its 15-digit text after
    // every part; one triangle, column by column.
    const bool hasMetric = !metric.empty(), hasOrdinal = !ordinal.empty(), hasNominal = !nominal.empty();
    // Only rows 0 to j of column j are written. With metric weight 0.5 and distance 5, then
    // nominal weight 2 and value -0.6, a cell goes from 0 to 2.5 to 1.3.
    for (Eigen::Index j = 0; j < n; ++j) {
        double* column = d.column(static_cast<int>(j));
        for (Eigen::Index i = 0; i <= j; ++i) {
            const bool diagonal = i == j;
            double value = 0.0;
            if (hasMetric && (!diagonal || metricPart.writesDiagonal()))
                value = round15(value + o.metricWeight * metricPart(i, j));
            if (hasOrdinal && (!diagonal || ordinalPart.writesDiagonal()))
                value = round15(value + o.ordinalWeight * ordinalPart(i, j));
            // The nominal part has no diagonal exception: an object compared with itself gives -1
            // under Sokal-Michener and Hamann, and minus its share of set columns under
            // Russel-Rao.
            if (hasNominal) value = round15(value + o.nominalWeight * nominalPart(i, j));
            column[i] = value;
        }
        feed(gauges, 1, static_cast<int>(j) + 1, static_cast<int>(n));
    }
    return result;
}

} // namespace tabulo::classification
