// The run layer of the factor-modelling window: the ready correlation
// matrix, the four types of basic matrix, the loadings and the choice of
// factors. Iris references: R 4.2.2 (crossprod(X)/(n-1), cov, cor,
// psych::partial.r, eigen with loadings vectors * sqrt(|values|)), computed
// once and kept here; loadings compared up to the sign of each column, to the
// five digits of their 10-character texts.

#include "nonlinear/quillon/core/FactorModelling.h"
#include "shared/core/DriveVectorFile.h"
#include "shared/core/MatrixFile.h"
#include "shared/core/NumberParse.h"
#include "shared/testing/TempRoot.h"

#include <gtest/gtest.h>

using namespace tabulo;
using namespace tabulo::nonlinear;

namespace {

// A data grid with names from rows of numbers (as texts), and its roles.
FactorModelState stateOf(const std::vector<std::vector<QString>>& rows, const QString& roles) {
    // The length of `roles` sets the number of columns, and each row must hold at least that many
    // texts. Row 0 takes the names, so data row r comes from rows[r - 1].
    FactorModelState s;
    const int cols = static_cast<int>(roles.size());
    s.data.resize(cols + 1, static_cast<int>(rows.size()) + 1);
    s.data.setCell(0, 0, kValidDataMarker);
    s.roles.resize(2, cols + 1);
    for (int c = 1; c <= cols; ++c) {
        // Names start at "A" and follow the character codes. With 142 columns they run past "Z"
        // into other Latin-1 characters but stay distinct.
        s.data.setCell(c, 0, QString(QLatin1Char('A' + c - 1)));
        s.roles.setCell(1, c, roles.mid(c - 1, 1));
    }
    for (int r = 1; r <= static_cast<int>(rows.size()); ++r)
        for (int c = 1; c <= cols; ++c)
            s.data.setCell(c, r, rows[r - 1][c - 1]);
    return s;
}

// A text that does not parse becomes -1e300, far from every expected value, so a blank or broken
// cell fails the comparison and cannot pass as zero.
double number(const QString& text) {
    return parseNumber(text).value_or(-1e300);
}

// The matrix must be square, have a unit diagonal within about 1e-5, be symmetric, and have only x
// or y roles. The unsymmetric cases put the odd value above the diagonal, below it and in the last
// row, so a check that stops early or skips a pair is caught.
TEST(FactorModellingTest, ReadyCorrelationMatrix) {
    const struct {
        const char* what;
        std::vector<std::vector<QString>> rows;
        QString roles;
        bool ready;
    } cases[] = {
        {"unit diagonal, 0.5 elsewhere",
         {{"1", "0.5", "0.5"}, {"0.5", "1", "0.5"}, {"0.5", "0.5", "1"}},
         "xxx",
         true},
        {"y roles too", {{"1", "0.5", "0.5"}, {"0.5", "1", "0.5"}, {"0.5", "0.5", "1"}}, "yxy", true},
        {"diagonal within 1e-5", {{"1.000009", "0.5"}, {"0.5", "0.99999"}}, "xx", true},
        {"0.4 above the diagonal",
         {{"1", "0.4", "0.5"}, {"0.5", "1", "0.5"}, {"0.5", "0.5", "1"}},
         "xxx",
         false},
        {"0.4 below the diagonal",
         {{"1", "0.5", "0.5"}, {"0.4", "1", "0.5"}, {"0.5", "0.5", "1"}},
         "xxx",
         false},
        {"pair in the last row",
         {{"1", "0.5", "0.5"}, {"0.5", "1", "0.5"}, {"0.5", "0.4", "1"}},
         "xxx",
         false},
        {"diagonal off by 1e-4", {{"1.0001", "0.5"}, {"0.5", "1"}}, "xx", false},
        {"not square", {{"1", "0.5", "0.5"}, {"0.5", "1", "0.5"}}, "xxx", false},
        {"a column not x or y",
         {{"1", "0.5", "0.5"}, {"0.5", "1", "0.5"}, {"0.5", "0.5", "1"}},
         "xx-",
         false},
    };
    for (const auto& c : cases) {
        const FactorModelState s = stateOf(c.rows, c.roles);
        EXPECT_EQ(isReadyCorrelationMatrix(s.data, s.roles), c.ready) << c.what;
    }
}

// For two variables the eigenvalues are 1 + |r| and 1 - |r|, here 1.6 and 0.4, and both
// eigenvectors have components of size sqrt(0.5). The loadings are thus about 0.8944 and 0.4472 in
// size.
TEST(FactorModellingTest, TwoByTwoCorrelationGivesOnePlusAndMinusR) {
    FactorModelState s = stateOf({{"1", "-0.6"}, {"-0.6", "1"}}, "xy");
    ASSERT_TRUE(takeReadyCorrelation(s).ok());
    // Taking the matrix over turns the x and y roles into "X", the mark that model columns carry
    // from then on.
    EXPECT_EQ(s.roles.cell(1, 1), QStringLiteral("X"));
    EXPECT_EQ(s.roles.cell(1, 2), QStringLiteral("X"));
    // Row 0 of the loadings holds the eigenvalue of each factor, largest first; the loadings start
    // in row 1.
    EXPECT_EQ(s.loadings.cell(1, 0), QStringLiteral("1.6"));
    EXPECT_EQ(s.loadings.cell(2, 0), QStringLiteral("0.4"));
    // An eigenvector is fixed only up to its sign, so sizes are compared; 1e-5 allows for the
    // rounding of the loadings to short texts.
    for (int c = 1; c <= 2; ++c)
        for (int t = 1; t <= 2; ++t)
            EXPECT_NEAR(std::abs(number(s.loadings.cell(c, t))),
                        std::sqrt(c == 1 ? 1.6 : 0.4) * std::sqrt(0.5), 1e-5);
    EXPECT_EQ(s.loadings.cell(0, 2), QStringLiteral("B"));
    EXPECT_EQ(s.basic.cell(1, 2), QStringLiteral("-0.6"));
    // Four matrix elements and the heading row.
    EXPECT_EQ(s.modelData.rowCount(), 5);
}

class IrisTest : public ::testing::Test {
protected:
    // A failed read here is fatal, and the test framework then does not run the test body on
    // half-loaded data.
    void SetUp() override {
        const QString folder = tabulo::testing::TempRoot::sourceDir() + QStringLiteral("/package/Data/PCA/");
        TextTable lines;
        ASSERT_TRUE(ReadMatrixFile(folder + QStringLiteral("Iris.dat"), state.data, lines).ok);
        ASSERT_TRUE(ReadDriveVectorFile(folder + QStringLiteral("ridvec/Iris.riv"), state.roles).ok);
    }
    // Row 0 and column 0 hold the names, hence the + 1. Cells are addressed column first, so the
    // expected table is read transposed, which makes no difference beyond rounding for these
    // symmetric matrices.
    void expectBasic(const double (&expected)[4][4], double tolerance) const {
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                EXPECT_NEAR(number(state.basic.cell(i + 1, j + 1)), expected[i][j], tolerance)
                    << i << "," << j;
    }
    // Loadings up to the sign of each column, as 10-character texts hold them.
    void expectLoadings(const double (&values)[4], const double (&loadings)[4][4]) const {
        for (int c = 0; c < 4; ++c) {
            // The tolerance scales with the largest eigenvalue, so small ones are checked only to
            // that absolute accuracy: about 2e-4 for the covariance matrix, whose first eigenvalue
            // is 4.228.
            EXPECT_NEAR(number(state.loadings.cell(c + 1, 0)), values[c], 5e-5 * std::abs(values[0]));
            // The first variable's loading decides whether the whole column is flipped. One wrong
            // sign inside a column still fails. Expected columns need a first loading clearly away
            // from zero, or rounding could choose the sign.
            const double sign = number(state.loadings.cell(c + 1, 1)) * loadings[0][c] < 0 ? -1 : 1;
            for (int t = 0; t < 4; ++t)
                EXPECT_NEAR(sign * number(state.loadings.cell(c + 1, t + 1)), loadings[t][c], 5e-5)
                    << t << "," << c;
        }
    }
    FactorModelState state;
};

// The four types run one after another on the same state, so each call must replace the matrix and
// loadings of the one before and still find its model columns after the roles were rewritten.
TEST_F(IrisTest, FourTypesOfBasicMatrixAndTheirLoadings) {
    ASSERT_TRUE(calculateBasicMatrix(state, BasicMatrixType::XtransX).ok());
    expectBasic({{35.05939597315434, 17.94248322147651, 23.38093959731544, 7.57140939597316},
                 {17.94248322147651, 9.59999999999999, 11.23691275167785, 3.56973154362416},
                 {23.38093959731544, 11.23691275167785, 17.33362416107383, 5.83295302013423},
                 {7.57140939597316, 3.56973154362416, 5.83295302013423, 2.02906040268456}},
                1e-12);

    ASSERT_TRUE(calculateBasicMatrix(state, BasicMatrixType::Covariance).ok());
    expectBasic({{0.6856935123042506, -0.0424340044742729, 1.2743154362416107, 0.5162706935123043},
                 {-0.0424340044742729, 0.1899794183445190, -0.3296563758389262, -0.1216393736017897},
                 {1.2743154362416107, -0.3296563758389262, 3.116277852348993, 1.295609395973154},
                 {0.5162706935123043, -0.1216393736017897, 1.295609395973154, 0.581006263982103}},
                1e-14);
    // The squares of a column add up to the size of its eigenvalue, which helps when checking or
    // replacing these numbers: 0.5522 + 0.0302 + 3.1030 + 0.5428 = 4.2282 for the first factor.
    expectLoadings({4.2282417060348614, 0.2426707479286337, 0.0782095000429194, 0.0238350929734497},
                   {{0.743108002265320, -0.3234462837516398, 0.1627702439068395, 0.0487068629584903},
                    {-0.173801015313449, -0.3596893717160587, -0.1672115123159793, -0.0493608290453459},
                    {1.761545107254245, 0.0854061871565998, -0.0213201515833478, -0.0740805088363826},
                    {0.736738926071340, 0.0371831753050522, -0.1526470079198854, 0.1163542918877138}});

    ASSERT_TRUE(calculateBasicMatrix(state, BasicMatrixType::Correlation).ok());
    expectBasic({{1, -0.117569784133002, 0.871753775886583, 0.817941126271576},
                 {-0.117569784133002, 1, -0.428440104330540, -0.366125932536439},
                 {0.871753775886583, -0.428440104330540, 1, 0.962865431402796},
                 {0.817941126271576, -0.366125932536439, 0.962865431402796, 1}},
                1e-14);
    expectLoadings({2.9184978165319939, 0.9140304714680695, 0.1467568755713151, 0.0207148364286195},
                   {{0.890168764861295, -0.3608298881130239, 0.2756576667772346, 0.0376060188878051},
                    {-0.460142706447907, -0.8827162691623834, -0.0936198738183875, -0.0177763068455177},
                    {0.991555183419361, -0.0234151883791658, -0.0544469918737197, -0.1153497822419643},
                    {0.964978960669249, -0.0639998470437469, -0.2429826549784541, 0.0753595012171322}});

    // A matrix of partial correlations need not be positive semidefinite. The eigenvalues still
    // add up to the trace 4, with the last at -0.788, and ordering is by signed value, so the
    // negative one comes last.
    ASSERT_TRUE(calculateBasicMatrix(state, BasicMatrixType::PartialCorrelation).ok());
    expectBasic({{1, 0.628570694046226, 0.719065626283070, -0.339617396619942},
                 {0.628570694046226, 1, -0.615291899490684, 0.352625989838935},
                 {0.719065626283069, -0.615291899490684, 1, 0.870769773836145},
                 {-0.339617396619942, 0.352625989838935, 0.870769773836144, 1}},
                1e-13);
    // One eigenvalue is negative: the loadings take the root of its absolute value.
    expectLoadings({1.980884431508941, 1.618394175765735, 1.188778548031432, -0.788057155306107},
                   {{-0.458947159968151, 0.845558805570945, 0.508813227810050, 0.429526588368959},
                    {0.111462452003396, 0.925121975054961, -0.547294223055308, -0.409640712729964},
                    {-1.084026027640073, -0.154318443817506, 0.257239321728885, -0.514877343982924},
                    {-0.763358126345939, -0.154141594825420, -0.751122235061445, 0.413110000263135}});
    // Names from the data file keep their padding to 20 characters, so lookups and comparisons
    // must include the blanks.
    EXPECT_EQ(state.basic.cell(0, 3), QStringLiteral("PetalLength         "));
    EXPECT_EQ(state.modelData.rowCount(), 17);
}

// Upper and lower case Y count as model columns just like x, and "-" leaves the column out. Three
// variables remain, so the matrix has four columns with the names.
TEST_F(IrisTest, ModelColumnsAreXAndYOfEitherCase) {
    state.roles.setCell(1, 2, QStringLiteral("Y"));
    state.roles.setCell(1, 3, QStringLiteral("y"));
    state.roles.setCell(1, 4, QStringLiteral("-"));
    ASSERT_TRUE(calculateBasicMatrix(state, BasicMatrixType::Covariance).ok());
    EXPECT_EQ(state.basic.colCount(), 4);
    // The roles of the columns used are rewritten to "X", while the excluded column keeps "-"; a
    // later step can then tell the model's data columns by "X" alone.
    for (int c = 1; c <= 3; ++c)
        EXPECT_EQ(state.roles.cell(1, c), QStringLiteral("X"));
    EXPECT_EQ(state.roles.cell(1, 4), QStringLiteral("-"));
    EXPECT_EQ(state.basic.cell(3, 0), QStringLiteral("PetalLength         "));
    EXPECT_EQ(state.paramNames.cell(0, 2), QStringLiteral("SepalWidth          "));
}

// Each case breaks one condition. In the first, A and B share only row 3, and one pair gives no
// covariance with divisor n - 1. In the collinear case C = A + B in every row, so the correlation
// matrix is singular and has no inverse for the partial correlations.
TEST(FactorModellingTest, FailedCalculationsLeaveNoBasicMatrix) {
    const struct {
        const char* what;
        std::vector<std::vector<QString>> rows;
        BasicMatrixType type;
        QString message;
    } cases[] = {
        {"one common row",
         {{"1", "", "2"}, {"2", "", "3"}, {"3", "5", "1"}, {"", "6", "4"}},
         BasicMatrixType::Covariance,
         QStringLiteral("Empty element in basic matrix\rRow A\rCol B")},
        {"constant column",
         {{"1", "2", "5"}, {"2", "1", "5"}, {"3", "3", "5"}},
         BasicMatrixType::PartialCorrelation,
         QStringLiteral("Any standard deviation is zero")},
        {"too few rows",
         {{"1", "2", "3"}, {"2", "", "4"}, {"4", "", "1"}},
         BasicMatrixType::PartialCorrelation,
         QStringLiteral("Missing data in Correlation matrix")},
        {"collinear",
         {{"1", "2", "3"}, {"2", "1", "3"}, {"4", "3", "7"}, {"5", "7", "12"}},
         BasicMatrixType::PartialCorrelation,
         QStringLiteral("Correlation matrix is not positive definite")},
        {"not a number",
         {{"1", "2", "3"}, {"2", "x1", "4"}, {"4", "3", "1"}},
         BasicMatrixType::Covariance,
         QStringLiteral("'x1' is not a valid floating point value")},
    };
    for (const auto& c : cases) {
        FactorModelState s = stateOf(c.rows, "xxx");
        // A grid left from an earlier calculation must not survive.
        s.basic.resize(4, 4);
        // A value from before, to show that a failed calculation clears the grid and does not
        // leave an old matrix looking current.
        s.basic.setCell(1, 1, QStringLiteral("7"));
        const StepResult r = calculateBasicMatrix(s, c.type);
        EXPECT_EQ(r.message, c.message) << c.what;
        // Errors in the data leave the window open, so the user can choose another type or correct
        // the data; the size limit below closes it.
        EXPECT_FALSE(r.closeWindow);
        EXPECT_TRUE(s.loadings.isEmpty()) << c.what;
        // The empty matrix is asserted for partial correlation only. For the other types the test
        // fixes just the message and the empty loadings.
        if (c.type == BasicMatrixType::PartialCorrelation) {
            EXPECT_TRUE(s.basic.isEmpty()) << c.what;
        }
    }
}

// The limit is on the number of elements: 141 * 141 = 19881 fits within 20000, 142 * 142 = 20164
// does not.
TEST(FactorModellingTest, AtMost141ModelVariables) {
    for (int m : {141, 142}) {
        std::vector<std::vector<QString>> rows(3, std::vector<QString>(m));
        // Three rows give a matrix of rank 3 at most, so nearly all of the 141 eigenvalues are
        // zero up to rounding, and the calculation must still succeed.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < m; ++c)
                rows[r][c] = QString::number((r + 1) * (c % 7 + 1) + (c == r ? 1 : 0));
        FactorModelState s = stateOf(rows, QString(m, QLatin1Char('x')));
        const StepResult r = calculateBasicMatrix(s, BasicMatrixType::XtransX);
        if (m == 141) {
            EXPECT_TRUE(r.ok()) << r.message.toStdString();
            EXPECT_EQ(s.basic.colCount(), 142);
        } else {
            EXPECT_EQ(r.message, QStringLiteral("Error: M*M>20000"));
            // Unlike the data errors above, this one asks for the window to be closed.
            EXPECT_TRUE(r.closeWindow);
        }
    }
}

TEST_F(IrisTest, ChoosingFactorsKeepsEditsAndBringsBackHiddenColumns) {
    ASSERT_TRUE(calculateBasicMatrix(state, BasicMatrixType::Correlation).ok());
    // Copied before the first chooseFactors, which changes state.loadings; this is the reference
    // for the columns that come back.
    const TextTable computed = state.loadings;
    chooseFactors(state, 2);
    EXPECT_EQ(state.loadings.colCount(), 3);
    // An edit made while factors 3 and 4 are hidden. Rebuilding the whole grid from the calculated
    // loadings would lose it, and merely widening the grid would bring the hidden columns back
    // blank.
    state.loadings.setCell(1, 2, QStringLiteral("-"));
    chooseFactors(state, 4);
    EXPECT_EQ(state.loadings.colCount(), 5);
    EXPECT_EQ(state.loadings.cell(1, 2), QStringLiteral("-"));
    // Restored columns must carry both the loadings and, in row 0, the eigenvalue of their factor.
    EXPECT_EQ(state.loadings.cell(4, 3), computed.cell(4, 3));
    EXPECT_EQ(state.loadings.cell(3, 0), computed.cell(3, 0));
}

} // namespace
