// Latent-variable cores against reference values computed once with Python
// (numpy 1.24.2, scipy 1.10.1, scikit-learn 1.2.1 of Debian 12) on Fisher's
// iris data; reference_values.py in this folder prints them. Components are
// compared up to sign.
#include "outside/latcore/Latcore.h"
#include "outside/latcore/core/Pca.h"
#include "outside/latcore/core/Pls.h"
#include "outside/latcore/tests/IrisData.h"
#include "shared/core/NumberParse.h"
#include "shared/testing/UpToSign.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

using namespace tabulo;
using tabulo::testing::differenceUpToSign;
using namespace tabulo::latcore;
using tabulo::testdata::kIris;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
const int kRows[4] = {0, 50, 100, 149}; // objects whose scores the references list

// Reference values (numpy.linalg.svd of the centred data; see reference_values.py).
constexpr double kIrisLoadings[4][3] = {{0.3613865917853683, -0.6565887712868418, 0.5820298513060655},
                                        {-0.08452251406456845, -0.7301614347850269, -0.5979108301000853},
                                        {0.8566706059498354, 0.17337266279585628, -0.07623607582096315},
                                        {0.35828919715155055, 0.07548101991746375, -0.5458314320200757}};
constexpr double kIrisScoreRows[4][3] = {{-2.684125625969537, -0.3193972465850996, 0.02791482758941366},
                                         {1.284825688858351, -0.685160470467309, 0.4065680254676947},
                                         {2.531192727803628, 0.009849109498801176, -0.7601654272458949},
                                         {1.3901888619479135, 0.28266093799055014, -0.36290964808537557}};
constexpr double kIrisExplained[3] = {0.9246187232017272, 0.977685206318795, 0.9947878161267246};
constexpr double kIrisStdLoadings[4][2] = {{0.5210659146701198, -0.37741761556456715},
                                           {-0.2693474425059428, -0.9232956595407149},
                                           {0.5804130957962944, -0.02449160908558623},
                                           {0.5648565357793609, -0.06694198696805842}};
constexpr double kIrisStdScoreRows[4][2] = {{-2.2571411756481186, -0.4784238321249001},
                                            {1.0981024376140969, -0.8600910331955348},
                                            {1.8384100229241191, -0.867515056090059},
                                            {0.9574484884279931, 0.024250426980428084}};
constexpr double kIrisStdExplained[2] = {0.7296244541329986, 0.9581320720000164};
// omegaPCA, standardised, Width 1.5, Exponent 2: fixed point iterated and the
// weighted covariance decomposed with numpy.linalg.eigh.
constexpr double kIrisWeightedLoadings[4][2] = {{-0.5422722721911307, 0.3305649958379486},
                                                {0.20073351024744424, 0.9423938962135987},
                                                {-0.5784199207031044, -0.026455971555984448},
                                                {-0.5753931143229146, 0.04382475869916147}};
constexpr double kIrisWeightedScoreRows[4][2] = {{2.6641570925209113, 0.8168402939451623},
                                                 {-0.7053805379488475, 0.9462252710809838},
                                                 {-1.4572411715993772, 0.9267577945709646},
                                                 {-0.5101498578741179, 0.09168382459217127}};
constexpr double kIrisWeightedCentre[4] = {0.1627146796588734, -0.2506715643746968, 0.2781503008967336,
                                           0.25560061818032553};
// sklearn.cross_decomposition.PLSRegression(n_components=2, scale=True, tol=1e-30):
// sepal length and width against petal length and width.
constexpr double kPlsXWeights[2][2] = {{0.9046319712298566, 0.42619361401689276},
                                       {-0.4261936140168962, 0.9046319712298492}};
constexpr double kPlsXLoadings[2][2] = {{0.8753795828868903, 0.42619361401690026},
                                        {-0.488284280933439, 0.9046319712298649}};
constexpr double kPlsXScoreRows[4][2] = {{-1.244907573684321, 0.45071720239366564},
                                         {1.1241154141994436, 0.9685766407002482},
                                         {0.26161018886366094, 0.7566456131675913},
                                         {0.11796726332620484, -0.08173185787676836}};
constexpr double kPlsYScoreRows[4][2] = {{-1.54411680299609, -3.5247679326159895},
                                         {0.4710701291290034, -7.795230853189354},
                                         {1.7255050588113663, 17.51233144569667},
                                         {0.9022345669856108, 9.024480581005037}};
// PLSRegression(n_components=1, scale=False): the first three columns against petal width.
constexpr double kPls1XWeights[3] = {0.368770870259687, -0.08688670153985051, 0.9254505639651626};
constexpr double kPls1XScoreRows[4] = {-2.494793956604531, 1.2859235684358663, 2.2221810222548117,
                                       1.2678331770442455};
constexpr double kPls1YScoreRows[4] = {-2.63341198539726, 0.5287905320911098, 3.4274761731221157,
                                       1.582858037920567};

Eigen::MatrixXd iris(int firstCol = 0, int cols = 4) {
    Eigen::MatrixXd x(150, cols);
    for (int i = 0; i < 150; ++i)
        for (int j = 0; j < cols; ++j)
            x(i, j) = kIris[i][firstCol + j];
    return x;
}

// Sign that turns component k of `loadings` into the reference column.
double signAgainst(const Eigen::MatrixXd& loadings, int k, const double* reference, int stride, int rows) {
    double dot = 0;
    for (int j = 0; j < rows; ++j)
        dot += loadings(j, k) * reference[j * stride + k];
    return dot < 0 ? -1.0 : 1.0;
}

template <int R, int C>
void expectLoadings(const Eigen::MatrixXd& got, const double (&ref)[R][C], double tol,
                    Eigen::VectorXd& signs) {
    ASSERT_EQ(got.rows(), R);
    ASSERT_GE(got.cols(), C);
    signs.resize(C);
    for (int k = 0; k < C; ++k) {
        signs[k] = signAgainst(got, k, &ref[0][0], C, R);
        for (int j = 0; j < R; ++j)
            EXPECT_NEAR(signs[k] * got(j, k), ref[j][k], tol) << "loading " << j << "," << k;
    }
}

template <int C>
void expectScoreRows(const Eigen::MatrixXd& got, const double (&ref)[4][C], const Eigen::VectorXd& signs,
                     double tol) {
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < C; ++k)
            EXPECT_NEAR(signs[k] * got(kRows[r], k), ref[r][k], tol) << "score " << kRows[r] << "," << k;
}

void expectLargestLoadingPositive(const Eigen::MatrixXd& loadings) {
    for (int k = 0; k < loadings.cols(); ++k) {
        Eigen::Index at;
        loadings.col(k).cwiseAbs().maxCoeff(&at);
        EXPECT_GT(loadings(at, k), 0) << "component " << k;
    }
}

// A block of four well separated components (strengths 8, 4, 2, 1) and a
// little noise, the same for every run.
Eigen::MatrixXd fourComponentBlock(int n, int m, unsigned seed) {
    std::mt19937 gen(seed);
    std::normal_distribution<double> normal;
    Eigen::MatrixXd u(n, 4), v(m, 4), noise(n, m);
    for (int i = 0; i < n; ++i)
        for (int k = 0; k < 4; ++k)
            u(i, k) = normal(gen);
    for (int j = 0; j < m; ++j)
        for (int k = 0; k < 4; ++k)
            v(j, k) = normal(gen);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < m; ++j)
            noise(i, j) = 0.01 * normal(gen);
    const Eigen::Vector4d strength(8, 4, 2, 1);
    return u * strength.asDiagonal() * v.transpose() + noise;
}

TEST(Pca, IrisMatchesNumpySvd) {
    PcaOptions options;
    options.components = 3;
    const PcaResult pca = computePca(iris(), options);
    ASSERT_TRUE(pca.ok());
    Eigen::VectorXd signs;
    expectLoadings(pca.loadings, kIrisLoadings, 1e-12, signs);
    expectScoreRows(pca.scores, kIrisScoreRows, signs, 1e-12);
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(pca.explained[k], kIrisExplained[k], 1e-13);
    expectLargestLoadingPositive(pca.loadings);
    EXPECT_EQ(pca.cells[7], 4);
}

TEST(Pca, StandardisedIrisMatchesNumpySvd) {
    PcaOptions options;
    options.components = 2;
    options.standardize = true;
    const PcaResult pca = computePca(iris(), options);
    ASSERT_TRUE(pca.ok());
    Eigen::VectorXd signs;
    expectLoadings(pca.loadings, kIrisStdLoadings, 1e-12, signs);
    expectScoreRows(pca.scores, kIrisStdScoreRows, signs, 1e-12);
    for (int k = 0; k < 2; ++k)
        EXPECT_NEAR(pca.explained[k], kIrisStdExplained[k], 1e-13);
}

// The missing-cell path (NIPALS) on complete data gives the direct result.
TEST(Pca, NipalsOnCompleteDataEqualsDirectRoute) {
    for (bool standardize : {false, true}) {
        PcaOptions options;
        options.components = 3;
        options.standardize = standardize;
        const PcaResult direct = computePca(iris(), options);
        options.engine.route = Route::Nipals;
        options.engine.tolerance = 1e-13;
        const PcaResult nipals = computePca(iris(), options);
        ASSERT_TRUE(direct.ok() && nipals.ok());
        EXPECT_LT((direct.loadings - nipals.loadings).cwiseAbs().maxCoeff(), 1e-8) << standardize;
        EXPECT_LT((direct.scores - nipals.scores).cwiseAbs().maxCoeff(), 1e-8) << standardize;
        EXPECT_LT((direct.explained - nipals.explained).cwiseAbs().maxCoeff(), 1e-12) << standardize;
    }
}

// Larger blocks take the cross-product routes (more rows than columns, and
// the reverse); on a block with well separated components they agree with NIPALS.
TEST(Pca, CrossProductRoutesAgreeWithNipals) {
    for (auto [n, m] : {std::pair{600, 500}, std::pair{300, 1000}}) {
        const Eigen::MatrixXd x = fourComponentBlock(n, m, 7);
        PcaOptions options;
        options.components = 3;
        const PcaResult direct = computePca(x, options);
        options.engine.route = Route::Nipals;
        options.engine.tolerance = 1e-13;
        const PcaResult nipals = computePca(x, options);
        ASSERT_TRUE(direct.ok() && nipals.ok());
        const double scale = direct.scores.cwiseAbs().maxCoeff();
        EXPECT_LT((direct.scores - nipals.scores).cwiseAbs().maxCoeff(), 1e-8 * scale) << n << "x" << m;
        EXPECT_LT((direct.loadings - nipals.loadings).cwiseAbs().maxCoeff(), 1e-8) << n << "x" << m;
        // Loadings stay orthonormal.
        EXPECT_TRUE((direct.loadings.transpose() * direct.loadings).isIdentity(1e-10));
    }
}

// Missing cells are skipped: each object counts its own cells, an object
// without cells takes no part, and a few gaps barely move the components.
TEST(Pca, MissingCellsAreSkipped) {
    Eigen::MatrixXd x = iris();
    for (int i = 3; i < 150; i += 11)
        x(i, (i / 11) % 4) = kNaN;
    x.row(20).setConstant(kNaN);
    PcaOptions options;
    options.components = 2;
    options.standardize = true;
    const PcaResult gaps = computePca(x, options);
    ASSERT_TRUE(gaps.ok());
    EXPECT_EQ(gaps.cells[3], 3);
    EXPECT_EQ(gaps.cells[4], 4);
    EXPECT_EQ(gaps.cells[20], 0);
    EXPECT_TRUE(std::isnan(gaps.scores(20, 0)));
    EXPECT_TRUE(std::isfinite(gaps.scores(3, 0)));
    Eigen::VectorXd signs;
    expectLoadings(gaps.loadings, kIrisStdLoadings, 0.03, signs);
    expectLargestLoadingPositive(gaps.loadings);
    EXPECT_GT(gaps.explained[0], 0.65);
    EXPECT_LT(gaps.explained[0], gaps.explained[1]);
    EXPECT_LE(gaps.explained[1], 1.0);
}

TEST(Pca, ComponentsThatCannotBeExtracted) {
    PcaOptions options;
    options.components = 0;
    EXPECT_EQ(computePca(iris(), options).failure, Failure::BadInput);
    options.components = 5; // more than the 4 columns
    EXPECT_EQ(computePca(iris(), options).failure, Failure::TooFewData);
    options.components = 3; // three objects allow two components
    EXPECT_EQ(computePca(iris().topRows(3), options).failure, Failure::TooFewData);

    // Rank 1: the second component has no variance.
    Eigen::MatrixXd rank1(6, 3);
    for (int i = 0; i < 6; ++i)
        rank1.row(i) = (i + 1.0) * Eigen::RowVector3d(1, 2, -1);
    options.components = 2;
    EXPECT_EQ(computePca(rank1, options).failure, Failure::ZeroVariance);
    options.engine.route = Route::Nipals;
    EXPECT_EQ(computePca(rank1, options).failure, Failure::ZeroVariance);
    options.engine.route = Route::Automatic;
    options.components = 1;
    EXPECT_TRUE(computePca(rank1, options).ok());

    // A constant column cannot be standardised: it is left out.
    Eigen::MatrixXd withConstant(150, 5);
    withConstant << iris(), Eigen::VectorXd::Constant(150, 3.0);
    options.standardize = true;
    options.components = 2;
    const PcaResult pca = computePca(withConstant, options);
    ASSERT_TRUE(pca.ok());
    EXPECT_FALSE(pca.used[4]);
    EXPECT_EQ(pca.loadings.row(4).norm(), 0.0);
    EXPECT_EQ(pca.cells[0], 4);
    Eigen::VectorXd signs;
    expectLoadings(pca.loadings.topRows(4), kIrisStdLoadings, 1e-12, signs);
}

// --- Large complete blocks ----------------------------------------------------

// Large complete blocks are decomposed chunk by chunk through their cross
// product: the same components as the singular value decomposition (Eigen's
// BDCSVD) of the standardised block built here, with a constant column left out.
TEST(Pca, LargeCompleteBlocksMatchTheSvdOfTheirStandardisedBlock) {
    for (auto [n, m] : {std::pair{700, 400}, std::pair{300, 1000}}) {
        Eigen::MatrixXd x(n, m + 1);
        x << fourComponentBlock(n, m, 9), Eigen::VectorXd::Constant(n, 4.0);
        x.array() += 50.0;
        Eigen::MatrixXd z = x.leftCols(m);
        for (int j = 0; j < m; ++j) {
            const double mean = z.col(j).mean();
            z.col(j).array() -= mean;
            z.col(j) /= std::sqrt(z.col(j).squaredNorm() / (n - 1));
        }
        Eigen::BDCSVD<Eigen::MatrixXd> svd(z, Eigen::ComputeThinU | Eigen::ComputeThinV);
        const Eigen::VectorXd s2 = svd.singularValues().array().square();
        PcaOptions options;
        options.components = 3;
        options.standardize = true;
        const PcaResult pca = computePca(x, options);
        ASSERT_TRUE(pca.ok()) << n << "x" << m;
        EXPECT_FALSE(pca.used[m]);
        EXPECT_EQ(pca.loadings.row(m).norm(), 0.0);
        EXPECT_EQ(pca.cells[0], m);
        const Eigen::MatrixXd scores = svd.matrixU().leftCols(3) * svd.singularValues().head(3).asDiagonal();
        EXPECT_LT(differenceUpToSign(pca.loadings.topRows(m), svd.matrixV().leftCols(3)), 1e-10)
            << n << "x" << m;
        EXPECT_LT(differenceUpToSign(pca.scores, scores), 1e-10) << n << "x" << m;
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(pca.explained[k], s2.head(k + 1).sum() / s2.sum(), 1e-12) << n << "x" << m;
        expectLargestLoadingPositive(pca.loadings);
    }
}

TEST(WeightedPca, IrisMatchesNumpyFixedPoint) {
    WeightedPcaOptions options;
    options.components = 2;
    options.standardize = true;
    options.width = 1.5;
    options.exponent = 2;
    const WeightedPcaResult pca = computeWeightedPca(iris(), options);
    ASSERT_TRUE(pca.ok());
    for (int j = 0; j < 4; ++j)
        EXPECT_NEAR(pca.centre[j], kIrisWeightedCentre[j], 1e-10);
    Eigen::VectorXd signs;
    expectLoadings(pca.loadings, kIrisWeightedLoadings, 1e-9, signs);
    expectScoreRows(pca.scores, kIrisWeightedScoreRows, signs, 1e-9);
    expectLargestLoadingPositive(pca.loadings);
}

TEST(WeightedPca, ZeroExponentIsPlainPcaAndBadSettingsFail) {
    WeightedPcaOptions options;
    options.components = 2;
    options.exponent = 0; // every weight 1/2: the plain components
    const WeightedPcaResult flat = computeWeightedPca(iris(), options);
    ASSERT_TRUE(flat.ok());
    Eigen::VectorXd signs;
    expectLoadings(flat.loadings,
                   {{0.3613865917853683, -0.6565887712868418},
                    {-0.08452251406456845, -0.7301614347850269},
                    {0.8566706059498354, 0.17337266279585628},
                    {0.35828919715155055, 0.07548101991746375}},
                   1e-12, signs);
    for (auto [width, exponent] :
         {std::pair{0.0, 2.0}, std::pair{-1.0, 2.0}, std::pair{10.0, -0.5}, std::pair{kNaN, 2.0}}) {
        options.width = width;
        options.exponent = exponent;
        EXPECT_FALSE(computeWeightedPca(iris(), options).ok()) << width << " " << exponent;
    }
}

TEST(Pls, IrisMatchesScikitLearn) {
    PlsOptions options;
    options.components = 2;
    options.standardize = true;
    const PlsResult pls = computePls2(iris(0, 2), iris(2, 2), options);
    ASSERT_TRUE(pls.ok());
    Eigen::VectorXd signs;
    expectLoadings(pls.xWeights, kPlsXWeights, 1e-10, signs);
    Eigen::VectorXd loadingSigns;
    expectLoadings(pls.xLoadings, kPlsXLoadings, 1e-10, loadingSigns);
    EXPECT_EQ(signs, loadingSigns);
    expectScoreRows(pls.xScores, kPlsXScoreRows, signs, 1e-10);
    expectScoreRows(pls.yScores, kPlsYScoreRows, signs, 1e-9);
    expectLargestLoadingPositive(pls.xLoadings);

    options.components = 1;
    options.standardize = false;
    const PlsResult pls1 = computePls2(iris(0, 3), iris(3, 1), options);
    ASSERT_TRUE(pls1.ok());
    const double s = pls1.xWeights(2, 0) * kPls1XWeights[2] < 0 ? -1 : 1;
    for (int j = 0; j < 3; ++j)
        EXPECT_NEAR(s * pls1.xWeights(j, 0), kPls1XWeights[j], 1e-12);
    for (int r = 0; r < 4; ++r) {
        EXPECT_NEAR(s * pls1.xScores(kRows[r], 0), kPls1XScoreRows[r], 1e-12);
        EXPECT_NEAR(s * pls1.yScores(kRows[r], 0), kPls1YScoreRows[r], 1e-12);
    }
}

TEST(Pls, NipalsOnCompleteDataEqualsDirectRoute) {
    PlsOptions options;
    options.components = 2;
    options.standardize = true;
    const PlsResult direct = computePls2(iris(0, 2), iris(2, 2), options);
    options.route = Route::Nipals;
    options.tolerance = 1e-14;
    const PlsResult nipals = computePls2(iris(0, 2), iris(2, 2), options);
    ASSERT_TRUE(direct.ok() && nipals.ok());
    EXPECT_LT((direct.xScores - nipals.xScores).cwiseAbs().maxCoeff(), 1e-9);
    EXPECT_LT((direct.yScores - nipals.yScores).cwiseAbs().maxCoeff(), 1e-8);
}

// Complete blocks in which every object takes part go without deflated
// copies; the same block with one more object that has no Y cell goes the
// deflating way over the same objects: both agree.
TEST(Pls, CompleteBlocksAgreeWithTheDeflatingWay) {
    const Eigen::MatrixXd all = fourComponentBlock(500, 83, 13);
    const Eigen::MatrixXd x = all.leftCols(80), y = all.rightCols(3);
    PlsOptions options;
    options.components = 4;
    options.standardize = true;
    const PlsResult direct = computePls2(x, y, options);
    Eigen::MatrixXd x2(501, 80), y2(501, 3);
    x2 << x, Eigen::RowVectorXd::LinSpaced(80, 1, 2);
    y2 << y, Eigen::RowVectorXd::Constant(3, kNaN);
    const PlsResult deflating = computePls2(x2, y2, options);
    ASSERT_TRUE(direct.ok() && deflating.ok());
    EXPECT_TRUE(std::isnan(deflating.xScores(500, 0)));
    EXPECT_EQ(direct.xCells[0], 80);
    const auto close = [](const Eigen::MatrixXd& a, const Eigen::MatrixXd& b) {
        return (a - b).cwiseAbs().maxCoeff() / b.cwiseAbs().maxCoeff();
    };
    EXPECT_LT(close(direct.xScores, deflating.xScores.topRows(500)), 1e-10);
    EXPECT_LT(close(direct.yScores, deflating.yScores.topRows(500)), 1e-10);
    EXPECT_LT(close(direct.xWeights, deflating.xWeights), 1e-10);
    EXPECT_LT(close(direct.xLoadings, deflating.xLoadings), 1e-10);
    EXPECT_LT(close(direct.yLoadings, deflating.yLoadings), 1e-10);
}

TEST(Pls, MissingCellsAndFailures) {
    Eigen::MatrixXd x = iris(0, 2), y = iris(2, 2);
    x(5, 0) = kNaN;
    y(9, 1) = kNaN;
    y.row(12).setConstant(kNaN); // no Y cell: takes no part
    PlsOptions options;
    options.components = 2;
    options.standardize = true;
    const PlsResult pls = computePls2(x, y, options);
    ASSERT_TRUE(pls.ok());
    EXPECT_EQ(pls.xCells[5], 1);
    EXPECT_EQ(pls.yCells[9], 1);
    EXPECT_EQ(pls.yCells[12], 0);
    EXPECT_TRUE(std::isnan(pls.xScores(12, 0)));
    EXPECT_TRUE(std::isfinite(pls.xScores(5, 1)));
    // The first weight vector barely moves; the second is fixed by
    // orthogonality only on complete data, so it is not compared.
    Eigen::VectorXd signs;
    expectLoadings(pls.xWeights.leftCols(1), {{kPlsXWeights[0][0]}, {kPlsXWeights[1][0]}}, 0.01, signs);

    options.components = 3; // two X columns
    EXPECT_EQ(computePls2(iris(0, 2), iris(2, 2), options).failure, Failure::TooFewData);
    options.components = 1;
    EXPECT_EQ(computePls2(iris(0, 2), Eigen::MatrixXd::Constant(150, 1, 2.0), options).failure,
              Failure::BadInput);
}

TEST(Pls, BlockWithoutColumnsIsBadInput) {
    PlsOptions options;
    options.components = 1;
    const struct {
        Eigen::MatrixXd x, y;
    } cases[] = {
        {iris(0, 2), Eigen::MatrixXd(150, 0)},
        {Eigen::MatrixXd(150, 0), iris(2, 2)},
        {Eigen::MatrixXd(150, 0), Eigen::MatrixXd(150, 0)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(computePls2(c.x, c.y, options).failure, Failure::BadInput)
            << c.x.cols() << " " << c.y.cols();
}

// --- The grid adapter -------------------------------------------------------

// Iris as the module holds it: names in row 0 and column 0, roles "x" for
// the sepal columns, "y" for the petal columns, and a column left out ("-").
struct IrisGrid {
    TextTable xy, role;
    IrisGrid() {
        xy.resize(6, 151);
        role.resize(2, 6);
        xy.setCell(0, 0, "Vexa");
        const char* roles[] = {"x", "x", "y", "y", "-"};
        for (int j = 1; j <= 5; ++j) {
            xy.setCell(j, 0, QString("c%1").arg(j));
            role.setCell(1, j, roles[j - 1]);
        }
        for (int i = 1; i <= 150; ++i) {
            xy.setCell(0, i, QString("o%1").arg(i));
            for (int j = 1; j <= 4; ++j)
                xy.setCell(j, i, QString::number(kIris[i - 1][j - 1], 'g', 17));
            xy.setCell(5, i, "7");
        }
    }
};

double cellValue(const TextTable& t, int col, int row) {
    const auto v = parseNumber(t.cell(col, row));
    return v ? *v : kNaN;
}

TEST(LatcoreGrid, NipalsXCdaFillsTheScoreGrid) {
    IrisGrid g;
    TextTable scores;
    scores.resize(9, 300); // stale cells of an earlier run must go
    scores.setCell(8, 200, "stale");
    unsigned char ok = 9;
    NipalsX_CDA("", "", g.xy, g.role, scores, 2, 1, true, true, false, false, ok);
    ASSERT_EQ(ok, 1);
    EXPECT_EQ(scores.colCount(), 3);
    EXPECT_EQ(scores.rowCount(), 151);
    EXPECT_EQ(scores.cell(0, 1), "4");
    EXPECT_EQ(scores.cell(1, 0), "t1");
    // "x" and "y" together are the four iris columns: the reference scores.
    const double s1 = cellValue(scores, 1, 1) * kIrisScoreRows[0][0] < 0 ? -1 : 1;
    const double s2 = cellValue(scores, 2, 1) * kIrisScoreRows[0][1] < 0 ? -1 : 1;
    for (int r = 0; r < 4; ++r) {
        EXPECT_NEAR(s1 * cellValue(scores, 1, kRows[r] + 1), kIrisScoreRows[r][0], 1e-12);
        EXPECT_NEAR(s2 * cellValue(scores, 2, kRows[r] + 1), kIrisScoreRows[r][1], 1e-12);
    }

    // Only "x": two columns, so two cells per object; a non-number and an
    // empty cell are both skipped, and an object with neither x cell is left out.
    g.xy.setCell(1, 3, "abc");
    g.xy.setCell(1, 4, "");
    g.xy.setCell(2, 4, " ");
    NipalsX_CDA("", "", g.xy, g.role, scores, 1, 1, true, false, true, false, ok);
    ASSERT_EQ(ok, 1);
    EXPECT_EQ(scores.cell(0, 1), "2");
    EXPECT_EQ(scores.cell(0, 3), "1");
    EXPECT_EQ(scores.cell(0, 4), "");
    EXPECT_EQ(scores.cell(1, 4), "");
    EXPECT_FALSE(scores.cell(1, 3).isEmpty());

    // Three components from two columns cannot be extracted.
    NipalsX_CDA("", "", g.xy, g.role, scores, 3, 1, true, false, true, false, ok);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(scores.cell(1, 1), "");
    // No block column at all.
    NipalsX_CDA("", "", g.xy, g.role, scores, 1, 1, false, false, true, false, ok);
    EXPECT_EQ(ok, 0);
}

TEST(LatcoreGrid, WeightedPcaChecksItsSettings) {
    IrisGrid g;
    TextTable scores;
    unsigned char ok = 9;
    NipalsX_WeCDA(g.xy, g.role, scores, 2, 1, 1.5, 2.0, true, true, true, false, ok);
    ASSERT_EQ(ok, 1);
    const double s = cellValue(scores, 1, 1) * kIrisWeightedScoreRows[0][0] < 0 ? -1 : 1;
    EXPECT_NEAR(s * cellValue(scores, 1, 51), kIrisWeightedScoreRows[1][0], 1e-9);
    NipalsX_WeCDA(g.xy, g.role, scores, 2, 1, 0.0, 2.0, true, true, true, false, ok);
    EXPECT_EQ(ok, 0);
    NipalsX_WeCDA(g.xy, g.role, scores, 2, 1, 10.0, -1.0, true, true, true, false, ok);
    EXPECT_EQ(ok, 0);
}

TEST(LatcoreGrid, NipalsXyTakesBothCasesOfTheLetters) {
    IrisGrid g;
    g.role.setCell(1, 2, "X");
    g.role.setCell(1, 4, "Y");
    TextTable sx, sy;
    unsigned char ok = 9;
    NipalsXY("", "", g.xy, g.role, sx, sy, 2, 1, true, ok);
    ASSERT_EQ(ok, 1);
    EXPECT_EQ(sx.rowCount(), 151);
    EXPECT_EQ(sy.colCount(), 3);
    EXPECT_EQ(sx.cell(0, 7), "2");
    EXPECT_EQ(sy.cell(2, 0), "u2");
    const double s1 = cellValue(sx, 1, 1) * kPlsXScoreRows[0][0] < 0 ? -1 : 1;
    const double s2 = cellValue(sx, 2, 1) * kPlsXScoreRows[0][1] < 0 ? -1 : 1;
    for (int r = 0; r < 4; ++r) {
        EXPECT_NEAR(s1 * cellValue(sx, 1, kRows[r] + 1), kPlsXScoreRows[r][0], 1e-10);
        EXPECT_NEAR(s2 * cellValue(sy, 2, kRows[r] + 1), kPlsYScoreRows[r][1], 1e-9);
    }
    g.role.setCell(1, 3, "-");
    g.role.setCell(1, 4, "-");
    NipalsXY("", "", g.xy, g.role, sx, sy, 1, 1, true, ok);
    EXPECT_EQ(ok, 0);
}

TEST(LatcoreGrid, PcaTpFillsScoresLoadingsAndVariability) {
    IrisGrid g;
    TextTable t, p;
    std::array<double, 6> variability;
    variability.fill(-1);
    unsigned char ok = 9;
    PCA_TP("", "", g.xy, g.role, t, p, variability, 2, 1, true, false, ok, true, true);
    ASSERT_EQ(ok, 1);
    EXPECT_EQ(t.colCount(), 3);
    EXPECT_EQ(t.rowCount(), 151);
    EXPECT_EQ(p.colCount(), 6);
    EXPECT_EQ(p.rowCount(), 3);
    EXPECT_NEAR(variability[1], kIrisStdExplained[0], 1e-13);
    EXPECT_NEAR(variability[2], kIrisStdExplained[1], 1e-13);
    EXPECT_EQ(variability[0], 0.0);
    EXPECT_EQ(variability[3], 0.0);
    for (int k = 1; k <= 2; ++k) {
        const double s = cellValue(p, 1, k) * kIrisStdLoadings[0][k - 1] < 0 ? -1 : 1;
        for (int j = 1; j <= 4; ++j)
            EXPECT_NEAR(s * cellValue(p, j, k), kIrisStdLoadings[j - 1][k - 1], 1e-13);
    }
    EXPECT_NEAR(cellValue(p, 3, 0), 3.758, 1e-12); // mean petal length
    EXPECT_EQ(p.cell(5, 1), "");                   // outside the block

    // By default the block is the "x" columns.
    PCA_TP("", "", g.xy, g.role, t, p, variability, 1, 1, false, false, ok);
    ASSERT_EQ(ok, 1);
    EXPECT_EQ(t.cell(0, 1), "2");
    EXPECT_EQ(p.cell(3, 1), "");
    EXPECT_FALSE(p.cell(2, 1).isEmpty());
}

} // namespace
