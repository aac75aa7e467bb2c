// The dissimilarity measures on a four-object fixture of mixed column types.
// Reference values: R 4.2.2, dist() (euclidean, manhattan, minkowski),
// mahalanobis() with cov(), cor() of the transposed rows, scale() and sweep()
// for the transformations (script in the comments below); the nominal
// indices counted by hand. Tolerance: 1e-12 relative (the 15-digit round
// trips).

#include "classification/core/numerics/Dissimilarity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace tabulo::classification;

namespace {

// D as the module keeps it: one triangle.
struct Triangle {
    explicit Triangle(int objects, double fill = 0.0) : n(objects), values(packedCells(objects), fill) {}
    operator MutableDissimilarityView() { return {values.data(), n}; }
    double operator()(int i, int j) const { return values[symmetricIndex(i, j)]; }
    bool isApprox(const Triangle& other, double tolerance) const {
        for (size_t k = 0; k < values.size(); ++k)
            if (std::fabs(values[k] - other.values[k]) >
                tolerance * std::max(1.0, std::fabs(other.values[k])))
                return false;
        return true;
    }
    int n;
    std::vector<double> values;
};

// Columns x1 x2 x3 (metric), o1 o2 (ordinal), b1 b2 b3 (nominal).
// R: X <- matrix(c(1,2,3.5, 2.5,1,4, 0.5,3,1, 3,0.5,2), nrow=4, byrow=TRUE)
//    O <- matrix(c(1,3, 2,2, 3,1, 1,1), nrow=4, byrow=TRUE)
Eigen::MatrixXd fixture() {
    Eigen::MatrixXd data(4, 8);
    data << 1.0, 2.0, 3.5, 1, 3, 1, 0, 1, //
        2.5, 1.0, 4.0, 2, 2, 1, 1, 0,     //
        0.5, 3.0, 1.0, 3, 1, 0, 0, 1,     //
        3.0, 0.5, 2.0, 1, 1, 0, 1, 1;
    return data;
}

std::vector<ColumnType> types(const std::string& roles) {
    std::vector<ColumnType> t;
    for (char c : roles)
        t.push_back(c == 'x'   ? ColumnType::Metric
                    : c == 'o' ? ColumnType::Ordinal
                    : c == 'b' ? ColumnType::Nominal
                               : ColumnType::Ignored);
    return t;
}

struct MeasureCase {
    const char* name;
    std::string roles;
    DissimilarityOptions options;
    // D(1,2), D(1,3), D(1,4), D(2,3), D(2,4), D(3,4), then the diagonal.
    std::array<double, 6> pairs;
    std::array<double, 4> diagonal;
};

DissimilarityOptions metric(int transformation, int measure, double weight = 1.0, int exponent = 1) {
    DissimilarityOptions o;
    o.transformation = transformation;
    o.metricMeasure = measure;
    o.metricWeight = weight;
    o.minkowskiExponent = exponent;
    return o;
}

DissimilarityOptions ordinal(int measure, int exponent = 1) {
    DissimilarityOptions o;
    o.ordinalMeasure = measure;
    o.ordinalWeight = 1.0;
    o.minkowskiExponent = exponent;
    return o;
}

DissimilarityOptions nominal(int measure) {
    DissimilarityOptions o;
    o.nominalMeasure = measure;
    o.nominalWeight = 1.0;
    return o;
}

// A stand-in for the 6-digit text of the inverse: 6 significant digits.
double sixDigits(double x) {
    if (x == 0) return 0;
    const double scale = std::pow(10.0, 5 - std::floor(std::log10(std::fabs(x))));
    return std::round(x * scale) / scale;
}

TEST(DissimilarityTest, MeasuresAgainstR) {
    DissimilarityOptions mixed;
    mixed.transformation = NoTransformation;
    mixed.metricMeasure = Euclidean;
    mixed.ordinalMeasure = Hamming;
    mixed.nominalMeasure = Hamann;
    mixed.metricWeight = 0.5;
    mixed.ordinalWeight = 2.0;
    mixed.nominalWeight = 0.0;
    DissimilarityOptions mahalanobis = metric(NoTransformation, Mahalanobis);
    mahalanobis.inverseRoundTrip = &sixDigits;
    const double third = 1.0 / 3.0;
    const MeasureCase cases[] = {
        // dist(X)
        {"Euclidean",
         "xxx",
         metric(NoTransformation, Euclidean),
         {1.8708286933869707, 2.7386127875258306, 2.9154759474226504, 4.1231056256176606, 2.1213203435596424,
          3.6742346141747673},
         {0, 0, 0, 0}},
        // dist(scale(X))
        {"Euclidean, standardised",
         "xxx",
         metric(Standardization, Euclidean),
         {1.5917483306162685, 2.0704427562655501, 2.4167852765924747, 3.290139730642613, 1.577894333798648,
          3.1660674339102042},
         {0, 0, 0, 0}},
        // dist(scale(X), method = "manhattan")
        {"Hamming, standardised",
         "xxx",
         metric(Standardization, Hamming),
         {2.5253638288298847, 3.1377418568182049, 4.122708510042548, 5.6631056856480892, 2.3236177204152262,
          5.0816312492530642},
         {0, 0, 0, 0}},
        // dist(X, method = "minkowski", p = 3)
        {"Minkowski 3",
         "xxx",
         metric(NoTransformation, Minkowski, 1.0, 3),
         {1.6509636244473134, 2.5586149734560242, 2.4524340657620081, 3.5033980603867239, 2.0206200103110952,
          3.1830483802084459},
         {0, 0, 0, 0}},
        // dist(sweep(X, 2, colMeans(X)), method = "manhattan")
        {"Hamming, mean subtracted", "xxx", metric(SubtractMean, Hamming), {3, 4, 5, 7, 3, 6}, {0, 0, 0, 0}},
        // dist(sweep(X, 2, apply(X, 2, sd), "/"))
        {"Euclidean, divided by the standard deviation",
         "xxx",
         metric(DivideByStdDev, Euclidean),
         {1.5917483306162685, 2.0704427562655501, 2.4167852765924747, 3.290139730642613, 1.577894333798648,
          3.1660674339102042},
         {0, 0, 0, 0}},
        // The quadratic form of the inverse covariance kept to 6 digits:
        // A <- signif(solve(cov(X[, 1:2])), 6); sqrt(t(d) %*% A %*% d) per pair
        // (mahalanobis() with the exact inverse differs from these by up to 3e-5).
        {"Mahalanobis",
         "xx",
         mahalanobis,
         {2.0528455860098171, 2.4348665261159588, 2.2038489058916864, 1.8515939079614574, 0.46289847699036435,
          2.3144923849518197},
         {0, 0, 0, 0}},
        // The same with one column: |x_i - x_j| x sqrt(signif(1 / var(x), 6)).
        {"Mahalanobis, one column",
         "x",
         mahalanobis,
         {1.2602517605621506, 0.4200839201873835, 1.680335680749534, 1.680335680749534, 0.4200839201873835,
          2.1004196009369176},
         {0, 0, 0, 0}},
        // -abs(cor(t(X)))
        {"Correlation",
         "xxx",
         metric(NoTransformation, Correlation),
         {-0.59603956067926966, -0.075093926148263823, -0.28947368421052633, -0.7559289460184544,
          -0.59603956067926966, -0.9762210399274297},
         {-1, -1, -1, -1}},
        // dist(O)
        {"ordinal Euclidean",
         "---oo",
         ordinal(Euclidean),
         {1.4142135623730951, 2.8284271247461903, 2, 1.4142135623730951, 1.4142135623730951, 2},
         {0, 0, 0, 0}},
        // dist(O, method = "minkowski", p = 2)
        {"ordinal Minkowski 2",
         "---oo",
         ordinal(Minkowski, 2),
         {1.4142135623730951, 2.8284271247461903, 2, 1.4142135623730951, 1.4142135623730951, 2},
         {0, 0, 0, 0}},
        // By hand: a, b, c, d of each pair over (1,0,1) (1,1,0) (0,0,1) (0,1,1).
        {"Sokal-Michener",
         "-----bbb",
         nominal(SokalMichener),
         {-third, -2 * third, -third, 0, -third, -2 * third},
         {-1, -1, -1, -1}},
        {"Russel-Rao",
         "-----bbb",
         nominal(RusselRao),
         {-third, -third, -third, 0, -third, -third},
         {-2 * third, -2 * third, -third, -2 * third}},
        {"Hamann", "-----bbb", nominal(Hamann), {third, -third, third, 1, third, -third}, {-1, -1, -1, -1}},
        // 0.5 x dist(X) + 2 x dist(O, "manhattan"); the nominal weight 0 removes its part.
        {"weighted sum",
         "xxxoobbb",
         mixed,
         {0.5 * 1.8708286933869707 + 4, 0.5 * 2.7386127875258306 + 8, 0.5 * 2.9154759474226504 + 4,
          0.5 * 4.1231056256176606 + 4, 0.5 * 2.1213203435596424 + 4, 0.5 * 3.6742346141747673 + 4},
         {0, 0, 0, 0}},
    };
    const Eigen::MatrixXd data = fixture();
    for (const MeasureCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string roles = c.roles;
        roles.resize(8, '-');
        Triangle d(4);
        const DissimilarityResult r = computeDissimilarity(data, types(roles), c.options, d);
        ASSERT_EQ(r.error, DissimilarityError::None);
        const std::pair<int, int> pairs[] = {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}};
        for (size_t k = 0; k < 6; ++k) {
            const auto [i, j] = pairs[k];
            const double want = c.pairs[k];
            EXPECT_NEAR(d(i, j), want, 1e-12 * std::max(1.0, std::fabs(want))) << i + 1 << "," << j + 1;
        }
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(d(i, i), c.diagonal[size_t(i)], 1e-12) << "diagonal " << i + 1;
    }
}

TEST(DissimilarityTest, ErrorsLeaveTheMatrixAlone) {
    Eigen::MatrixXd data = fixture();
    data.col(1).setConstant(2.0); // x2 constant
    Triangle d(4, 7.0);
    for (int t : {Standardization, DivideByStdDev}) {
        const DissimilarityResult r = computeDissimilarity(data, types("xxx"), metric(t, Euclidean), d);
        EXPECT_EQ(r.error, DissimilarityError::ZeroStdDev);
        EXPECT_EQ(r.column, 1);
    }
    // Subtracting the mean needs no standard deviation.
    Triangle scratch(4);
    EXPECT_EQ(computeDissimilarity(data, types("xxx"), metric(SubtractMean, Euclidean), scratch).error,
              DissimilarityError::None);
    // A constant column makes the covariance singular.
    const DissimilarityResult r =
        computeDissimilarity(data, types("xxx"), metric(NoTransformation, Mahalanobis), d);
    EXPECT_EQ(r.error, DissimilarityError::SingularCovariance);
    EXPECT_EQ(d.values, std::vector<double>(packedCells(4), 7.0));
}

TEST(DissimilarityTest, EdgeCasesOfTheMeasures) {
    Eigen::MatrixXd data = fixture();
    // Object 4 equal to object 1 in every metric column, object 3 constant.
    data.row(3).head(3) = data.row(0).head(3);
    data.row(2).head(3).setConstant(5.0);
    Triangle d(4);
    computeDissimilarity(data, types("xxx"), metric(NoTransformation, Minkowski, 1.0, 4), d);
    EXPECT_EQ(d(0, 3), 0.0);
    // Minkowski 1 is Hamming, 2 Euclidean (up to rounding).
    Triangle hamming(4), euclid(4), m1(4), m2(4);
    computeDissimilarity(data, types("xxx"), metric(NoTransformation, Hamming), hamming);
    computeDissimilarity(data, types("xxx"), metric(NoTransformation, Euclidean), euclid);
    computeDissimilarity(data, types("xxx"), metric(NoTransformation, Minkowski, 1.0, 1), m1);
    computeDissimilarity(data, types("xxx"), metric(NoTransformation, Minkowski, 1.0, 2), m2);
    EXPECT_TRUE(m1.isApprox(hamming, 1e-14));
    EXPECT_TRUE(m2.isApprox(euclid, 1e-14));
    // Huge differences: the scaled power sum does not overflow.
    Eigen::MatrixXd big = fixture() * 1e200;
    computeDissimilarity(big, types("xxx"), metric(NoTransformation, Minkowski, 1.0, 5), d);
    EXPECT_TRUE(std::isfinite(d(0, 1)) && d(0, 1) > 1e200);
    // Correlation: the constant object correlates with nothing, its
    // diagonal stays -1; identical objects correlate fully.
    computeDissimilarity(data, types("xxx"), metric(NoTransformation, Correlation, 2.0), d);
    EXPECT_EQ(d(2, 0), 0.0);
    EXPECT_EQ(d(2, 3), 0.0);
    EXPECT_EQ(d(2, 2), -2.0);
    EXPECT_NEAR(d(0, 3), -2.0, 1e-14);
}

} // namespace
