// The basic matrix of the factor model and the principal axes that give its
// loadings. References: NumPy 1.24.2, pairwise loops over the common rows
// (np.corrcoef and np.linalg.inv for the partial correlations, np.linalg.eigh
// for the axes), computed once and kept here.

#include "nonlinear/quillon/core/numerics/BasicMatrix.h"
#include "nonlinear/quillon/core/numerics/PrincipalAxes.h"

#include <Eigen/Dense>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace tabulo::nonlinear;

namespace {

// Marks a missing value. It compares unequal to everything, itself included, so a test must ask
// has_value() or use isnan, not ==.
const double kNan = std::numeric_limits<double>::quiet_NaN();

// Hands each value back unchanged when passed to computeBasicMatrix, so the results can be held
// against references given to full double precision.
double same(double x) {
    return x;
}

// 6 objects x 3 variables; the third variable lacks object 3.
Eigen::MatrixXd fixture() {
    // Without object 3, variables 1 and 3 share five rows while variables 1 and 2 share six, so
    // the expected matrices depend on which rows each pair uses.
    Eigen::MatrixXd x(6, 3);
    x << 1, 2, 0.5, 2, 1, 1.5, 3, 4, kNan, 4, 3, 2, 5, 6.5, 2.5, 6, 5, 4;
    return x;
}

// An ASSERT ends only this helper, not the calling test. The size is checked first so that
// expected[p][q] stays in range, and has_value() comes before the dereference, which would be
// undefined on an empty element.
void expectMatrix(const BasicMatrix& m, const std::vector<std::vector<double>>& expected, double tolerance) {
    ASSERT_EQ(m.size, static_cast<int>(expected.size()));
    for (int p = 0; p < m.size; ++p)
        for (int q = 0; q < m.size; ++q) {
            ASSERT_TRUE(m.at(p, q).has_value()) << p << "," << q;
            EXPECT_NEAR(*m.at(p, q), expected[p][q], tolerance) << p << "," << q;
        }
}

TEST(BasicMatrixTest, PairwiseTypesOverTheCommonRows) {
    // Products are divided by the pair's common rows less one. Variable 1 with itself sums to 91
    // over six rows, giving 91 / 5 = 18.2; with variable 3 it sums to 48 over five rows, giving 48
    // / 4 = 12.
    const std::vector<std::vector<double>> xtx{
        {18.2, 18.1, 12.0}, {18.1, 19.45, 11.1875}, {12.0, 11.1875, 7.1875}};
    // Means are also taken per pair. For variables 1 and 3 they are 3.6 and 2.1 over five rows, so
    // the covariance is (48 - 5 * 3.6 * 2.1) / 4 = 2.55.
    const std::vector<std::vector<double>> cov{
        {3.5, 3.05, 2.55}, {3.05, 4.041666666666666, 2.0}, {2.55, 2.0, 1.6750000000000003}};
    // The deviations come from the pair's own rows: 10.2 / sqrt(17.2 * 6.7) = 0.9502 for variables
    // 1 and 3. Taking the variance 3.5 of all six rows for variable 1 would give 2.55 / sqrt(3.5 *
    // 1.675), about 1.05, which is no correlation.
    const std::vector<std::vector<double>> cor{{1.0, 0.8109341147336697, 0.9501639457359273},
                                               {0.8109341147336697, 1.0, 0.691094740465088},
                                               {0.9501639457359273, 0.691094740465088, 1.0}};
    expectMatrix(computeBasicMatrix(fixture(), BasicMatrixType::XtransX, same).matrix, xtx, 1e-13);
    expectMatrix(computeBasicMatrix(fixture(), BasicMatrixType::Covariance, same).matrix, cov, 1e-13);
    expectMatrix(computeBasicMatrix(fixture(), BasicMatrixType::Correlation, same).matrix, cor, 1e-13);
}

// A large common offset must not cost digits (the sums are formed on shifted values).
TEST(BasicMatrixTest, LargeMeansKeepTheirDigits) {
    Eigen::MatrixXd x = fixture();
    // The data are multiples of 0.5, so the shift itself is exact. Raw products would be near
    // 1e16, where doubles lie 2 apart, against a centred sum of only 10.2 for variables 1 and 3.
    x.array() += 1e8;
    const BasicMatrix m = computeBasicMatrix(x, BasicMatrixType::Correlation, same).matrix;
    EXPECT_NEAR(*m.at(0, 2), 0.9501639457359273, 1e-9);
    EXPECT_NEAR(*m.at(1, 0), 0.8109341147336697, 1e-9);
}

// An element that cannot be formed is left empty on its own; the call still reports no problem and
// the other elements keep their values.
TEST(BasicMatrixTest, ElementsThatCannotBeFormedStayEmpty) {
    // Variables 1 and 2 share one row only; variable 3 is constant.
    Eigen::MatrixXd x(4, 3);
    // Only the third row has both variables 1 and 2, so the divisor, common rows less one, is 0
    // for that pair.
    x << 1, kNan, 5, 2, kNan, 5, 3, 7, 5, kNan, 8, 5;
    for (BasicMatrixType type :
         {BasicMatrixType::XtransX, BasicMatrixType::Covariance, BasicMatrixType::Correlation}) {
        const BasicMatrixResult r = computeBasicMatrix(x, type, same);
        EXPECT_EQ(r.problem, BasicMatrixProblem::None);
        EXPECT_FALSE(r.matrix.at(0, 1).has_value());
        EXPECT_FALSE(r.matrix.at(1, 0).has_value());
        EXPECT_TRUE(r.matrix.at(0, 0).has_value());
        // The constant variable 3 has deviation 0. Its products and its covariance of 0 still
        // exist, but a correlation would divide by zero.
        EXPECT_EQ(r.matrix.at(0, 2).has_value(), type != BasicMatrixType::Correlation);
    }
}

TEST(BasicMatrixTest, PartialCorrelationsAndTheirProblems) {
    // These are the fixture's rows without object 3, since partial correlations need complete
    // data. Variables 2 and 3 correlate at 0.69 over these rows, yet at -0.60 once variable 1 is
    // held fixed, so the sign is tested too.
    Eigen::MatrixXd complete(5, 3);
    complete << 1, 2, 0.5, 2, 1, 1.5, 4, 3, 2, 5, 6.5, 2.5, 6, 5, 4;
    const BasicMatrixResult r = computeBasicMatrix(complete, BasicMatrixType::PartialCorrelation, same);
    ASSERT_EQ(r.problem, BasicMatrixProblem::None);
    expectMatrix(r.matrix,
                 {{1.0, 0.7946428571428572, 0.9387434381581716},
                  {0.7946428571428562, 1.0, -0.6013825150700776},
                  {0.9387434381581721, -0.6013825150700788, 1.0}},
                 1e-12);

    const struct {
        Eigen::MatrixXd data;
        BasicMatrixProblem problem;
    } cases[] = {
        {(Eigen::MatrixXd(3, 2) << 1, kNan, 2, kNan, 3, 4).finished(), BasicMatrixProblem::MissingData},
        {(Eigen::MatrixXd(3, 2) << 1, 2, 2, 2, 3, 2).finished(), BasicMatrixProblem::ZeroDeviation},
        // The third column is the sum of the first two: singular.
        {(Eigen::MatrixXd(4, 3) << 1, 2, 3, 2, 1, 3, 4, 3, 7, 5, 7, 12).finished(),
         BasicMatrixProblem::NotPositiveDefinite},
    };
    for (const auto& c : cases)
        EXPECT_EQ(computeBasicMatrix(c.data, BasicMatrixType::PartialCorrelation, same).problem, c.problem);
}

TEST(PrincipalAxesTest, TwoByTwoCorrelationGivesOnePlusAndMinusR) {
    for (double r : {0.5, -0.3}) {
        // A matrix with ones on the diagonal and r beside it has eigenvalues 1 + r and 1 - r. In
        // descending order that is 1 + |r| first: 1.3 and 0.7 for r = -0.3.
        Eigen::MatrixXd a(2, 2);
        a << 1, r, r, 1;
        const PrincipalAxes axes = principalAxes(a);
        ASSERT_EQ(axes.status, PrincipalAxesStatus::Ok);
        EXPECT_NEAR(axes.eigenvalues(0), 1 + std::abs(r), 1e-15);
        EXPECT_NEAR(axes.eigenvalues(1), 1 - std::abs(r), 1e-15);
        // The axes are (1, 1) and (1, -1) over sqrt(2). An eigenvector's sign is arbitrary, so
        // only the size of each entry is compared.
        for (int t = 0; t < 2; ++t)
            for (int c = 0; c < 2; ++c)
                EXPECT_NEAR(std::abs(axes.vectors(t, c)), std::sqrt(0.5), 1e-15);
    }
}

TEST(PrincipalAxesTest, AgreesWithAnIndependentDecompositionUpToSign) {
    Eigen::MatrixXd a(4, 4);
    a << 4, 1, 0.5, 0.2, 1, 3, 0.3, 0.1, 0.5, 0.3, 2, 0.4, 0.2, 0.1, 0.4, 1;
    // np.linalg.eigh, eigenvalues in descending order and their vectors.
    const double values[4] = {4.766339371741691, 2.3826023856099914, 1.9916334906696649, 0.8594247519786524};
    const double vectors[4][4] = {
        {-0.8283276073361877, -0.5174368343471158, 0.2145555438386615, -0.009920483538498647},
        {-0.510317604303966, 0.8550106449362166, 0.09213919840654733, 0.006565660683742671},
        {-0.21670484579262497, -0.027798527634597447, -0.9188588437346141, -0.32857978781725283},
        {-0.08055015501016594, -0.021051398241873548, -0.31807972587982214, 0.9444012913714792}};
    const PrincipalAxes axes = principalAxes(a);
    ASSERT_EQ(axes.status, PrincipalAxesStatus::Ok);
    for (int c = 0; c < 4; ++c) {
        EXPECT_NEAR(axes.eigenvalues(c), values[c], 1e-13);
        // Aligns the whole column by its first entry. The smallest reference entry in that row is
        // about 0.0099, far above the tolerance, so rounding cannot flip the choice.
        const double sign = axes.vectors(0, c) * vectors[0][c] < 0 ? -1 : 1;
        for (int t = 0; t < 4; ++t)
            EXPECT_NEAR(sign * axes.vectors(t, c), vectors[t][c], 1e-12);
    }
}

} // namespace
