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
#include "classification/core/numerics/Dissimilarity.h"
#include "shared/core/MatrixFile.h"
#include "shared/core/TextFile.h"
#include "shared/testing/GoldenFile.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tabulo;
using namespace tabulo::classification;
using tabulo::testing::ScriptedUiServices;
using tabulo::testing::TempRoot;

namespace {

// ------------------------------------------------------------------ inversion

TEST(InvertMatrixDetTest, PivotsThresholdAndSixDigits) {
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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Eigen::MatrixXd a = c.a;
        const InversionResult r = invertMatrixDet(a, &sixDigitValue);
        EXPECT_EQ(r.failed, c.failed);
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
    TextTable t(int(columns.size()) + 1, int(rows.size()) + 1);
    t.setCell(0, 0, kValidDataMarker);
    for (int j = 0; j < columns.size(); ++j)
        t.setCell(j + 1, 0, columns[j].leftJustified(20));
    for (int i = 0; i < int(rows.size()); ++i) {
        t.setCell(0, i + 1, names[i].leftJustified(20));
        for (int j = 0; j < rows[size_t(i)].size(); ++j)
            t.setCell(j + 1, i + 1, rows[size_t(i)][j]);
    }
    return t;
}

TextTable drive(const QString& roles) {
    TextTable t(2, int(roles.size()) + 1);
    t.setCell(0, 0, kValidDataMarker);
    for (int j = 0; j < roles.size(); ++j)
        t.setCell(1, j + 1, QString(roles[j]));
    return t;
}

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
        TextTable rows = data;
        if (QString(c.name) == "zero deviation") {
            rows.setCell(1, 1, "5");
            rows.setCell(1, 2, "5");
            rows.setCell(1, 3, "5");
        }
        choices.weightTexts = c.weights;
        choices.transformation = c.transformation;
        const CalculationOutcome out =
            calculateDissimilarity(rows, columnRoles(drive(c.roles), 4), choices, "s.dat", "s.riv", d);
        EXPECT_EQ(out.error.text, c.message);
        EXPECT_EQ(d.at(1, 2), 42.0);
    }
}

TEST(CalculationTest, KeepsTheSettingsAndReplacesTheMatrix) {
    const TextTable data =
        table({"x1", "x2", "b1"}, {{"1", "2", "1"}, {"2", "4", "0"}, {"4", "1", "1"}}, {"A", "B", "C"});
    MeasureChoices choices;
    choices.transformation = SubtractMean;
    choices.metricMeasure = Hamming;
    choices.nominalMeasure = RusselRao;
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
    EXPECT_EQ(d.at(3, 1), 0.0);
    EXPECT_EQ(d.at(1, 1), -2.0);
    // A singular covariance: the message of the module, the matrix kept.
    choices.metricMeasure = Mahalanobis;
    const TextTable flat =
        table({"x1", "x2", "b1"}, {{"1", "2", "1"}, {"2", "4", "0"}, {"3", "6", "1"}}, {"A", "B", "C"});
    const CalculationOutcome failed =
        calculateDissimilarity(flat, columnRoles(drive("xxb"), 3), choices, "s.dat", "s.riv", d);
    EXPECT_EQ(failed.error.code, InversionFailed);
    EXPECT_EQ(failed.error.text, "Error at inversion for Mahalanobis distance");
    EXPECT_EQ(d.at(1, 2), 1.5);
}

TEST(ClassInputsTest, RolesTypesAndChecks) {
    const TextTable data =
        table({"a", "b", "c", "d", "e"}, {{"1", "", "1", "2", "0"}, {"", "3", "0", "", "1"}}, {"A", "B"});
    // A drive vector shorter than the matrix: the columns beyond it are unused.
    const ColumnRoles roles = columnRoles(drive("ocbc"), 5);
    EXPECT_EQ(roles.roles, (std::vector<QChar>{'o', 'c', 'b', 'c', '-'}));
    EXPECT_EQ(roles.classColumn, 4);
    EXPECT_TRUE(roles.hasOrdinal && roles.hasNominal && !roles.hasMetric);
    EXPECT_EQ(roles.typeCount(), 2);
    // Empty "o" and "c" cells do not make the matrix incomplete.
    EXPECT_TRUE(metricCellsComplete(data, roles));
    EXPECT_TRUE(nominalCellsValid(data, roles));
    EXPECT_FALSE(metricCellsComplete(data, columnRoles(drive("xy"), 5)));
    for (const char* bad : {"2", "", "1.0", " 1"}) {
        TextTable t = data;
        t.setCell(3, 2, bad);
        EXPECT_FALSE(nominalCellsValid(t, roles)) << bad;
    }
}

// ------------------------------------------------------------- clustering

TEST(ClusterRunTest, StopsOnFewObjectsAndOnCellsThatAreNoNumbers) {
    DissimilarityStore d;
    d.unset(1);
    EXPECT_EQ(analyseClusters(d, 0, {"A"}).error.text, "At least two objects are needed for clustering");
    d.unset(3);
    EXPECT_EQ(analyseClusters(d, 1, {"A", "B", "C"}).error.text, "'' is not a valid floating point value");
    ASSERT_TRUE(d.allocate(3));
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j)
            d.set(i, j, i == j ? std::nan("") : 1.0);
    // The diagonal is not read.
    EXPECT_FALSE(analyseClusters(d, 2, {"A", "B", "C"}).error.isError());
    d.set(2, 3, std::numeric_limits<double>::infinity());
    d.set(3, 2, std::nan(""));
    EXPECT_EQ(analyseClusters(d, 3, {"A", "B", "C"}).error.text, "'INF' is not a valid floating point value");
}

struct Cut {
    int k;
    std::vector<int> labels;
};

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

TEST(ClusterRunTest, USArrestsPartitionsEqualHclust) {
    TextTable data, lines;
    ASSERT_TRUE(
        ReadMatrixFile(TempRoot::sourceDir() + "/classification/tests/data/USArrests.dat", data, lines).ok);
    MeasureChoices choices;
    choices.transformation = Standardization;
    choices.metricMeasure = Euclidean;
    choices.weightTexts = {"1.000", "", ""};
    DissimilarityStore d;
    ASSERT_FALSE(calculateDissimilarity(data, columnRoles(drive("xxxx"), 4), choices, "u.dat", "u.riv", d)
                     .error.isError());
    const std::pair<int, const std::vector<Cut>*> methods[] = {
        {0, &kSingle}, {1, &kComplete}, {2, &kAverage}};
    for (const auto& [method, cuts] : methods) {
        const ClusterAnalysisOutcome out = analyseClusters(d, method, objectNames(data));
        ASSERT_FALSE(out.error.isError());
        const ClassificationTable& t = out.analysis.table;
        for (const Cut& cut : *cuts) {
            SCOPED_TRACE(::testing::Message() << "method " << method << " k " << cut.k);
            // The labels per state (not per position), numbered by first appearance.
            const std::vector<int> byPosition = t.column(cut.k);
            std::vector<int> byState(50);
            for (int p = 1; p <= 50; ++p)
                byState[size_t(t.objectAt(p) - 1)] = byPosition[size_t(p - 1)];
            std::vector<int> number(51, 0);
            int next = 0;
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

TEST(ClusterRunTest, GoldenFilesOfTwelveObjects) {
    ScriptedUiServices ui;
    TempRoot root;
    const TextTable data = twelve();
    MeasureChoices choices;
    choices.transformation = Standardization;
    choices.metricMeasure = Euclidean;
    choices.ordinalMeasure = Minkowski;
    choices.nominalMeasure = Hamann;
    choices.minkowskiExponent = 3;
    choices.exponentText = "3";
    choices.weightTexts = {"1.000", "0.5", "2"};
    DissimilarityStore d;
    const CalculationOutcome calc = calculateDissimilarity(data, columnRoles(drive("xxobbc"), 6), choices,
                                                           "C:\\Vexa\\Data\\Class\\Twelve.dat",
                                                           "C:\\Vexa\\Data\\Class\\RidVec\\Twelve.riv", d);
    ClusterReportInput input;
    input.resultsPath = root.mkdir("Results") + "/";
    input.settings = calc.settings;
    input.method = 2;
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
    ASSERT_FALSE(runClustering(d, objectNames(data), input).error.isError());
    EXPECT_EQ(d.at(1, 1), 0.0);
    for (int c = 3; c <= 12; ++c)
        EXPECT_GE(d.at(c, c), d.at(c - 1, c - 1)) << c;
}

// The ratio columns: a level whose ExtVar% is 0 shows no ratio; the report
// keeps the ratio before it for the next Delta, the plot takes 0.
TEST(ClusterRunTest, RatioAfterALevelWithoutOne) {
    ScriptedUiServices ui;
    TempRoot root;
    ClusterAnalysis a;
    a.table = ClassificationTable({0, 1, 2, 3}, {0, 2, 3, 4}, {"A", "B", "C", "D"});
    a.intPercent = {0, 10, 50, 80, 100};
    a.extPercent = {0, 100, 0, 40, 0};
    ClusterReportInput input;
    input.resultsPath = root.mkdir("Results") + "/";
    input.now = ui.clock;
    ASSERT_EQ(writeClusterResults(input, a), QString());
    const QStringList report = readTextLines(input.resultsPath + kReportFile).lines;
    const qsizetype head =
        report.indexOf("    j   Number of clusters     IntVar      ExtVar  IntVar/ExtVar    Delta");
    ASSERT_GE(head, 0);
    EXPECT_EQ(report[head + 1], "    1          4               10.000     100.000    1.000E-01");
    EXPECT_EQ(report[head + 2], "    2          3               50.000       0.000");
    EXPECT_EQ(report[head + 3],
              "    3          2               80.000      40.000    2.000E+00    1.900E+00");
    EXPECT_EQ(report[head + 4], "    4          1              100.000       0.000");
    const QStringList plot = readTextLines(input.resultsPath + kQualityPlotFile).lines;
    // Columns of 1 + 4 lines after the 3 head lines: IntVar/ExtVar is the fifth.
    const QStringList ratio = plot.mid(3 + 4 * 5, 5);
    EXPECT_EQ(ratio, (QStringList{"IntVar/ExtVar       ", "          #", "          #", " 2.000E+00#",
                                  "          #"}));
    const QStringList delta = plot.mid(3 + 5 * 5 + 1, 4);
    EXPECT_EQ(delta, (QStringList{"          #", "          #", " 2.000E+00#", "          #"}));
}

} // namespace
