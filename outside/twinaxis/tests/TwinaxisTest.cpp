// Canonical correlation against values computed once with Python (numpy
// 1.24.2 and scipy 1.10.1 of Debian 12: scipy.linalg.eigh of the generalised
// problem Sxy Syy^-1 Syx a = r^2 Sxx a) on Fisher's iris data, sepal length
// and width against petal length and width; outside/latcore/tests/
// reference_values.py prints them. Variates are compared up to sign.
#include "outside/twinaxis/Twinaxis.h"
#include "outside/latcore/tests/IrisData.h"
#include "outside/twinaxis/core/CanonicalCorrelation.h"
#include "shared/core/NumberParse.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tabulo;
using namespace tabulo::twinaxis;
using tabulo::testdata::kIris;

namespace {

const int kRows[4] = {0, 50, 100, 149};
constexpr double kCcaSquaredCorrelations[2] = {0.8854226532695464, 0.015360350522922298};
constexpr double kCcaXScoreRows[4][2] = {{1.1730855819141621, -0.5191447251988257},
                                         {-1.1144761829126266, -0.9767672038206197},
                                         {-0.28069017918500355, -0.7855770803678688},
                                         {-0.10959511091685686, 0.09020119597958544}};
constexpr double kCcaYScoreRows[4][2] = {{1.3088967600363546, 0.2820104378208885},
                                         {-0.6606526511020383, 0.8423107116052834},
                                         {-1.0013325364531935, -1.9538526674679861},
                                         {-0.7227817094614093, -0.314018399662495}};

Eigen::MatrixXd iris(int firstCol, int cols) {
    Eigen::MatrixXd x(150, cols);
    for (int i = 0; i < 150; ++i)
        for (int j = 0; j < cols; ++j)
            x(i, j) = kIris[i][firstCol + j];
    return x;
}

TEST(Cca, IrisMatchesScipyGeneralisedEigenproblem) {
    const CcaResult cca = computeCca(iris(0, 2), iris(2, 2), 2);
    ASSERT_TRUE(cca.ok());
    for (int k = 0; k < 2; ++k) {
        EXPECT_NEAR(cca.correlations[k] * cca.correlations[k], kCcaSquaredCorrelations[k], 1e-12);
        const double s = cca.xScores(0, k) * kCcaXScoreRows[0][k] < 0 ? -1 : 1;
        for (int r = 0; r < 4; ++r) {
            EXPECT_NEAR(s * cca.xScores(kRows[r], k), kCcaXScoreRows[r][k], 1e-10);
            EXPECT_NEAR(s * cca.yScores(kRows[r], k), kCcaYScoreRows[r][k], 1e-10);
        }
        // Unit variance, and the pair correlates by the canonical correlation.
        EXPECT_NEAR(cca.xScores.col(k).squaredNorm() / 149, 1.0, 1e-12);
        EXPECT_NEAR(cca.xScores.col(k).dot(cca.yScores.col(k)) / 149, cca.correlations[k], 1e-12);
    }
    // Variates of different pairs are uncorrelated.
    EXPECT_NEAR(cca.xScores.col(0).dot(cca.yScores.col(1)), 0.0, 1e-10);
    // The coefficients reproduce the variates from the centred data.
    const Eigen::MatrixXd xc = iris(0, 2).rowwise() - iris(0, 2).colwise().mean();
    EXPECT_TRUE((xc * cca.xCoefficients).isApprox(cca.xScores, 1e-12));
}

TEST(Cca, RefusesWhatItCannotCompute) {
    Eigen::MatrixXd x = iris(0, 2);
    EXPECT_EQ(computeCca(x, iris(2, 2), 3).failure, CcaFailure::TooFewData);
    EXPECT_EQ(computeCca(x, iris(2, 2), 0).failure, CcaFailure::BadInput);
    x(3, 1) = std::nan("");
    EXPECT_EQ(computeCca(x, iris(2, 2), 1).failure, CcaFailure::BadInput);
    Eigen::MatrixXd collinear(150, 2);
    collinear << iris(0, 1), 2 * iris(0, 1).array() + 1;
    EXPECT_EQ(computeCca(collinear, iris(2, 2), 1).failure, CcaFailure::Collinear);
    EXPECT_EQ(computeCca(iris(0, 3).topRows(3), iris(3, 1).topRows(3), 1).failure, CcaFailure::Collinear);
}

TEST(KanKor, FillsBothScoreGrids) {
    TextTable xy(6, 151), role(2, 6);
    const char* roles[] = {"x", "X", "y", "y", "-"};
    for (int j = 1; j <= 5; ++j)
        role.setCell(1, j, roles[j - 1]);
    for (int i = 1; i <= 150; ++i) {
        for (int j = 1; j <= 4; ++j)
            xy.setCell(j, i, QString::number(kIris[i - 1][j - 1], 'g', 17));
        xy.setCell(5, i, i == 3 ? "" : "1"); // a gap outside the blocks does not matter
    }
    TextTable sx, sy;
    unsigned char ok = 9;
    KanKor(xy, role, sx, sy, 2, 1, ok);
    ASSERT_EQ(ok, 1);
    EXPECT_EQ(sx.colCount(), 3);
    EXPECT_EQ(sx.rowCount(), 151);
    for (int k = 1; k <= 2; ++k) {
        EXPECT_NEAR(*parseNumber(sx.cell(k, 0)), kCcaSquaredCorrelations[k - 1], 1e-13);
        EXPECT_EQ(sy.cell(k, 0), sx.cell(k, 0));
    }
    EXPECT_EQ(sx.cell(0, 1), "2");
    EXPECT_EQ(sy.cell(0, 150), "2");
    const double s = *parseNumber(sx.cell(1, 1)) * kCcaXScoreRows[0][0] < 0 ? -1 : 1;
    EXPECT_NEAR(s * *parseNumber(sx.cell(1, 51)), kCcaXScoreRows[1][0], 1e-10);
    EXPECT_NEAR(s * *parseNumber(sy.cell(1, 101)), kCcaYScoreRows[2][0], 1e-10);

    xy.setCell(3, 10, ""); // an incomplete block
    KanKor(xy, role, sx, sy, 1, 1, ok);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(sx.cell(1, 0), "");
    EXPECT_EQ(sx.cell(1, 1), "");
}

} // namespace
