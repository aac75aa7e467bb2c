// Least squares against the NIST StRD certified values and a hand-checked case.
#include "outside/kelvra/Kelvra.h"
#include "outside/kelvra/core/LeastSquares.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tabulo;
using namespace tabulo::kelvra;

namespace {

// NIST StRD linear regression data set "Longley" (public domain): y, x1..x6.
constexpr double kLongley[16][7] = {
    {60323, 83.0, 234289, 2356, 1590, 107608, 1947},  {61122, 88.5, 259426, 2325, 1456, 108632, 1948},
    {60171, 88.2, 258054, 3682, 1616, 109773, 1949},  {61187, 89.5, 284599, 3351, 1650, 110929, 1950},
    {63221, 96.2, 328975, 2099, 3099, 112075, 1951},  {63639, 98.1, 346999, 1932, 3594, 113270, 1952},
    {64989, 99.0, 365385, 1870, 3547, 115094, 1953},  {63761, 100.0, 363112, 3578, 3350, 116219, 1954},
    {66019, 101.2, 397469, 2904, 3048, 117388, 1955}, {67857, 104.6, 419180, 2822, 2857, 118734, 1956},
    {68169, 108.4, 442769, 2936, 2798, 120445, 1957}, {66513, 110.8, 444546, 4681, 2637, 121950, 1958},
    {68655, 112.6, 482704, 3813, 2552, 123366, 1959}, {69564, 114.2, 502601, 3931, 2514, 125368, 1960},
    {69331, 115.7, 518173, 4806, 2572, 127852, 1961}, {70551, 116.9, 554894, 4007, 2827, 130081, 1962},
};

// Certified values (NIST StRD, Longley): estimates and standard deviations of B0..B6.
constexpr double kCertB[7] = {-3482258.63459582, 15.0618722713733,  -0.358191792925910E-01,
                              -2.02022980381683, -1.03322686717359, -0.511041056535807E-01,
                              1829.15146461355};
constexpr double kCertSd[7] = {890420.383607373,  84.9149257747669,  0.334910077722432E-01, 0.488399681651699,
                               0.214274163161675, 0.226073200069370, 455.478499142212};
constexpr double kCertResidualSd = 304.854073561965;
constexpr double kCertR2 = 0.995479004577296;

// At least 12 significant digits agree (the certified values carry 15).
void expectDigits(double computed, double certified, const char* what) {
    EXPECT_LE(std::abs(computed - certified), 1e-12 * std::abs(certified)) << what << " " << computed;
}

TEST(LeastSquares, LongleyMatchesCertifiedValues) {
    Eigen::MatrixXd x(16, 6);
    Eigen::VectorXd y(16);
    for (int i = 0; i < 16; ++i) {
        y[i] = kLongley[i][0];
        for (int k = 0; k < 6; ++k)
            x(i, k) = kLongley[i][k + 1];
    }
    const RegressionResult fit = fitLeastSquares(x, y);
    ASSERT_EQ(fit.err, kRegressionOk);
    EXPECT_EQ(fit.df, 9);
    expectDigits(fit.b0, kCertB[0], "B0");
    expectDigits(fit.sdB0, kCertSd[0], "SdB0");
    for (int k = 0; k < 6; ++k) {
        expectDigits(fit.b[k], kCertB[k + 1], "B");
        expectDigits(fit.sdB[k], kCertSd[k + 1], "SdB");
    }
    expectDigits(std::sqrt(fit.rss / fit.df), kCertResidualSd, "residual sd");
    expectDigits((fit.tss - fit.rss) / fit.tss, kCertR2, "R2");
}

// The grid form: names in row 0 and column 0, roles in column 1 of the role
// grid, an empty work column, an unmarked column, and one object with a
// missing regressor cell that must be left out.
class RegreseLongley : public ::testing::Test {
protected:
    void SetUp() override {
        xy.resize(10, 18);
        xy.setCell(0, 0, "Vexa");
        role.resize(2, 10);
        const char* names[] = {"x1", "x2", "x3", "y", "x4", "x5", "note", "x6"};
        const int source[] = {1, 2, 3, 0, 4, 5, -1, 6}; // Longley column per data column
        for (int j = 1; j <= 8; ++j) {
            xy.setCell(j, 0, names[j - 1]);
            role.setCell(1, j, source[j - 1] == 0 ? "Y" : source[j - 1] > 0 ? "X" : "");
            for (int i = 1; i <= 16; ++i)
                if (source[j - 1] >= 0)
                    xy.setCell(j, i, QString::number(kLongley[i - 1][source[j - 1]], 'g', 17));
        }
        xy.setCell(7, 3, "text is ignored in an unmarked column");
        // Object 17: complete except x5.
        for (int j : {1, 2, 3, 4, 5, 8})
            xy.setCell(j, 17, " 1 ");
    }
    TextTable xy, role;
};

TEST_F(RegreseLongley, FillsTheCallersArraysFromIndexOne) {
    int numUsedX = -1, numObj = -1, df = -1;
    double meanY, sdY, b0, sdB0, tss, rss;
    RegPar meanX(8), sdX(8), b(8), sdB(8);
    CtvMat r = CtvMat::Zero(8, 8), rinv = CtvMat::Zero(9, 9);
    unsigned char err = 99;
    Regrese(6, xy, role, numUsedX, numObj, meanY, sdY, b0, sdB0, meanX, sdX, b, sdB, r, rinv, tss, rss, df,
            err);
    ASSERT_EQ(err, 0);
    EXPECT_EQ(numUsedX, 6);
    EXPECT_EQ(numObj, 16);
    EXPECT_EQ(df, 9);
    EXPECT_EQ(b.size(), 8u);
    expectDigits(b0, kCertB[0], "B0");
    expectDigits(sdB0, kCertSd[0], "SdB0");
    for (int k = 1; k <= 6; ++k) {
        expectDigits(b[k], kCertB[k], "B");
        expectDigits(sdB[k], kCertSd[k], "SdB");
    }
    expectDigits((tss - rss) / tss, kCertR2, "R2");
    EXPECT_NEAR(meanX[6], 1954.5, 1e-9);
    EXPECT_NEAR(sdY * sdY * 15, tss, 1e-6 * tss);
    // Rinv inverts the cross products of the centred, scaled regressors.
    const Eigen::MatrixXd identity = r.block(1, 1, 6, 6) * rinv.block(1, 1, 6, 6);
    EXPECT_TRUE(identity.isApprox(Eigen::MatrixXd::Identity(6, 6), 1e-6));
    EXPECT_NEAR(r(1, 1), 15.0, 1e-9); // a scaled column has sum of squares n - 1
}

// Hand-checked: x = 1..5, y = 2, 4, 5, 4, 5: Sxx = 10, Sxy = 6, b = 0.6,
// b0 = 2.2, RSS = 2.4, s^2 = 0.8, SdB = sqrt(0.8/10), SdB0 = sqrt(0.8 (1/5 + 9/10)).
TEST(Regrese, HandCheckedStraightLine) {
    TextTable xy(3, 6), role(2, 3);
    const char* xs[] = {"1", "2", "3", "4", "5"};
    const char* ys[] = {"2", "4", "5", "4", "5"};
    for (int i = 1; i <= 5; ++i) {
        xy.setCell(1, i, ys[i - 1]);
        xy.setCell(2, i, xs[i - 1]);
    }
    role.setCell(1, 1, "Y");
    role.setCell(1, 2, "X");
    int numUsedX, numObj, df;
    double meanY, sdY, b0, sdB0, tss, rss;
    RegPar meanX(3), sdX(3), b(3), sdB(3);
    CtvMat r(3, 3), rinv(4, 4);
    unsigned char err;
    Regrese(1, xy, role, numUsedX, numObj, meanY, sdY, b0, sdB0, meanX, sdX, b, sdB, r, rinv, tss, rss, df,
            err);
    ASSERT_EQ(err, 0);
    EXPECT_NEAR(b[1], 0.6, 1e-14);
    EXPECT_NEAR(b0, 2.2, 1e-14);
    EXPECT_NEAR(rss, 2.4, 1e-13);
    EXPECT_NEAR(tss, 6.0, 1e-13);
    EXPECT_EQ(df, 3);
    EXPECT_NEAR(sdB[1], std::sqrt(0.08), 1e-14);
    EXPECT_NEAR(sdB0, std::sqrt(0.88), 1e-14);
    EXPECT_NEAR(rinv(1, 1), 1.0 / 4.0, 1e-14); // sum of squares of the scaled x is n - 1 = 4
}

struct ErrorCase {
    const char* what;
    std::vector<std::vector<const char*>> columns; // data columns, rows 1..
    std::vector<const char*> roles;
    int err;
    int numUsedX;
};

TEST(Regrese, ErrorCodes) {
    const ErrorCase cases[] = {
        {"fewer objects than regressors + 2",
         {{"1", "2", "3"}, {"1", "2", "4"}, {"3", "1", "2"}},
         {"Y", "X", "X"},
         1,
         2},
        {"no complete object", {{"1", "", "3"}, {"", "2", ""}}, {"Y", "X"}, 2, 1},
        {"constant regressor", {{"1", "2", "3", "5"}, {"7", "7", "7", "7"}}, {"Y", "X"}, 3, 1},
        {"constant Y", {{"4", "4", "4", "4"}, {"1", "2", "3", "5"}}, {"Y", "X"}, 4, 1},
        {"collinear regressors",
         {{"1", "2", "3", "5", "4"}, {"1", "2", "3", "4", "6"}, {"3", "5", "7", "9", "13"}},
         {"Y", "X", "X"},
         6,
         2},
        {"no dependent column", {{"1", "2", "3"}, {"1", "2", "4"}}, {"X", "X"}, 7, 2},
        {"two dependent columns", {{"1", "2", "3"}, {"1", "2", "4"}}, {"Y", "Y"}, 7, 0},
        {"a cell that is not a number", {{"1", "2", "3", "4"}, {"1", "x", "4", "5"}}, {"Y", "X"}, 8, 1},
        {"lower-case marks leave the columns out",
         {{"1", "2", "3", "4"}, {"1", "3", "4", "5"}},
         {"Y", "x"},
         0,
         0},
    };
    for (const auto& c : cases) {
        const int cols = static_cast<int>(c.columns.size());
        TextTable xy(cols + 1, 1), role(2, cols + 1);
        for (int j = 0; j < cols; ++j) {
            role.setCell(1, j + 1, c.roles[j]);
            for (size_t i = 0; i < c.columns[j].size(); ++i)
                xy.setCell(j + 1, int(i) + 1, c.columns[j][i]);
        }
        int numUsedX = -1, numObj = -1, df = -1;
        double meanY, sdY, b0, sdB0, tss, rss;
        RegPar meanX, sdX, b, sdB; // too small on purpose: must be grown, not overrun
        CtvMat r, rinv;
        unsigned char err = 99;
        Regrese(1, xy, role, numUsedX, numObj, meanY, sdY, b0, sdB0, meanX, sdX, b, sdB, r, rinv, tss, rss,
                df, err);
        EXPECT_EQ(err, c.err) << c.what;
        EXPECT_EQ(numUsedX, c.numUsedX) << c.what;
    }
}

// No column marked "X": the mean alone, so a caller that dropped its last
// regressor sees Err 0 and NumUsedX 0.
TEST(Regrese, NoRegressorFitsTheMean) {
    TextTable xy(3, 5), role(2, 3);
    const char* ys[] = {"1", "2", "4", "5"};
    for (int i = 1; i <= 4; ++i)
        xy.setCell(1, i, ys[i - 1]);
    role.setCell(1, 1, "Y");
    int numUsedX, numObj, df;
    double meanY, sdY, b0, sdB0, tss, rss;
    RegPar meanX(3), sdX(3), b(3), sdB(3);
    CtvMat r(3, 3), rinv(4, 4);
    unsigned char err;
    Regrese(1, xy, role, numUsedX, numObj, meanY, sdY, b0, sdB0, meanX, sdX, b, sdB, r, rinv, tss, rss, df,
            err);
    ASSERT_EQ(err, 0);
    EXPECT_EQ(numUsedX, 0);
    EXPECT_EQ(numObj, 4);
    EXPECT_EQ(df, 3);
    EXPECT_DOUBLE_EQ(b0, 3.0);
    EXPECT_DOUBLE_EQ(rss, 10.0);
    EXPECT_DOUBLE_EQ(tss, 10.0);
    EXPECT_NEAR(sdB0, std::sqrt(10.0 / 3.0 / 4.0), 1e-15);
}

TEST(Inver1, InvertsTheBlockFromIndexOne) {
    CtvMat a = CtvMat::Constant(4, 4, 99.0);
    a(1, 1) = 4;
    a(1, 2) = 7;
    a(2, 1) = 2;
    a(2, 2) = 6;
    unsigned char ok = 0;
    Inver1(2, a, ok);
    EXPECT_EQ(ok, 1);
    EXPECT_NEAR(a(1, 1), 0.6, 1e-15);
    EXPECT_NEAR(a(1, 2), -0.7, 1e-15);
    EXPECT_NEAR(a(2, 1), -0.2, 1e-15);
    EXPECT_NEAR(a(2, 2), 0.4, 1e-15);
    EXPECT_EQ(a(0, 0), 99.0);
    EXPECT_EQ(a(3, 3), 99.0);

    CtvMat s = CtvMat::Zero(4, 4);
    s(1, 1) = 1;
    s(1, 2) = 2;
    s(2, 1) = 2;
    s(2, 2) = 4;
    const CtvMat before = s;
    Inver1(2, s, ok);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(s, before);
    Inver1(5, s, ok); // larger than the matrix
    EXPECT_EQ(ok, 0);
}

} // namespace
