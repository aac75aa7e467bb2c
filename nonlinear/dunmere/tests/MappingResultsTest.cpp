// The results of a mapping fit: the report and both plot files against their
// goldens, the residual marks at the residual standard deviation, the line
// blocks of the residual plot, and the centred map.

#include "nonlinear/dunmere/core/MappingResults.h"
#include "nonlinear/dunmere/core/MappingGenerator.h"
#include "nonlinear/dunmere/core/numerics/MappingModel.h"
#include "nonlinear/dunmere/tests/MapFixtures.h"
#include "shared/core/NumberParse.h"
#include "shared/core/TextFile.h"
#include "shared/core/TextHelpers.h"
#include "shared/testing/GoldenFile.h"
#include "shared/testing/KeptText.h"
#include "shared/testing/TempRoot.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace tabulo;
using namespace tabulo::nonlinear;
using tabulo::testing::TempRoot;

namespace {

// Six objects under the Hamming distance, placed at whole coordinates, so
// that the model values and the residuals are exact: 15 pairs, 10
// parameters, df = 5. The residuals 2, 3, 1 x 7 and 0 x 6 give RSS = 20 and
// the residual standard deviation 2 exactly.
class MappingResultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The results folder is made before writeMappingResults is called below, and the three
        // files are expected in it.
        root.mkdir(QStringLiteral("Results"));
        state.data = fixtures::dataGrid({{1, 2, 3, 4, 5, 6}}, 6);
        state.roles = fixtures::roleGrid("x");
        state.transformation = 3;
        state.measure = MapHamming;
        p.resize(10);
        // The first five numbers are the x of objects 2 to 6, the last five their y; object 1 is
        // at (0, 0). Pair (1,2) is thus 3 + 9 = 12 apart.
        p << 3, -1, 4, 1, -5, 9, 2, -6, 5, 3;
        const Eigen::VectorXd f = mappedDistances(p, 6, MapHamming, 2).f;
        const double residuals[15] = {2, 3, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0};
        // Row 0 is kept for headings, so 15 pairs need 16 rows. Each observed value is the model
        // value plus its residual; the first is 12 + 2 = 14.
        state.modelData.resize(2, 16);
        state.modelRoles.resize(2, 2);
        state.modelRoles.setCell(1, 1, QStringLiteral("Y"));
        for (int r = 1; r <= 15; ++r)
            state.modelData.setCell(1, r, FloatToStr(f(r - 1) + residuals[r - 1]));
        // The cases are read before the two long values are set below. Read afterwards, cases.y
        // would hold 12345.678901234 for pair 14 and the residuals would no longer be the whole
        // numbers listed above.
        cases = readCaseData(state.modelData, state.modelRoles, {}, 18);
        ASSERT_EQ(cases.rad, 15);
        // Observed values too long for their 10 characters keep their magnitude in the plot.
        state.modelData.setCell(1, 14, QStringLiteral("12345.678901234"));
        state.modelData.setCell(1, 15, QStringLiteral("0.0000123456789"));
        // The outcome is filled in by hand, so no optimiser runs. The sum 20 is 2*2 + 3*3 + 7*1,
        // which must agree with the residuals above.
        fit.p = p;
        fit.s = 20;
        fit.f = f;
        // This is a pointer to the fixture's own member, not a copy, so the cases have to live as
        // long as the fit is used.
        fit.cases = &cases;
        fit.parameters = 10;
        const MappingSource source = generateMappingModel(6, MapHamming, QStringLiteral("2"));
        ASSERT_TRUE(writeTextLines(root.path(QStringLiteral("RegFce.txt")), source.lines));
        // The time is fixed because the output is compared with stored goldens. The source path is
        // mere text for the report, and no file has to exist there.
        paths = {root.path(QStringLiteral("Results/")), root.path(QStringLiteral("RegFce.txt")),
                 QStringLiteral("C:/Data/Class/Six.dat"), QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))};
        ASSERT_EQ(writeMappingResults(state, fit, paths).files,
                  QStringList({"TempResult.txt", "NoLinMapOpt.plt", "NoLinMap.plt"}));
    }
    QStringList lines(const char* name) const {
        return readTextLines(root.path(QStringLiteral("Results/")) + QString::fromLatin1(name)).lines;
    }

    TempRoot root;
    MapState state;
    Eigen::VectorXd p;
    CaseData cases;
    FitOutcome fit;
    MappingResultPaths paths;
};

// SetUp has already written the files, so this test does nothing but compare them.
TEST_F(MappingResultsTest, FilesMatchTheirGoldens) {
    const QString golden = TempRoot::sourceDir() + QStringLiteral("/nonlinear/dunmere/tests/golden/six/");
    for (const char* name : {"TempResult.txt", "NoLinMapOpt.plt", "NoLinMap.plt"}) {
        SCOPED_TRACE(name);
        tabulo::testing::expectMatchesGolden(root.path(QStringLiteral("Results/")) +
                                                 QString::fromLatin1(name),
                                             golden + QString::fromLatin1(name));
    }
}

// The objects' names and the source's path reach the report and both plot
// files whole, as the results viewer (readTextLines) and the plot window
// (ReadMatrixFile) read them; names that Windows-1250 carries leave the
// files as they were.
TEST_F(MappingResultsTest, NamesWindows1250CannotCarryReachEveryFileWhole) {
    for (const tabulo::testing::KeptTextCase& c : tabulo::testing::keptTextCases()) {
        SCOPED_TRACE(c.what);
        // Cell (0, 2) is the name of object 2. Each pass writes the three files again over those
        // of the pass before.
        state.data.setCell(0, 2, c.text);
        paths.sourcePath = QStringLiteral("/data/") + c.text + QStringLiteral("/Six.dat");
        ASSERT_EQ(writeMappingResults(state, fit, paths).files.size(), 3);
        const QStringList report = lines("TempResult.txt");
        EXPECT_TRUE(report.contains(QStringLiteral("Source file:") + paths.sourcePath));
        // The name is escaped so that its characters do not act as a pattern. Anchored at the line
        // start and followed by three blanks and a blank or minus, it can match the coordinate
        // line but not other mentions of the name.
        EXPECT_EQ(report
                      .filter(QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(c.text) +
                                                 QStringLiteral("   [ -]")))
                      .size(),
                  1)
            << "the object's coordinates";
        EXPECT_TRUE(tabulo::testing::matrixFileTexts(paths.resultsFolder + QStringLiteral("NoLinMap.plt"))
                        .contains(c.text));
        for (const char* name : {"TempResult.txt", "NoLinMapOpt.plt", "NoLinMap.plt"}) {
            EXPECT_TRUE(lines(name).join(QLatin1Char('\n')).contains(c.text)) << name;
            tabulo::testing::expectEncodingFor(
                root.readBytes(QStringLiteral("Results/") + QString::fromLatin1(name)), c,
                QString::fromLatin1(name));
        }
    }
}

TEST_F(MappingResultsTest, AResidualAboveTheStandardDeviationIsMarked) {
    const QStringList report = lines("TempResult.txt");
    const qsizetype head =
        report.indexOf(QStringLiteral("   k      l    SimExp(k,l) SimPred(k,l)    Delta(k,l)"));
    ASSERT_GT(head, 0);
    // The table starts two lines below its heading and has one row per pair, so rows[k - 1] is
    // pair k.
    const QStringList rows = report.mid(head + 2, 15);
    EXPECT_TRUE(rows[0].endsWith(QStringLiteral(" 2.0000E+00")))
        << rows[0].toStdString(); // equal to s: no mark
    // The mark needs a residual above the standard deviation: 3 > 2 gets the "s", while the 2 of
    // the row before equals it and gets none.
    EXPECT_TRUE(rows[1].endsWith(QStringLiteral(" 3.0000E+00s"))) << rows[1].toStdString();
    EXPECT_TRUE(rows[2].endsWith(QStringLiteral(" 1.0000E+00")));
    EXPECT_TRUE(rows[14].startsWith(QStringLiteral("   5      6    ")));
    EXPECT_TRUE(report.contains(QStringLiteral(" Residal sum of squares      = 2.0000E+01   df = 5")));
    // sqrt(20 / 5) = 2, with df = 15 pairs - 10 parameters.
    EXPECT_TRUE(report.contains(QStringLiteral(" Residual standard deviation = 2.0000E+00")));
    EXPECT_TRUE(report.contains(QStringLiteral("Measure of distance: Hamminig distance")));
    EXPECT_TRUE(report.contains(QStringLiteral("Preprocessing of data: Subtracting of Mean")));
}

TEST_F(MappingResultsTest, ResidualPlotBlocksAndLongObservedValues) {
    const QStringList plot = lines("NoLinMapOpt.plt");
    ASSERT_GE(plot.size(), 3);
    EXPECT_EQ(plot[1], QStringLiteral("3"));
    EXPECT_EQ(plot[2], QStringLiteral("15"));
    EXPECT_EQ(plot[3], QStringLiteral("SimExp(k,l)         "));
    // Values cut to their 10 characters would read back as other numbers.
    EXPECT_NEAR(parseNumber(RemoveBlanks(plot[3 + 14].left(10))).value_or(0), 12345.678901234, 1e-3);
    EXPECT_NEAR(parseNumber(RemoveBlanks(plot[3 + 15].left(10))).value_or(0), 0.0000123456789, 1e-9);
    EXPECT_EQ(plot[3 + 16 * 2], QStringLiteral("Delta(k,l)          0.0"));
    EXPECT_EQ(plot[3 + 16 * 3], QStringLiteral("    1_    2         #"));
    const qsizetype line = plot.indexOf(QStringLiteral("LINE"));
    ASSERT_GT(line, 0);
    std::vector<int> counts;
    // A block opens with its number of lines in the first 10 characters, so stepping on by count +
    // 1 lands on the next block's count.
    for (qsizetype at = line + 1; at < plot.size();) {
        const int count = plot[at].left(10).trimmed().toInt();
        counts.push_back(count);
        at += count + 1;
    }
    EXPECT_EQ(counts, (std::vector<int>{6, 6, 3 * 15 + 6, 3 * 15 + 6, 9, 9}));
    // The last level is minus the residual standard deviation of this fit, which is 2.
    EXPECT_EQ(plot.back(), QStringLiteral("-2.000E+00#"));
}

TEST_F(MappingResultsTest, TheMapIsCentredAndTakesTheTransformedGrid) {
    const QStringList map = lines("NoLinMap.plt");
    // Three leading lines, two columns of a heading and six values, and six labels make 23 lines.
    ASSERT_EQ(map.size(), 3 + 2 * 7 + 6);
    EXPECT_EQ(map[1], QStringLiteral("2"));
    EXPECT_EQ(map[2], QStringLiteral("6"));
    double sx = 0, sy = 0;
    for (int i = 1; i <= 6; ++i) {
        sx += parseNumber(RemoveBlanks(map[3 + i].left(10))).value_or(NAN);
        sy += parseNumber(RemoveBlanks(map[10 + i].left(10))).value_or(NAN);
        EXPECT_EQ(state.transformed.cell(0, i), QStringLiteral("O%1").arg(i));
    }
    // The tolerance is wide because the values are read back from fields of 10 characters, which
    // rounds them.
    EXPECT_NEAR(sx, 0, 1e-3);
    EXPECT_NEAR(sy, 0, 1e-3);
    EXPECT_EQ(map.last(), QStringLiteral("                  O6#"));
    // Object 1 at (0, 0) before centring: (-mean x, -mean y) = (-4/6, -1/6... ) as the grid keeps it.
    EXPECT_EQ(state.transformed.cell(1, 1), FormatNumber10(-(3 - 1 + 4 + 1 - 5) / 6.0));
    // The five y values sum to 13 and object 1 adds 0, so the mean over six objects is 13/6 and
    // object 1 moves to about -2.1667. The x values sum to 2 and move it to -1/3.
    EXPECT_EQ(state.transformed.cell(2, 1), FormatNumber10(-(9 + 2 - 6 + 5 + 3) / 6.0));
}

} // namespace
