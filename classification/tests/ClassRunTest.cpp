// The run layer of the classification window: the inversion of the
// Mahalanobis distance, Calculate's checks, the clustering run's checks, its
// partitions against R, and its three files.
//
// Partitions: R 4.2.2, hclust(dist(scale(USArrests)), method) and cutree(k)
// for k = 2..10, labels renumbered by first appearance along the states.
// Golden files: classification/tests/golden/, produced by this code and
// checked by hand (levels, join lines, pages) against the hierarchy that the
// numerics tests check against the plain loops.

#include "classification/core/Calculation.h"
#include "classification/core/ClassTexts.h"
#include "classification/core/ClusterRun.h"
#include "classification/core/DiscriminantRun.h"
#include "classification/core/SimilarityFile.h"
#include "classification/core/numerics/Dissimilarity.h"
#include "shared/core/DriveVectorFile.h"
#include "shared/core/MatrixFile.h"
#include "shared/core/NumberParse.h"
#include "shared/core/TextFile.h"
#include "shared/core/TextHelpers.h"
#include "shared/testing/GoldenFile.h"
#include "shared/testing/KeptText.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QFile>
#include <QRegularExpression>

#include <cmath>
#include <functional>
#include <limits>

using namespace tabulo;
using namespace tabulo::classification;
using tabulo::testing::ScriptedUiServices;
using tabulo::testing::TempRoot;

namespace {

// ------------------------------------------------------------------ inversion

TEST(InvertMatrixDetTest, PivotsThresholdAndSixDigits) {
    // Fills the determinant of the cases that must fail; the loop leaves such a case before it
    // compares determinant or inverse.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        Eigen::MatrixXd a;
        bool failed;
        double determinant;
        Eigen::MatrixXd inverse; // as kept: 6 significant digits
    } cases[] = {
        {"diagonal", (Eigen::MatrixXd(3, 3) << 2, 0, 0, 0, 4, 0, 0, 0, -8).finished(), false, -64,
         (Eigen::MatrixXd(3, 3) << 0.5, 0, 0, 0, 0.25, 0, 0, 0, -0.125).finished()},
        // The row exchange makes the determinant negative.
        {"exchange", (Eigen::MatrixXd(2, 2) << 0, 1, 1, 0).finished(), false, -1,
         (Eigen::MatrixXd(2, 2) << 0, 1, 1, 0).finished()},
        {"singular", (Eigen::MatrixXd(2, 2) << 1, 2, 2, 4).finished(), true, nan, Eigen::MatrixXd()},
        // The threshold is absolute, also for a single element.
        {"tiny 2 x 2", (Eigen::MatrixXd(2, 2) << 1e-9, 0, 0, 1e-9).finished(), true, nan, Eigen::MatrixXd()},
        {"tiny 1 x 1", (Eigen::MatrixXd(1, 1) << 1e-9).finished(), true, nan, Eigen::MatrixXd()},
        {"one element", (Eigen::MatrixXd(1, 1) << 3).finished(), false, 3,
         (Eigen::MatrixXd(1, 1) << 0.333333).finished()},
        // [[4, 7], [2, 6]]^-1 = [[0.6, -0.7], [-0.2, 0.4]]; 1/7 kept as 0.142857.
        {"general", (Eigen::MatrixXd(2, 2) << 4, 7, 2, 6).finished(), false, 10,
         (Eigen::MatrixXd(2, 2) << 0.6, -0.7, -0.2, 0.4).finished()},
        {"sevenths", (Eigen::MatrixXd(2, 2) << 7, 0, 0, 1).finished(), false, 7,
         (Eigen::MatrixXd(2, 2) << 0.142857, 0, 0, 1).finished()},
    };
    // The determinant is compared with a tolerance, the inverse exactly: sixDigitValue has already
    // cut its elements to six significant digits, so 1/3 must come out as the very double
    // 0.333333.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // invertMatrixDet works in place and leaves the inverse in its argument, so each case
        // hands over a copy of its constant matrix and reads the result from that copy.
        Eigen::MatrixXd a = c.a;
        const InversionResult r = invertMatrixDet(a, &sixDigitValue);
        EXPECT_EQ(r.failed, c.failed);
        // A failing case has an empty expected inverse, so going on to the element loop would
        // index outside it.
        if (c.failed) continue;
        EXPECT_NEAR(r.determinant, c.determinant, 1e-12);
        for (Eigen::Index i = 0; i < a.rows(); ++i)
            for (Eigen::Index j = 0; j < a.cols(); ++j)
                EXPECT_EQ(a(i, j), c.inverse(i, j)) << i << "," << j;
    }
}

// --------------------------------------------------------------- Calculate

// A data matrix as the reader leaves it: names of 20 characters, cells as
// texts.
TextTable table(const QStringList& columns, const std::vector<QStringList>& rows, const QStringList& names) {
    // One column and one row more than the data: column 0 takes the object names, row 0 the column
    // names and the corner the marker of valid data. Cells are addressed column first, so three
    // rows of four values make a table of 5 x 4, and the value of object 2 in column 3 is cell (3,
    // 2).
    TextTable t(int(columns.size()) + 1, int(rows.size()) + 1);
    t.setCell(0, 0, kValidDataMarker);
    for (int j = 0; j < columns.size(); ++j)
        t.setCell(j + 1, 0, columns[j].leftJustified(20));
    // Row i takes names[i], so there must be at least as many names as rows, and no row may hold
    // more cells than there are column names.
    for (int i = 0; i < int(rows.size()); ++i) {
        t.setCell(0, i + 1, names[i].leftJustified(20));
        for (int j = 0; j < rows[size_t(i)].size(); ++j)
            t.setCell(j + 1, i + 1, rows[size_t(i)][j]);
    }
    return t;
}

// Builds a drive vector from one character per matrix column: the role of column j stands in cell
// (1, j), counted from 1. "xxob" gives x, x, o and b in rows 1 to 4. Column 0, which would hold
// the column names, is left unfilled because the tests only need the roles.
TextTable drive(const QString& roles) {
    TextTable t(2, int(roles.size()) + 1);
    t.setCell(0, 0, kValidDataMarker);
    for (int j = 0; j < roles.size(); ++j)
        t.setCell(1, j + 1, QString(roles[j]));
    return t;
}

// The matrix has two bad cells, "abc" in x2 of object C and an empty o1 of object B, and the roles
// of a case decide which are met. With "xxob" both are in use: a bad weight is reported before
// either of them, and with good weights the metric cell comes before the ordinal one. "x-ob"
// leaves x2 out, so the empty ordinal cell is what remains.
TEST(CalculationTest, ChecksCellsAndWeightsBeforeChangingAnything) {
    const TextTable data =
        table({"x1", "x2", "o1", "b1"}, {{"1", "2", "3", "1"}, {"2", "2", "", "0"}, {"4", "abc", "1", "1"}},
              {"A", "B", "C"});
    MeasureChoices choices;
    choices.transformation = NoTransformation;
    choices.metricMeasure = Euclidean;
    choices.ordinalMeasure = Euclidean;
    choices.nominalMeasure = SokalMichener;
    choices.weightTexts = {"1.000", "1.000", "1.000"};
    DissimilarityStore d;
    ASSERT_TRUE(d.allocate(3));
    // A known value in the old matrix. Each case below must fail and still find it there, which
    // shows that the checks come before the first write to d.
    d.set(1, 2, 42.0);
    const struct {
        const char* name;
        QString roles;
        std::array<QString, 3> weights;
        int transformation;
        QString message;
    } cases[] = {
        {"weight",
         "xxob",
         {"1.000", "2,5", "1.000"},
         NoTransformation,
         "'2,5' is not a valid floating point value"},
        {"metric cell",
         "xxob",
         {"1.000", "1.000", "1.000"},
         NoTransformation,
         "'abc' is not a valid floating point value"},
        {"ordinal cell",
         "x-ob",
         {"1.000", "1.000", "1.000"},
         NoTransformation,
         "'' is not a valid floating point value"},
        // x2 without its bad cell is constant: no standard deviation.
        {"zero deviation",
         "x---",
         {"1.000", "", ""},
         Standardization,
         "Standard deviation of column x1 is zero"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Work on a copy, since one case overwrites cells and the others need the matrix as it was
        // built.
        TextTable rows = data;
        // Three equal cells in column 1, which is x1, give a deviation of zero. The roles "x---"
        // leave the other columns out, so their bad cells cannot be reported first, and the empty
        // texts for the two other weights are no error either.
        if (QString(c.name) == "zero deviation") {
            rows.setCell(1, 1, "5");
            rows.setCell(1, 2, "5");
            rows.setCell(1, 3, "5");
        }
        // Weights and transformation change from case to case; the three measures keep the values
        // set before the loop.
        choices.weightTexts = c.weights;
        choices.transformation = c.transformation;
        const CalculationOutcome out =
            calculateDissimilarity(rows, columnRoles(drive(c.roles), 4), choices, "s.dat", "s.riv", d);
        EXPECT_EQ(out.error.text, c.message);
        EXPECT_EQ(d.at(1, 2), 42.0);
    }
}

// First a calculation that succeeds, then one that fails on the same store, so that the second
// part can show that the result of the first survives. Subtracting the column mean does not alter
// differences between objects, which is why the expected values can be worked out from the raw
// cells.
TEST(CalculationTest, KeepsTheSettingsAndReplacesTheMatrix) {
    const TextTable data =
        table({"x1", "x2", "b1"}, {{"1", "2", "1"}, {"2", "4", "0"}, {"4", "1", "1"}}, {"A", "B", "C"});
    MeasureChoices choices;
    choices.transformation = SubtractMean;
    choices.metricMeasure = Hamming;
    choices.nominalMeasure = RusselRao;
    // There is no ordinal column here. The second text is read as the nominal weight, and the
    // ordinal weight and measure come back as 0 although no text was given for them.
    choices.weightTexts = {"0.5", "2", ""};
    DissimilarityStore d;
    const CalculationOutcome out =
        calculateDissimilarity(data, columnRoles(drive("xxb"), 3), choices, "s.dat", "s.riv", d);
    ASSERT_FALSE(out.error.isError()) << out.error.text.toStdString();
    EXPECT_EQ(out.settings.metricWeight, 0.5);
    EXPECT_EQ(out.settings.nominalWeight, 2.0);
    EXPECT_EQ(out.settings.ordinalWeight, 0.0);
    EXPECT_EQ(out.settings.ordinalMeasure, 0);
    EXPECT_EQ(out.settings.sourceFile, "s.dat");
    ASSERT_EQ(d.objects(), 3);
    // A-B: 0.5 x (1 + 2) + 2 x (-0 / 1); A-C: 0.5 x (3 + 1) + 2 x (-1); diagonal of A: 2 x -1.
    EXPECT_EQ(d.at(1, 2), 1.5);
    // Read as (3, 1) while the line above reads (1, 2): a value must be found with the higher
    // index first as well.
    EXPECT_EQ(d.at(3, 1), 0.0);
    EXPECT_EQ(d.at(1, 1), -2.0);
    // A singular covariance: the message of the module, the matrix kept.
    choices.metricMeasure = Mahalanobis;
    // x2 is twice x1 in each row. The variances are 1 and 4 and the covariance is 2, so the
    // determinant is 1 x 4 - 2 x 2 = 0 and the covariance matrix has no inverse.
    const TextTable flat =
        table({"x1", "x2", "b1"}, {{"1", "2", "1"}, {"2", "4", "0"}, {"3", "6", "1"}}, {"A", "B", "C"});
    const CalculationOutcome failed =
        calculateDissimilarity(flat, columnRoles(drive("xxb"), 3), choices, "s.dat", "s.riv", d);
    EXPECT_EQ(failed.error.code, InversionFailed);
    EXPECT_EQ(failed.error.text, "Error at inversion for Mahalanobis distance");
    // Still the value of the Hamming run above, so a failed inversion must be noticed before the
    // store is touched.
    EXPECT_EQ(d.at(1, 2), 1.5);
}

// Checks how the drive vector is turned into roles and which cells the two completeness checks
// look at. The gaps in the matrix lie in columns a, b and d, which are ordinal or class columns
// under the first set of roles, so the same matrix passes with these roles and fails with others.
TEST(ClassInputsTest, RolesTypesAndChecks) {
    const TextTable data =
        table({"a", "b", "c", "d", "e"}, {{"1", "", "1", "2", "0"}, {"", "3", "0", "", "1"}}, {"A", "B"});
    // A drive vector shorter than the matrix: the columns beyond it are unused.
    const ColumnRoles roles = columnRoles(drive("ocbc"), 5);
    EXPECT_EQ(roles.roles, (std::vector<QChar>{'o', 'c', 'b', 'c', '-'}));
    // Columns are counted from 1. Both b and d are marked "c", and the later one is taken as the
    // class column.
    EXPECT_EQ(roles.classColumn, 4);
    EXPECT_TRUE(roles.hasOrdinal && roles.hasNominal && !roles.hasMetric);
    // Ordinal and nominal make two; the class columns and the unused column do not count as types.
    EXPECT_EQ(roles.typeCount(), 2);
    // Empty "o" and "c" cells do not make the matrix incomplete.
    EXPECT_TRUE(metricCellsComplete(data, roles));
    EXPECT_TRUE(nominalCellsValid(data, roles));
    // The same matrix with column a as a metric one: its cell for object B is empty, and an empty
    // metric cell does make the matrix incomplete.
    EXPECT_FALSE(metricCellsComplete(data, columnRoles(drive("xy"), 5)));
    // A nominal cell must be exactly "0" or "1". The text is not trimmed or read as a number, so "
    // 1" and "1.0" are refused too. Cell (3, 2) is column c of object B, the only nominal column
    // under these roles.
    for (const char* bad : {"2", "", "1.0", " 1"}) {
        TextTable t = data;
        t.setCell(3, 2, bad);
        EXPECT_FALSE(nominalCellsValid(t, roles)) << bad;
    }
}

// ------------------------------------------------------------- clustering

TEST(ClusterRunTest, StopsOnFewObjectsAndOnCellsThatAreNoNumbers) {
    // The checks are met in turn: the number of objects first, then the cells. A store of one
    // unset object therefore gets the message about the count and not the one about its empty
    // cell.
    DissimilarityStore d;
    d.unset(1);
    EXPECT_EQ(analyseClusters(d, 0, {"A"}).error.text, "At least two objects are needed for clustering");
    // Three objects are enough, but no value has been calculated; an unset cell is reported as the
    // empty text ''.
    d.unset(3);
    EXPECT_EQ(analyseClusters(d, 1, {"A", "B", "C"}).error.text, "'' is not a valid floating point value");
    ASSERT_TRUE(d.allocate(3));
    // Ones between all pairs and NaN on the diagonal. If the check covered the diagonal, this
    // matrix would be refused just like the unset one.
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            d.set(i, j, i == j ? std::nan("") : 1.0);
    // The diagonal is not read.
    EXPECT_FALSE(analyseClusters(d, 2, {"A", "B", "C"}).error.isError());
    // One infinite cell above the diagonal is enough to stop the run. The diagonal is still NaN,
    // so the message also shows that the infinite cell is what was found.
    d.set(2, 3, std::numeric_limits<double>::infinity());
    EXPECT_EQ(analyseClusters(d, 3, {"A", "B", "C"}).error.text, "'INF' is not a valid floating point value");
}

// One expected partition: k clusters and a label for each of the 50 states in the order of the
// data file. Labels are numbered by first appearance, so the first state has label 1 and a new
// label is one higher than the highest before it. Partitions that differ only in numbering thus
// become equal vectors.
struct Cut {
    int k;
    std::vector<int> labels;
};

// Single linkage tends to split off single objects: k = 2 separates the second state alone and k =
// 3 the ninth as well. A label may move from one k to the next, because numbering starts afresh:
// at k = 4 the fifth state opens a cluster and takes 3, so the ninth goes from 3 to 4 without
// changing its cluster.
const std::vector<Cut> kSingle = {
    {2, {1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
         1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    {3, {1, 2, 1, 1, 1, 1, 1, 1, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
         1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    {4, {1, 2, 1, 1, 3, 1, 1, 1, 4, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
         1, 1, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
    {5, {1, 2, 3, 3, 4, 3, 3, 3, 5, 1, 3, 3, 3, 3, 3, 3, 3, 1, 3, 3, 3, 3, 3, 1, 3,
         3, 3, 4, 3, 3, 3, 3, 1, 3, 3, 3, 3, 3, 3, 1, 3, 1, 3, 3, 3, 3, 3, 3, 3, 3}},
    {6, {1, 2, 3, 3, 4, 5, 3, 3, 6, 1, 3, 3, 3, 3, 3, 3, 3, 1, 3, 3, 3, 3, 3, 1, 3,
         3, 3, 4, 3, 3, 3, 3, 1, 3, 3, 3, 3, 3, 3, 1, 3, 1, 3, 3, 3, 3, 3, 3, 3, 3}},
    {7, {1, 2, 3, 3, 4, 5, 3, 3, 6, 1, 3, 3, 3, 3, 3, 3, 3, 1, 3, 3, 3, 3, 3, 1, 3,
         3, 3, 7, 3, 3, 3, 3, 1, 3, 3, 3, 3, 3, 3, 1, 3, 1, 3, 3, 3, 3, 3, 3, 3, 3}},
    {8, {1, 2, 3, 3, 4, 5, 3, 6, 7, 1, 3, 3, 3, 3, 3, 3, 3, 1, 3, 3, 3, 3, 3, 1, 3,
         3, 3, 8, 3, 3, 3, 3, 1, 3, 3, 3, 3, 3, 3, 1, 3, 1, 3, 3, 3, 3, 3, 3, 3, 3}},
    {9, {1, 2, 3, 4, 5, 6, 4, 7, 8, 1, 4, 4, 3, 4, 4, 4, 4, 1, 4, 3, 4, 3, 4, 1, 4,
         4, 4, 9, 4, 4, 3, 3, 1, 4, 4, 4, 4, 4, 4, 1, 4, 1, 3, 4, 4, 4, 4, 4, 4, 4}},
    {10, {1, 2, 3,  4, 5, 6, 4, 7, 8, 1, 4, 4, 9, 4, 4, 4, 4, 1, 4, 3, 4, 3, 4, 1, 4,
          4, 4, 10, 4, 4, 3, 9, 1, 4, 4, 4, 4, 4, 4, 1, 4, 1, 9, 4, 4, 4, 4, 4, 4, 4}},
};
// Complete linkage gives more even groups. At k = 2 the states fall into 19 and 31; k = 3 splits
// the 19 into 8 and 11 and leaves the 31 together, which then carry label 3 instead of 2.
const std::vector<Cut> kComplete = {
    {2, {1, 1, 1, 2, 1, 1, 2, 2, 1, 1, 2, 2, 1, 2, 2, 2, 2, 1, 2, 1, 2, 1, 2, 1, 2,
         2, 2, 1, 2, 2, 1, 1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 1, 1, 2, 2, 2, 2, 2, 2, 2}},
    {3, {1, 1, 2, 3, 2, 2, 3, 3, 2, 1, 3, 3, 2, 3, 3, 3, 3, 1, 3, 2, 3, 2, 3, 1, 3,
         3, 3, 2, 3, 3, 2, 2, 1, 3, 3, 3, 3, 3, 3, 1, 3, 1, 2, 3, 3, 3, 3, 3, 3, 3}},
    {4, {1, 1, 2, 3, 2, 2, 3, 3, 2, 1, 3, 4, 2, 3, 4, 3, 3, 1, 4, 2, 3, 2, 3, 1, 3,
         4, 4, 2, 4, 3, 2, 2, 1, 4, 3, 3, 3, 3, 3, 1, 4, 1, 2, 3, 4, 3, 3, 4, 3, 3}},
    {5, {1, 2, 3, 4, 3, 3, 4, 4, 3, 1, 4, 5, 3, 4, 5, 4, 4, 1, 5, 3, 4, 3, 4, 1, 4,
         5, 5, 3, 5, 4, 3, 3, 1, 5, 4, 4, 4, 4, 4, 1, 5, 1, 3, 4, 5, 4, 4, 5, 4, 4}},
    {6, {1, 2, 3, 4, 3, 3, 5, 5, 3, 1, 5, 6, 3, 5, 6, 5, 4, 1, 6, 3, 5, 3, 5, 1, 4,
         6, 6, 3, 6, 5, 3, 3, 1, 6, 5, 5, 4, 5, 5, 1, 6, 1, 3, 5, 6, 4, 4, 6, 5, 4}},
    {7, {1, 2, 3, 4, 3, 3, 5, 6, 3, 1, 5, 7, 3, 5, 7, 5, 4, 1, 7, 3, 6, 3, 5, 1, 4,
         7, 7, 3, 7, 6, 3, 3, 1, 7, 5, 5, 4, 5, 6, 1, 7, 1, 3, 5, 7, 4, 4, 7, 5, 4}},
    {8, {1, 2, 3, 4, 5, 5, 6, 7, 3, 1, 6, 8, 3, 6, 8, 6, 4, 1, 8, 3, 7, 3, 6, 1, 4,
         8, 8, 5, 8, 7, 3, 3, 1, 8, 6, 6, 4, 6, 7, 1, 8, 1, 3, 6, 8, 4, 4, 8, 6, 4}},
    {9, {1, 2, 3, 4, 5, 5, 6, 7, 3, 1, 6, 8, 3, 6, 8, 6, 4, 1, 8, 3, 7, 3, 6, 9, 4,
         8, 8, 5, 8, 7, 3, 3, 9, 8, 6, 6, 4, 6, 7, 9, 8, 1, 3, 6, 8, 4, 4, 8, 6, 4}},
    {10, {1, 2, 3, 4, 5, 5, 6, 7, 3,  1, 6, 8, 3, 6, 8, 6,  4, 1, 8, 3,  7, 3, 6,  9, 4,
          8, 8, 5, 8, 7, 3, 3, 9, 10, 6, 6, 4, 6, 7, 9, 10, 1, 3, 6, 10, 4, 4, 10, 6, 4}},
};
// At k = 2 average linkage differs from complete linkage in the 25th state alone, which makes
// groups of 20 and 30 instead of 19 and 31. One misplaced state is thus enough to fail the
// comparison, and a mix-up of the two methods cannot pass unnoticed.
const std::vector<Cut> kAverage = {
    {2, {1, 1, 1, 2, 1, 1, 2, 2, 1, 1, 2, 2, 1, 2, 2, 2, 2, 1, 2, 1, 2, 1, 2, 1, 1,
         2, 2, 1, 2, 2, 1, 1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 1, 1, 2, 2, 2, 2, 2, 2, 2}},
    {3, {1, 2, 1, 3, 1, 1, 3, 3, 1, 1, 3, 3, 1, 3, 3, 3, 3, 1, 3, 1, 3, 1, 3, 1, 1,
         3, 3, 1, 3, 3, 1, 1, 1, 3, 3, 3, 3, 3, 3, 1, 3, 1, 1, 3, 3, 3, 3, 3, 3, 3}},
    {4, {1, 2, 3, 4, 3, 3, 4, 4, 3, 1, 4, 4, 3, 4, 4, 4, 4, 1, 4, 3, 4, 3, 4, 1, 3,
         4, 4, 3, 4, 4, 3, 3, 1, 4, 4, 4, 4, 4, 4, 1, 4, 1, 3, 4, 4, 4, 4, 4, 4, 4}},
    {5, {1, 2, 3, 4, 3, 3, 4, 4, 3, 1, 4, 4, 3, 4, 5, 4, 4, 1, 5, 3, 4, 3, 4, 1, 3,
         4, 4, 3, 5, 4, 3, 3, 1, 5, 4, 4, 4, 4, 4, 1, 5, 1, 3, 4, 5, 4, 4, 5, 4, 4}},
    {6, {1, 2, 3, 4, 3, 3, 4, 5, 3, 1, 4, 4, 3, 4, 6, 4, 4, 1, 6, 3, 5, 3, 4, 1, 3,
         4, 4, 3, 6, 5, 3, 3, 1, 6, 4, 4, 4, 4, 5, 1, 6, 1, 3, 4, 6, 4, 4, 6, 4, 4}},
    {7, {1, 2, 3, 4, 5, 3, 4, 6, 3, 1, 4, 4, 3, 4, 7, 4, 4, 1, 7, 3, 6, 3, 4, 1, 3,
         4, 4, 5, 7, 6, 3, 3, 1, 7, 4, 4, 4, 4, 6, 1, 7, 1, 3, 4, 7, 4, 4, 7, 4, 4}},
    {8, {1, 2, 3, 4, 5, 3, 6, 7, 3, 1, 6, 6, 3, 6, 8, 6, 4, 1, 8, 3, 7, 3, 6, 1, 3,
         6, 6, 5, 8, 7, 3, 3, 1, 8, 6, 6, 6, 6, 7, 1, 8, 1, 3, 6, 8, 6, 6, 8, 6, 6}},
    {9, {1, 2, 3, 4, 5, 3, 6, 7, 8, 1, 6, 6, 3, 6, 9, 6, 4, 1, 9, 3, 7, 3, 6, 1, 3,
         6, 6, 5, 9, 7, 3, 3, 1, 9, 6, 6, 6, 6, 7, 1, 9, 1, 3, 6, 9, 6, 6, 9, 6, 6}},
    {10, {1, 2, 3, 4, 5, 3, 6, 7,  8, 1, 6, 6, 3, 6, 9,  6, 4, 1, 9, 3, 7, 3, 6, 10, 3,
          6, 6, 5, 9, 7, 3, 3, 10, 9, 6, 6, 6, 6, 7, 10, 9, 1, 3, 6, 9, 6, 6, 9, 6,  6}},
};

// Runs the whole path from the data file through standardisation and Euclidean distance to the
// table of partitions, once per linkage method. Label numbers and the order of the table are our
// own, so both are brought to the form of the expected vectors before comparing; what is tested is
// which states lie together.
TEST(ClusterRunTest, USArrestsPartitionsEqualHclust) {
    TextTable data, lines;
    ASSERT_TRUE(
        ReadMatrixFile(TempRoot::sourceDir() + "/classification/tests/data/USArrests.dat", data, lines).ok);
    MeasureChoices choices;
    choices.transformation = Standardization;
    choices.metricMeasure = Euclidean;
    // All four columns are metric, so just the first weight is given.
    choices.weightTexts = {"1.000", "", ""};
    DissimilarityStore d;
    ASSERT_FALSE(calculateDissimilarity(data, columnRoles(drive("xxxx"), 4), choices, "u.dat", "u.riv", d)
                     .error.isError());
    // The method numbers are those of ClusterMethod: 0 nearest neighbour, 1 furthest neighbour, 2
    // average linkage. The divisive method, 3, is not part of this comparison.
    const std::pair<int, const std::vector<Cut>*> methods[] = {
        {0, &kSingle}, {1, &kComplete}, {2, &kAverage}};
    for (const auto& [method, cuts] : methods) {
        // The three methods take the same store one after another, so each must leave the
        // dissimilarities between objects as it found them, or the next method would cluster other
        // values.
        const ClusterAnalysisOutcome out = analyseClusters(d, method, objectNames(data));
        ASSERT_FALSE(out.error.isError());
        const ClassificationTable& t = out.analysis.table;
        for (const Cut& cut : *cuts) {
            SCOPED_TRACE(::testing::Message() << "method " << method << " k " << cut.k);
            // The labels per state (not per position), numbered by first appearance.
            const std::vector<int> byPosition = t.column(cut.k);
            // The table is in display order, where the members of a cluster stand side by side,
            // and R's labels are in file order. Positions and objects count from 1, the vectors
            // from 0: if position 2 shows object 34, the label at index 1 of byPosition goes to
            // index 33 of byState.
            std::vector<int> byState(50);
            for (int p = 1; p <= 50; ++p)
                byState[size_t(t.objectAt(p) - 1)] = byPosition[size_t(p - 1)];
            // Maps a label of the table to its new number. Labels start at 1, hence 51 entries for
            // at most 50 labels, and 0 means that the label has not been met yet.
            std::vector<int> number(51, 0);
            int next = 0;
            // Renumbers in place through the reference, in file order: labels 3, 3, 1, 2 become 1,
            // 1, 2, 3. This must follow the move to file order, since first appearance along the
            // positions would give other numbers.
            for (int& label : byState) {
                if (number[size_t(label)] == 0) number[size_t(label)] = ++next;
                label = number[size_t(label)];
            }
            EXPECT_EQ(byState, cut.labels);
        }
    }
}

// The twelve objects of the golden files: two metric, one ordinal and two
// nominal columns in three groups; one name outside ASCII.
TextTable twelve() {
    // The rows run group by group, four objects each, and the sixth column holds the group number.
    // The drive vectors used with this table either mark that column as the class or leave it out,
    // so it does not enter the dissimilarities.
    return table({"x1", "x2", "o1", "b1", "b2", "class"},
                 {{"1.2", "3.4", "1", "1", "0", "1"},
                  {"1.5", "3.1", "2", "1", "0", "1"},
                  {"0.9", "3.9", "1", "1", "1", "1"},
                  {"1.1", "3.5", "2", "0", "0", "1"},
                  {"4.2", "1.0", "3", "0", "1", "2"},
                  {"4.8", "0.7", "3", "0", "1", "2"},
                  {"4.5", "1.3", "4", "1", "1", "2"},
                  {"5.1", "0.9", "3", "0", "1", "2"},
                  {"2.8", "6.2", "5", "1", "0", "3"},
                  {"3.1", "6.8", "4", "1", "1", "3"},
                  {"2.6", "5.9", "5", "0", "0", "3"},
                  {"3.3", "6.5", "5", "1", "0", "3"}},
                 {"Alpha", "Beta", "Gamma", "Delta", "Epsilon", "Zeta", "Eta", "Theta", "Iota", "Kappa",
                  "Lambda", "\u0160alv\u011bj"});
}

// Compares the three result files of one average-linkage run with stored ones, then reruns the
// same store with nearest neighbour to look at what that method leaves on the diagonal. All three
// column types are in use, with a different weight for each, so a change in any part of the
// calculation can show in the files.
TEST(ClusterRunTest, GoldenFilesOfTwelveObjects) {
    ScriptedUiServices ui;
    TempRoot root;
    const TextTable data = twelve();
    MeasureChoices choices;
    choices.transformation = Standardization;
    choices.metricMeasure = Euclidean;
    choices.ordinalMeasure = Minkowski;
    choices.nominalMeasure = Hamann;
    // The exponent is held twice, as a number and as the text that was typed; the two are set
    // alike here.
    choices.minkowskiExponent = 3;
    choices.exponentText = "3";
    choices.weightTexts = {"1.000", "0.5", "2"};
    DissimilarityStore d;
    const CalculationOutcome calc = calculateDissimilarity(data, columnRoles(drive("xxobbc"), 6), choices,
                                                           "C:\\Vexa\\Data\\Class\\Twelve.dat",
                                                           "C:\\Vexa\\Data\\Class\\RidVec\\Twelve.riv", d);
    // The settings come from the calculation and not from the choices, so the report names the
    // files and weights with which the matrix was really made.
    ClusterReportInput input;
    input.resultsPath = root.mkdir("Results") + "/";
    input.settings = calc.settings;
    input.method = 2;
    // The time printed in the files comes from the scripted clock, and the comparison below also
    // passes the text through withClockPlaceholders, so the golden files do not depend on when the
    // test runs.
    input.now = ui.clock;
    const ClusterRunOutcome out = runClustering(d, objectNames(data), input);
    ASSERT_FALSE(out.error.isError()) << out.error.text.toStdString();
    const QString golden = TempRoot::sourceDir() + "/classification/tests/golden/";
    for (const QString& file : {kReportFile, kQualityPlotFile, kClassMatrixFile})
        tabulo::testing::expectMatchesGolden(input.resultsPath + file, golden + "twelve-average/" + file,
                                             tabulo::testing::withClockPlaceholders);
    // Nearest neighbour keeps its merge levels, which only grow, on D's
    // diagonal from D(2, 2).
    input.method = 0;
    // The second run writes into the same results folder, so it has to come after the golden
    // comparison.
    ASSERT_FALSE(runClustering(d, objectNames(data), input).error.isError());
    // Twelve objects take eleven merges. The merge that makes level c is kept in D(c, c), from (2,
    // 2) to (12, 12); level 1 has no merge, so (1, 1) stays 0.
    EXPECT_EQ(d.at(1, 1), 0.0);
    // Starts at 3 because it compares each level with the one before it, and D(2, 2) holds the
    // first merge. Equal neighbours are allowed, since tied dissimilarities give equal levels.
    for (int c = 3; c <= 12; ++c)
        EXPECT_GE(d.at(c, c), d.at(c - 1, c - 1)) << c;
}

// The ratio columns: a level whose ExtVar% is 0 shows no ratio; the report
// keeps the ratio before it for the next Delta, the plot takes 0.
TEST(ClusterRunTest, RatioAfterALevelWithoutOne) {
    ScriptedUiServices ui;
    TempRoot root;
    // The analysis is put together by hand instead of being calculated, since the percentages must
    // hit exact zeros at chosen levels.
    ClusterAnalysis a;
    // The objects stand in their own order and join one at a time: B joins A at level 2, C at
    // level 3 and D at level 4.
    a.table = ClassificationTable({0, 1, 2, 3}, {0, 2, 3, 4}, {"A", "B", "C", "D"});
    // Index 0 is unused; entries 1 to 4 belong to the levels with 4, 3, 2 and 1 clusters. ExtVar%
    // is 0 at levels 2 and 4, so one gap lies between two ratios and the other at the end.
    a.intPercent = {0, 10, 50, 80, 100};
    a.extPercent = {0, 100, 0, 40, 0};
    ClusterReportInput input;
    input.resultsPath = root.mkdir("Results") + "/";
    input.now = ui.clock;
    ASSERT_EQ(writeClusterResults(input, a), QString());
    const QStringList report = readTextLines(input.resultsPath + kReportFile).lines;
    const qsizetype head =
        report.indexOf("    j   Number of clusters     IntVar      ExtVar  IntVar/ExtVar    Delta");
    // indexOf gives -1 when the head line is missing; going on would then compare unrelated lines,
    // so the test stops here.
    ASSERT_GE(head, 0);
    // 10 / 100 = 0.1. The first level has no ratio before it and so no Delta.
    EXPECT_EQ(report[head + 1], "    1          4               10.000     100.000    1.000E-01");
    EXPECT_EQ(report[head + 2], "    2          3               50.000       0.000");
    // The ratio is 80 / 40 = 2. Level 2 has none, so Delta is taken against level 1: 2 - 0.1 =
    // 1.9.
    EXPECT_EQ(report[head + 3],
              "    3          2               80.000      40.000    2.000E+00    1.900E+00");
    EXPECT_EQ(report[head + 4], "    4          1              100.000       0.000");
    const QStringList plot = readTextLines(input.resultsPath + kQualityPlotFile).lines;
    // Columns of 1 + 4 lines after the 3 head lines: IntVar/ExtVar is the fifth.
    const QStringList ratio = plot.mid(3 + 4 * 5, 5);
    EXPECT_EQ(ratio, (QStringList{"IntVar/ExtVar       ", "          #", "          #", " 2.000E+00#",
                                  "          #"}));
    // The sixth column without its name line. With 0 taken for the missing ratio, Delta at level 3
    // is 2 - 0 = 2, where the report has 1.9.
    const QStringList delta = plot.mid(3 + 5 * 5 + 1, 4);
    EXPECT_EQ(delta, (QStringList{"          #", "          #", " 2.000E+00#", "          #"}));
}

// -------------------------------------------------------- similarity file

TEST(SimilarityFileTest, ValuesAndWeightsFitTheFieldWithTheirMagnitude) {
    // A value has ten characters in the file, and the rule for shortening must never change its
    // size: digits may be dropped after the decimal point, but not before it and not from an
    // exponent. 1.23456789012345e-5 is therefore rounded to fit, exponent included, in exactly ten
    // characters.
    const std::pair<double, const char*> values[] = {
        {0.5, "0.5"},
        {-2.0, "-2"},
        {-0.123456789, "-0.1234567"},        // cut: only digits after the point go
        {1.23456789012345e-5, "1.23457E-5"}, // an exponent is never cut
        {123456789.123, "123456789"},        // no point within 9 characters
        {-12345678.5, "-12345679"},          // the same, rounded
        {1e20 / 3, "3.33333E19"},
        {std::numeric_limits<double>::quiet_NaN(), ""}, // an unset cell
    };
    for (const auto& [x, text] : values)
        EXPECT_EQ(similarityValueText(x), QString::fromLatin1(text)) << x;
    // Weights are right-aligned in ten characters with five decimals where there is room.
    // 12345.678901 would need eleven characters that way and loses a decimal; 1234567.5 goes over
    // to an exponent; the minus sign of -98765.4321 costs two decimals.
    const std::pair<double, const char*> weights[] = {
        {2.5, "   2.50000"},          {1.0, "   1.00000"},       {0.0, "   0.00000"},
        {12345.678901, "12345.6789"}, {1234567.5, "  1.2346E6"}, {-98765.4321, "-98765.432"},
    };
    for (const auto& [w, field] : weights)
        EXPECT_EQ(similarityWeightField(w), QString::fromLatin1(field)) << w;
}

// The four codes are all different, 2, 3, 0 and 1, so two lines exchanged in writing or reading
// would show. The ordinal weight and the exponent's text are not set, which lets the tests see how
// fields without a value are written and read.
SimilarityFileSettings fileSettings() {
    SimilarityFileSettings s;
    s.sourceFile = "C:\\Vexa\\Data\\Class\\Four.dat";
    s.driveFile = "C:\\Vexa\\Data\\Class\\RidVec\\Four.riv";
    s.transformation = 2;
    s.metricMeasure = 3;
    s.ordinalMeasure = 0;
    s.nominalMeasure = 1;
    s.metricWeight = 2.5;
    s.nominalWeight = 1.0;
    return s;
}

// Four objects; the diagonal carries merge levels as after a single-linkage
// run, one cell is unset.
DissimilarityStore fourObjects() {
    DissimilarityStore d;
    // EXPECT and not ASSERT, because the fatal form returns without a value and so cannot stand in
    // a function that returns one.
    EXPECT_TRUE(d.allocate(4));
    // The upper triangle with the diagonal; the zeros below it are never read. The first row
    // repeats values from the text test above: one whose decimals are cut, one with an exponent
    // and one without room for its point. The NaN at (3, 4) is the unset cell.
    const double off[4][4] = {{0, -0.123456789, 1.23456789012345e-5, 123456789.123},
                              {0, 0.75, 2, 3},
                              {0, 0, 1.5, std::numeric_limits<double>::quiet_NaN()},
                              {0, 0, 0, 4}};
    // Starts at j = i and sets each cell in both orders, so the store is symmetric whichever order
    // a reader uses.
    for (int i = 1; i <= 4; ++i)
        for (int j = i; j <= 4; ++j) {
            d.set(i, j, off[i - 1][j - 1]);
            d.set(j, i, off[i - 1][j - 1]);
        }
    return d;
}

// Writes the four objects, compares the file with the stored one byte form and reads it back, then
// does the same writing with a store that has no values. The golden file fixes the layout, while
// the reading shows that settings and values return to their own places.
TEST(SimilarityFileTest, GoldenFileAndItsReading) {
    TempRoot root;
    const QString path = root.path("Four.sim");
    const DissimilarityStore d = fourObjects();
    // One name outside ASCII and one that is longer than its field of 20 characters.
    const QStringList names{"First", "Second", "\u0160alv\u011bj", "A name longer than twenty characters"};
    ASSERT_EQ(writeSimilarityFile(path, fileSettings(), names, d), QString());
    tabulo::testing::expectMatchesGolden(path,
                                         TempRoot::sourceDir() + "/classification/tests/golden/Four.sim");

    const SimilarityFileRead read = readSimilarityFile(path);
    ASSERT_TRUE(read.ok());
    const SimilarityFileSettings& s = read.settings;
    EXPECT_EQ(s.sourceFile, fileSettings().sourceFile);
    EXPECT_EQ(s.driveFile, fileSettings().driveFile);
    // Compared as one vector, so that a failure shows all four codes side by side and an exchange
    // is seen at once.
    EXPECT_EQ(std::vector<int>({s.transformation, s.metricMeasure, s.ordinalMeasure, s.nominalMeasure}),
              std::vector<int>({2, 3, 0, 1}));
    EXPECT_EQ(std::vector<double>({s.metricWeight, s.ordinalWeight, s.nominalWeight}),
              std::vector<double>({2.5, 0, 1}));
    EXPECT_EQ(s.exponentText, QString());
    // Every value back as its 10-character text reads.
    ASSERT_EQ(read.d.objects(), 4);
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j) {
            // The file holds the shortened text and not the double, so the reading is compared
            // with that text: 123456789.123 comes back as 123456789. Comparing with the value in d
            // would fail for each number that was cut.
            const QString text = similarityValueText(d.at(i, j));
            if (text.isEmpty())
                EXPECT_TRUE(std::isnan(read.d.at(i, j)));
            else
                EXPECT_EQ(read.d.at(i, j), parseNumber(text).value()) << i << "," << j;
        }
    // An unset matrix (Save before any calculation) writes empty cells.
    DissimilarityStore unset;
    // Overwrites the same file with two objects that have a size but no values. The lines looked
    // at are the first object's block, after the path and the two counts, and the end of the file.
    unset.unset(2);
    ASSERT_EQ(writeSimilarityFile(path, SimilarityFileSettings{}, {"A", "B"}, unset), QString());
    const QStringList lines = readTextLines(path).lines;
    EXPECT_EQ(lines.mid(3, 3), (QStringList{"A                   ", "          #", "          #"}));
    // Three weights of 0 and then the exponent, an empty text filled up to ten blanks.
    EXPECT_EQ(lines.mid(lines.size() - 4),
              (QStringList{"   0.00000", "   0.00000", "   0.00000", "          "}));
}

// A package root with the four objects' data matrix and drive vector, and
// the similarity file written with Windows paths into it.
struct SimilarityRoot {
    // Owns the temporary folder, so the paths handed out by write() hold only as long as this
    // object lives.
    TempRoot root;
    SimilarityRoot() {
        // Lower case on purpose: the settings say "RidVec", and the tests rely on the two names
        // differing in case on a file system that tells them apart.
        root.mkdir("Data/Class/ridvec");
        root.mkdir("Data/Class/MatSim");
        // Four objects and three columns, matching the four objects of the similarity file and the
        // three roles of the drive vector. The loader compares these counts, so a change here must
        // be made in all three.
        TextTable data =
            table({"x1", "x2", "b1"}, {{"1", "2", "0"}, {"2", "1", "1"}, {"4", "4", "1"}, {"3", "0", "0"}},
                  {"First", "Second", "Third", "Fourth"});
        EXPECT_TRUE(WriteMatrixFile(root.path("Data/Class/Four.dat"), data, "Four"));
        // The file's name, the number of columns, then a line per column with its role and name.
        EXPECT_TRUE(writeTextLines(root.path("Data/Class/ridvec/Four.riv"),
                                   {"Four.riv", "3", "x x1", "x x2", "b b1"}));
    }
    QString progDir() const { return root.path() + "/"; }
    // Writes a valid file and returns its path. With `damage`, the lines are read back, changed
    // and written again, so a bad file differs from a good one in just what the case names.
    // Without it the function object is empty and the file stays as written.
    QString write(const QString& name, const std::function<void(QStringList&)>& damage = {}) const {
        const QString path = root.path("Data/Class/MatSim/" + name);
        EXPECT_EQ(
            writeSimilarityFile(path, fileSettings(), {"First", "Second", "Third", "Fourth"}, fourObjects()),
            QString());
        if (damage) {
            QStringList lines = readTextLines(path).lines;
            damage(lines);
            EXPECT_TRUE(writeTextLines(path, lines));
        }
        return path;
    }
};

// A path whose Windows-1250 bytes a UTF-8 reading would take, beside names
// that give no evidence either way, comes back as written.
TEST(SimilarityFileTest, PathsWhoseBytesLookLikeUtf8ReadBackAsWritten) {
    TempRoot root;
    SimilarityFileSettings s = fileSettings();
    // In Windows-1250 these two characters are the bytes C3 A9, which UTF-8 would read as one
    // accented letter. The path is then valid in both encodings but means something else in each.
    s.sourceFile = QStringLiteral("C:\\\u0102\u00a9abcdef#\\Four.dat");
    const QString path = root.path("Four.sim");
    ASSERT_EQ(writeSimilarityFile(path, s, {"a", "b", "c", "d"}, fourObjects()), QString());
    const SimilarityFileRead read = readSimilarityFile(path);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.settings.sourceFile, s.sourceFile);
    EXPECT_EQ(read.settings.driveFile, s.driveFile);
}

// The similarity file names its data matrix and drive vector by Windows paths that do not exist
// here. Loading must find both below the program folder and then hand over matrix, drive vector,
// values and resolved paths together.
TEST(SimilarityFileTest, WindowsPathsAreFoundUnderTheDataRoot) {
    ScriptedUiServices ui;
    const SimilarityRoot r;
    const SimilarityLoad load = loadSimilarityFile(r.write("Four.sim"), r.progDir());
    ASSERT_TRUE(load.ok) << ui.messageTexts().join("\n").toStdString();
    EXPECT_EQ(load.settings.sourceFile, r.root.path("Data/Class/Four.dat"));
    // "RidVec" as written, "ridvec" on disk.
    EXPECT_EQ(load.settings.driveFile, r.root.path("Data/Class/ridvec/Four.riv"));
    // Names are padded to their field, hence trimmed before comparing.
    EXPECT_EQ(load.data.cell(0, 3).trimmed(), "Third");
    EXPECT_EQ(load.drive.cell(1, 3), "b");
    EXPECT_TRUE(load.driveFits);
    // The text in the file, cut to ten characters, and not the -0.123456789 that was stored
    // before.
    EXPECT_EQ(load.d.at(1, 2), -0.1234567);
    EXPECT_TRUE(ui.messages.empty());
    // A path that exists as written is read as written.
    EXPECT_EQ(resolveWrittenPath(r.root.path("Data/Class/Four.dat"), "/elsewhere/"),
              r.root.path("Data/Class/Four.dat"));
    // Found neither as written nor under the program folder: the path comes back with forward
    // slashes, still naming the original place.
    EXPECT_EQ(resolveWrittenPath("C:\\Other\\Four.dat", r.progDir()), "C:/Other/Four.dat");
}

TEST(SimilarityFileTest, DamagedFilesAreRefusedWithTheirMessage) {
    const QString bad = "Error at reading of Matrix of similarity";
    // Lines: 1 path, 2-3 counts, per object a name and 4 values (lines 4-23),
    // 4 name lines (24-27), the trailer (28-36).
    const struct {
        const char* name;
        std::function<void(QStringList&)> damage;
        QStringList messages;
    } cases[] = {
        {"a value without its #", [](QStringList& l) { l[5 - 1].chop(1); }, {bad}},
        {"three values without #: two messages",
         [](QStringList& l) {
             // The first three values of the first object lose their end mark. The case expects
             // two messages and not three, so the reader must stop reporting after the second.
             for (int k : {5, 6, 7})
                 l[k - 1].chop(1);
         },
         {bad, bad}},
        {"no trailer", [](QStringList& l) { l = l.mid(0, 27); }, {bad}},
        {"n not m", [](QStringList& l) { l[2] = "5"; }, {bad}},
        {"count not a number",
         [](QStringList& l) { l[1] = "four"; },
         {"'four' is not a valid integer value"}},
        {"more objects than the file holds", [](QStringList& l) { l[1] = l[2] = "4000"; }, {bad}},
        {"asymmetric", [](QStringList& l) { l[6 - 1] = "       0.8#"; }, {bad}},
        {"a value that is no number",
         [](QStringList& l) { l[6 - 1] = "      0.7a#"; },
         {"'0.7a' is not a valid floating point value"}},
        {"a code that is no number",
         [](QStringList& l) { l[29 - 1] = "x"; },
         {"'x' is not a valid integer value"}},
        {"a code out of range", [](QStringList& l) { l[30 - 1] = "9"; }, {bad}},
        {"a weight that is no number",
         [](QStringList& l) { l[34 - 1] = "     2,5,0"; },
         {"'2,5,0' is not a valid floating point value"}},
        {"wrong object count",
         [](QStringList& l) {
             // A file of three objects naming the data matrix of four.
             QStringList three{l[0], "3", "3"};
             // An object takes five lines, a name and four values, and the first block starts at
             // index 3. For j = 1 the name is at index 8 and its first three values at 9 to 11;
             // the fourth value and the fourth object are dropped.
             for (int j = 0; j < 3; ++j) {
                 three << l[3 + 5 * j];
                 for (int i = 0; i < 3; ++i)
                     three << l[3 + 5 * j + 1 + i];
             }
             // Three of the four name lines, then the trailer from index 27 on, which skips the
             // fourth name. The file is now consistent in itself, and what is left to refuse is
             // that the data matrix it names has four objects.
             three << l.mid(23, 3) << l.mid(27);
             l = three;
         },
         {bad}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedUiServices ui;
        // A fresh folder for each case, so no case can meet the files of another.
        const SimilarityRoot r;
        const SimilarityLoad load = loadSimilarityFile(r.write("Bad.sim", c.damage), r.progDir());
        EXPECT_FALSE(load.ok);
        QStringList texts;
        for (const ClassMessage& m : load.messages)
            texts << m.text;
        EXPECT_EQ(texts, c.messages);
        // The loader returns its own refusals to the caller; showing them as well would bring them
        // up twice.
        EXPECT_TRUE(ui.messages.empty());
    }
    // A data matrix that cannot be read: its reader says why.
    ScriptedUiServices ui;
    const SimilarityRoot r;
    const QString path = r.write("Four.sim");
    // The similarity file itself is good, so the message comes from the reader of the matrix,
    // which shows it directly. The loader adds nothing of its own and its list stays empty.
    QFile::remove(r.root.path("Data/Class/Four.dat"));
    const SimilarityLoad load = loadSimilarityFile(path, r.progDir());
    EXPECT_FALSE(load.ok);
    EXPECT_TRUE(load.messages.empty());
    EXPECT_EQ(ui.messages.size(), 1u);
}

// A similarity file from elsewhere may name a FIFO or a device as its data
// matrix or drive vector, or be one itself: each is refused at once.
TEST(SimilarityFileTest, PathsThatAreNoRegularFilesAreRefused) {
    const SimilarityRoot r;
    const QString fifo = r.root.path("fifo.riv");
    // Opening a FIFO for reading waits until someone opens it for writing, and nobody does here. A
    // loader that opened the path before looking at its type would hang, and /dev/zero would never
    // come to an end.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const struct {
        const char* name;
        int line; // 0-based line of the .sim that names the file
        QString path;
    } cases[] = {
        {"data matrix /dev/zero", 0, "/dev/zero"},
        {"data matrix FIFO", 0, fifo},
        {"drive vector FIFO", 27, fifo},
        {"drive vector /dev/zero", 27, "/dev/zero"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedUiServices ui;
        // Replaces the one line that names the file: index 0 is the data matrix and index 27, the
        // first line of the trailer, the drive vector.
        const QString sim = r.write("Elsewhere.sim", [&](QStringList& l) { l[c.line] = c.path; });
        const SimilarityLoad load = loadSimilarityFile(sim, r.progDir());
        EXPECT_FALSE(load.ok);
        EXPECT_EQ(ui.messageTexts(), QStringList{c.path + " is not a regular file"});
    }
    // Here the FIFO is the similarity file itself, and the refusal comes back in the list of
    // messages instead of being shown.
    const SimilarityLoad load = loadSimilarityFile(fifo, r.progDir());
    ASSERT_EQ(load.messages.size(), 1u);
    EXPECT_EQ(load.messages[0].text, fifo + " is not a regular file");
}

// ------------------------------------------------------------- discriminant

// R 4.2.2, MASS 7.3: the iris data without the classes of rows 1-5, 51-55
// and 101-105; qda(x[train,], cls[train], method = "moment") predicts 1 for
// the first five, 2 and 3 for the others; V_g = -1/2 log(det(cov(class g)))
// - 1/2 mahalanobis(x, colMeans, cov) + log(45 / 135).
const double kIrisScores[3][15] = {
    {5.06656682063, 4.25372195396, 4.62844902568, 4.44072075718, 4.91919594377, -188.53058001, -168.902788966,
     -212.894996247, -129.199665338, -187.274741791, -421.058759843, -262.904209091, -372.62171065,
     -305.03229676, -365.460006999},
    {-51.5309784615, -35.2334567182, -40.9197773006, -35.0833201577, -54.3816109327, 0.321768212721,
     2.85494237887, 1.96299764702, 2.22162121345, 2.91328310361, -19.223213519, -5.17112155683,
     -6.59714831646, -2.25444269572, -9.64291713735},
    {-90.4904796497, -76.9423160609, -78.9426460492, -68.3454139045, -90.1676346397, -9.44477002089,
     -4.85390912964, -4.24893433639, -3.65265643042, -3.26237515628, -2.17794633995, 2.28138924015,
     2.96360279915, 2.16438612731, 2.25189358112},
};

// Takes the class from fifteen of the 150 flowers, trains on the other 135 and compares scores and
// assignments with R. The prior of each group is 45 / 135, since five members of each were taken
// out.
TEST(DiscriminantTest, IrisAgainstQdaOfR) {
    ScriptedUiServices ui;
    TempRoot root;
    TextTable data, lines;
    ASSERT_TRUE(ReadMatrixFile(TempRoot::sourceDir() + "/package/Data/Class/Iris.dat", data, lines).ok);
    // Row numbers counted from 1, five from each species.
    const std::vector<int> test{1, 2, 3, 4, 5, 51, 52, 53, 54, 55, 101, 102, 103, 104, 105};
    // Column 5 is the class. The first object gets two blanks and the others an empty text, since
    // both must count as having no class.
    for (const int i : test)
        data.setCell(5, i, i == 1 ? QStringLiteral("  ") : QString());
    DiscriminantInput input;
    input.resultsPath = root.mkdir("Results") + "/";
    input.now = ui.clock;
    const DiscriminantOutcome out = runDiscriminant(data, columnRoles(drive("xxxxc"), 5), input);
    ASSERT_FALSE(out.error.isError()) << out.error.text.toStdString();
    // The result counts objects from 0, so rows 1, 51 and 101 appear as 0, 50 and 100.
    EXPECT_EQ(out.result.toClassify,
              std::vector<int>({0, 1, 2, 3, 4, 50, 51, 52, 53, 54, 100, 101, 102, 103, 104}));
    EXPECT_EQ(out.result.assigned, std::vector<int>({1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3}));
    for (int g = 0; g < 3; ++g)
        for (int k = 0; k < 15; ++k) {
            // The tolerance is relative for large scores and absolute below 1: -421.06 may be off
            // by about 0.042, while 0.32 may be off by 0.0001. A fixed small tolerance would be
            // too strict for the far groups.
            const double want = kIrisScores[g][k];
            EXPECT_NEAR(out.result.scores(g, k), want, 1e-4 * std::max(1.0, std::fabs(want)))
                << g << "," << k;
        }
    // The cells of the objects to classify now hold "0".
    for (const int i : test)
        EXPECT_EQ(data.cell(5, i), "0");
    // The report lists each of the 15 objects under each of the 3 groups, 45 lines in all: Yes in
    // the group it is assigned to and No in the other two.
    const QStringList report = readTextLines(input.resultsPath + kReportFile).lines;
    EXPECT_EQ(report.count("Results of Discriminantion"), 1);
    EXPECT_EQ(report.filter(QRegularExpression("Yes$")).size(), 15);
    EXPECT_EQ(report.filter(QRegularExpression("No$")).size(), 30);
}

// A to C form class 1 and D to F class 2; G with an empty class cell and H with "0" are to be
// classified. The cases run from checks on the columns through checks on the cells to errors met
// while calculating, and the first error in that order is the one reported.
TEST(DiscriminantTest, MessagesInTheirOrderAndNothingChangedBeforeTheChecks) {
    const QStringList columns{"x1", "x2", "c"};
    const std::vector<QStringList> rows{{"1", "2", "1"}, {"2", "3", "1"}, {"3", "1", "1"}, {"5", "4", "2"},
                                        {"6", "7", "2"}, {"8", "5", "2"}, {"2", "2", ""},  {"4", "3", "0"}};
    const QStringList names{"A", "B", "C", "D", "E", "F", "G", "H"};
    // Putting H alone in class 3 makes a class of one member. Putting G and H in class 4 leaves
    // class 3 without members, since classes are numbered without gaps, and that gets the same
    // message.
    const struct {
        const char* name;
        QString roles;
        std::function<void(TextTable&)> change;
        QString message;
        // Whether the run got as far as filling the empty class cells with "0". It is true for
        // errors found after all cells have passed their checks.
        bool cellsSet;
    } cases[] = {
        {"an ordinal column before the class check", "xo-", {}, classErrorText(OnlyMetricData), false},
        {"binary", "bxc", {}, classErrorText(OnlyMetricData), false},
        {"pattern", "xpc", {}, classErrorText(OnlyMetricData), false},
        {"weighted pattern", "wxc", {}, classErrorText(OnlyMetricData), false},
        {"no class column", "xx-", {}, classErrorText(NoClassColumn), false},
        {"a class cell that is no whole number", "xxc", [](TextTable& t) { t.setCell(3, 2, "1.5"); },
         "'1.5' is not a valid integer value", false},
        {"a negative class", "xxc", [](TextTable& t) { t.setCell(3, 2, "-1"); },
         "'-1' is not a valid integer value", false},
        {"a metric cell that is no number", "xxc", [](TextTable& t) { t.setCell(2, 4, "abc"); },
         "'abc' is not a valid floating point value", false},
        {"a class of one member", "xxc", [](TextTable& t) { t.setCell(3, 8, "3"); },
         classErrorText(OneObjectInClass), true},
        {"a missing class number", "xxc", [](TextTable& t) { t.setCell(3, 7, "4"), t.setCell(3, 8, "4"); },
         classErrorText(OneObjectInClass), true},
        // Class 1 on a line: singular, found before class 3 is short.
        {"a singular class first", "xxc",
         [](TextTable& t) {
             // x2 = 2 x1 for the three members of class 1, so its covariance matrix is singular.
             // Class 3 has one member as well, and the expected message shows that the classes are
             // taken in order.
             for (int i = 1; i <= 3; ++i)
                 t.setCell(1, i, QString::number(i)), t.setCell(2, i, QString::number(2 * i));
             t.setCell(3, 8, "3");
         },
         classErrorText(InversionFailed), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedUiServices ui;
        TempRoot root;
        TextTable data = table(columns, rows, names);
        if (c.change) c.change(data);
        // Copied after the change made by the case, so the comparison below sees only what
        // runDiscriminant itself has altered.
        const TextTable before = data;
        DiscriminantInput input;
        input.resultsPath = root.mkdir("Results") + "/";
        const DiscriminantOutcome out = runDiscriminant(data, columnRoles(drive(c.roles), 3), input);
        EXPECT_EQ(out.error.text, c.message);
        EXPECT_EQ(out.classCellsSet, c.cellsSet);
        // When a check fails, the matrix must be the same cell by cell; after it, the class cells
        // may differ from the copy.
        if (!c.cellsSet) {
            EXPECT_TRUE(data == before);
        }
        // Holds for the late errors too: no report is begun before all groups have been
        // calculated.
        EXPECT_FALSE(QFile::exists(input.resultsPath + kReportFile));
    }
}

TEST(DiscriminantTest, OneMetricColumnAndTheGoldenReport) {
    ScriptedUiServices ui;
    TempRoot root;
    // Class 1: 1, 3 (mean 2, variance 2); class 2: 6, 8, 10 (mean 8, variance 4).
    TextTable data = table({"x", "c", "skip"},
                           {{"1", "1", "a"},
                            {"3", "1", "b"},
                            {"6", "2", "c"},
                            {"8", "2", "d"},
                            {"10", "2", "e"},
                            {"4", "", "f"},
                            {"7", "0", "g"}},
                           {"One", "Two", "Three", "Four", "Five", "Six", "Seven"});
    // The numbers are small enough to work out by hand, and the third column is unused, so it may
    // hold letters.
    DiscriminantInput input;
    input.resultsPath = root.mkdir("Results") + "/";
    input.sourceFile = "C:\\Vexa\\Data\\Class\\Seven.dat";
    input.driveFile = "C:\\Vexa\\Data\\Class\\RidVec\\Seven.riv";
    input.now = ui.clock;
    const DiscriminantOutcome out = runDiscriminant(data, columnRoles(drive("xc-"), 3), input);
    ASSERT_FALSE(out.error.isError()) << out.error.text.toStdString();
    // With one metric column the covariance matrix is a single variance. The divisor is n - 1:
    // class 1 gives (1 + 1) / 1 = 2 and class 2 gives (4 + 0 + 4) / 2 = 4.
    EXPECT_EQ(out.result.determinants, std::vector<double>({2.0, 4.0}));
    // V = -ln(var)/2 - (x - mean)^2 / var / 2 + ln(n_g / 5), by hand.
    const double v[2][2] = {
        {-std::log(2.0) / 2 - 1 + std::log(0.4), -std::log(2.0) / 2 - 6.25 + std::log(0.4)},
        {-std::log(4.0) / 2 - 2 + std::log(0.6), -std::log(4.0) / 2 - 0.125 + std::log(0.6)}};
    for (int g = 0; g < 2; ++g)
        for (int k = 0; k < 2; ++k)
            EXPECT_NEAR(out.result.scores(g, k), v[g][k], 1e-13);
    // Six, at 4, scores about -2.26 in class 1 and -3.20 in class 2. Seven, at 7, scores about
    // -7.51 and -1.33. The higher score wins.
    EXPECT_EQ(out.result.assigned, std::vector<int>({1, 2}));
    // The runs below write over this report, so it has to be compared before them.
    tabulo::testing::expectMatchesGolden(input.resultsPath + kReportFile,
                                         TempRoot::sourceDir() +
                                             "/classification/tests/golden/discriminant/TempResult.txt",
                                         tabulo::testing::withClockPlaceholders);
    // No class at all: no group; nothing to classify: the group heads only.
    for (const QString& cls : {QString("0"), QString("1")}) {
        // With "0" all three objects wait to be classified, but there is no class to put them in;
        // with "1" there is one class and nobody to classify. Neither may end in an error, and
        // neither gives a line with Yes or No.
        TextTable t = table({"x", "c"}, {{"1", cls}, {"2", cls}, {"4", cls}}, {"A", "B", "C"});
        const DiscriminantOutcome o = runDiscriminant(t, columnRoles(drive("xc"), 2), input);
        ASSERT_FALSE(o.error.isError());
        const QStringList report = readTextLines(input.resultsPath + kReportFile).lines;
        EXPECT_EQ(report.filter("Group ").size(), cls == "0" ? 0 : 1);
        EXPECT_EQ(report.filter(QRegularExpression("(Yes|No)$")).size(), 0);
    }
}

// The user's names and paths reach the files of a clustering, the
// similarity file and the report of a discrimination whole, as the class
// matrix's reader (ReadMatrixFile), the results viewer (readTextLines) and
// Open Similarity (readSimilarityFile) read them; names that Windows-1250
// carries leave the files as they were. The dashes of the table of
// classification read as dashes in either encoding.
TEST(ClassFilesTest, NamesWindows1250CannotCarryReachEveryFileWhole) {
    for (const tabulo::testing::KeptTextCase& c : tabulo::testing::keptTextCases()) {
        SCOPED_TRACE(c.what);
        ScriptedUiServices ui;
        TempRoot root;
        TextTable data = twelve();
        // Object 6 takes the text of the case as its name, padded to 20 characters like the names
        // of table().
        data.setCell(0, 6, c.text.leftJustified(20));
        const QString source = "C:\\Vexa\\Data\\" + c.text + "\\Twelve.dat";
        const QString riv = "C:\\Vexa\\Data\\" + c.text + "\\RidVec\\Twelve.riv";
        MeasureChoices choices;
        choices.transformation = Standardization;
        choices.metricMeasure = Euclidean;
        choices.ordinalMeasure = Euclidean;
        choices.nominalMeasure = SokalMichener;
        choices.weightTexts = {"1.000", "1.000", "1.000"};
        DissimilarityStore d;
        // The last column, the group number, is left out by its "-", so the run has the three
        // ordinary types and no class column.
        const CalculationOutcome calc =
            calculateDissimilarity(data, columnRoles(drive("xxobb-"), 6), choices, source, riv, d);
        ClusterReportInput input;
        input.resultsPath = root.mkdir("Results") + "/";
        input.settings = calc.settings;
        input.method = 2;
        input.now = ui.clock;
        ASSERT_FALSE(runClustering(d, objectNames(data), input).error.isError());

        // The class matrix is checked first, and the report right after it, because the
        // discriminant run further down replaces the report in the same folder.
        EXPECT_TRUE(tabulo::testing::matrixFileTexts(input.resultsPath + kClassMatrixFile).contains(c.text));
        const QStringList report = readTextLines(input.resultsPath + kReportFile).lines;
        EXPECT_TRUE(report.contains("Source matrix:" + source));
        EXPECT_TRUE(report.contains("Drive vector :" + riv));
        // The name must start its line and be followed by blanks, which picks out the label lines
        // of the table; it stands on two pages.
        EXPECT_EQ(report.filter(QRegularExpression("^" + QRegularExpression::escape(c.text) + " +  ")).size(),
                  2)
            << "a label line of each page of the table";
        EXPECT_FALSE(report.filter(QString(QChar(0x2014))).isEmpty()) << "the dashes of the table";
        for (const QString& f : {kClassMatrixFile, kReportFile})
            tabulo::testing::expectEncodingFor(root.readBytes("Results/" + f), c, f);

        // The exponent's field as typed (blanks go when it is read).
        const QString sim = root.path("Twelve.sim");
        SimilarityFileSettings settings = similarityFileSettings(calc.settings);
        // The exponent is a free text field of the file, so it can carry the case's text like a
        // name or a path, although no number would look like this.
        settings.exponentText = c.text;
        ASSERT_EQ(writeSimilarityFile(sim, settings, objectNames(data), d), QString());
        const SimilarityFileRead read = readSimilarityFile(sim);
        ASSERT_TRUE(read.ok());
        EXPECT_EQ(read.settings.sourceFile, source);
        EXPECT_EQ(read.settings.driveFile, riv);
        // The writer cuts the text to ten columns and the reader drops blanks, so the expected
        // text goes through the same two steps.
        EXPECT_EQ(read.settings.exponentText, cutToWidth(c.text, 10).remove(' ')) << "a field of 10";
        tabulo::testing::expectEncodingFor(root.readBytes("Twelve.sim"), c, "Twelve.sim");

        // Objects without a class are classified, by name.
        TextTable seven = table({"x", "c"}, {{"1", "1"}, {"3", "1"}, {"6", "2"}, {"8", "2"}, {"4", ""}},
                                {"One", "Two", "Three", "Four", c.text});
        DiscriminantInput discriminant;
        // The same folder again, so kReportFile now holds the discriminant report and the lines
        // read below are no longer those of the clustering.
        discriminant.resultsPath = input.resultsPath;
        discriminant.sourceFile = source;
        discriminant.driveFile = riv;
        discriminant.now = ui.clock;
        ASSERT_FALSE(runDiscriminant(seven, columnRoles(drive("xc"), 2), discriminant).error.isError());
        const QStringList classified = readTextLines(input.resultsPath + kReportFile).lines;
        EXPECT_TRUE(classified.contains("Source matrix:" + source));
        // The unclassified object is the fifth and is listed once under each of the two groups.
        EXPECT_EQ(classified.filter("    5    " + c.text).size(), 2) << "the object in each group";
        tabulo::testing::expectEncodingFor(root.readBytes("Results/" + kReportFile), c, kReportFile);
    }
}

} // namespace
