// The run of the regression window on a small fixture (replicated settings of
// x1 and x2, a missing y, a noise column x3, a weight column w and a constant
// column c): golden reports and plot files with the scripted clock, and the
// checks before a run. The numbers themselves are checked against R and NIST
// in tests/numerics.
#include "regression/core/MulregRun.h"
#include "shared/core/MatrixFile.h"
#include "shared/core/TextFile.h"
#include "shared/testing/GoldenFile.h"
#include "shared/testing/KeptText.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace tabulo;
using namespace tabulo::regression;
using tabulo::testing::TempRoot;

namespace {

QString fixturePath(const QString& name) {
    return TempRoot::sourceDir() + QStringLiteral("/regression/tests/data/") + name;
}

class MulregRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        TextTable lines;
        ASSERT_TRUE(ReadMatrixFile(fixturePath(QStringLiteral("Replicates.dat")), xymat, lines).ok);
        request.resultsPath = root.mkdir(QStringLiteral("Data/Results")) + QLatin1Char('/');
        request.sourceFile = fixturePath(QStringLiteral("Replicates.dat"));
    }

    // Columns: 1 y, 2 x1, 3 x2, 4 x3, 5 w, 6 c.
    MulregRunOutcome run(const QString& picks) {
        std::vector<ColumnRole> roles(6, ColumnRole::None);
        for (int j = 0; j < picks.size(); ++j) {
            const QChar c = picks.at(j);
            roles[size_t(j)] = c == 'y'   ? ColumnRole::Y
                               : c == 'w' ? ColumnRole::W
                               : c == 'x' ? ColumnRole::X
                                          : ColumnRole::None;
        }
        return runMulreg(xymat, roles, request);
    }

    QString results(const QString& file) const { return request.resultsPath + file; }

    void compare(const QString& goldenCase, const QString& file) {
        const QString source = TempRoot::sourceDir();
        tabulo::testing::expectMatchesGolden(
            results(file),
            source + QStringLiteral("/regression/tests/golden/") + goldenCase + QLatin1Char('/') + file,
            [source](const QString& line) {
                return tabulo::testing::withClockPlaceholders(line).replace(source,
                                                                            QStringLiteral("{SOURCE}"));
            });
    }

    QStringList texts(const MulregRunOutcome& out) const {
        QStringList t;
        for (const RunMessage& m : out.messages)
            t << m.text;
        return t;
    }

    tabulo::testing::ScriptedUiServices ui;
    TempRoot root;
    TextTable xymat;
    MulregRunRequest request;
};

TEST_F(MulregRunTest, GoldenRuns) {
    const struct {
        const char* name;
        const char* picks;
        RegressionMode mode;
        bool options;
        int passes, finalRegressors, err;
    } cases[] = {
        // x3 goes in the first pass; x1 and x2 stay.
        {"two-passes", "yxxx--", RegressionMode::Ordinary, true, 2, 2, 0},
        {"unticked", "yxxx--", RegressionMode::Ordinary, false, 1, 3, 0},
        {"one-regressor", "yx----", RegressionMode::Ordinary, true, 1, 1, 0},
        {"weighted", "yxxxw-", RegressionMode::Weighted, true, 2, 2, 0},
        // The deviations of the self-consistent fit grow with its extreme
        // weights: x2, then x3 go.
        {"self-consistent", "yxxx--", RegressionMode::SelfConsistent, true, 3, 1, 0},
        // The noise column alone is eliminated: no model, the plot file keeps y only.
        {"no-regressor-left", "y--x--", RegressionMode::Ordinary, true, 1, 0, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        request.mode = c.mode;
        request.diagnostics = request.residuals = request.tTest = c.options;
        const MulregRunOutcome out = run(QString::fromLatin1(c.picks));
        EXPECT_TRUE(texts(out).isEmpty()) << texts(out).join('|').toStdString();
        EXPECT_TRUE(out.started);
        EXPECT_TRUE(out.plotWritten);
        EXPECT_EQ(out.passes, c.passes);
        EXPECT_EQ(out.finalRegressors, c.finalRegressors);
        EXPECT_EQ(out.err, c.err);
        compare(QString::fromLatin1(c.name), kReportFile);
        compare(QString::fromLatin1(c.name), kPlotFile);
    }
}

// The user's names and the source's path reach the report and the plot
// file whole, as the results viewer (readTextLines) and the plot window
// (ReadMatrixFile) read them; names that Windows-1250 carries leave the files
// as they were.
TEST_F(MulregRunTest, NamesWindows1250CannotCarryReachTheReportAndThePlotWhole) {
    const TextTable replicates = xymat;
    for (const tabulo::testing::KeptTextCase& c : tabulo::testing::keptTextCases()) {
        SCOPED_TRACE(c.what);
        xymat = replicates;
        xymat.setCell(2, 0, c.text); // x1, which stays in the model
        xymat.setCell(0, 2, c.text);
        request.sourceFile = QStringLiteral("/data/") + c.text + QStringLiteral("/Replicates.dat");
        ASSERT_TRUE(run(QStringLiteral("yxxx--")).plotWritten);
        const QStringList report = readTextLines(results(kReportFile)).lines;
        EXPECT_TRUE(report.contains(QStringLiteral("Source file:") + request.sourceFile));
        EXPECT_TRUE(report.join(QLatin1Char('\n')).contains(QStringLiteral("    2  ") + c.text))
            << "the coefficient of x1";
        EXPECT_EQ(tabulo::testing::matrixFileTexts(results(kPlotFile)).count(c.text), 2)
            << "the column of x1 and the object";
        for (const QString& f : {kReportFile, kPlotFile})
            tabulo::testing::expectEncodingFor(root.readBytes(QStringLiteral("Data/Results/") + f), c, f);
    }
}

TEST_F(MulregRunTest, ErrorAtTheFirstRegressionWritesNoPlotFile) {
    run(QStringLiteral("yxxx--"));
    ASSERT_TRUE(QFile::exists(results(kPlotFile)));
    // The constant column: "Standard deviation of X is zero".
    const MulregRunOutcome out = run(QStringLiteral("yx---x"));
    EXPECT_EQ(texts(out), QStringList{QStringLiteral("Standard deviation of X is zero")});
    EXPECT_EQ(out.messages[0].code, 3);
    EXPECT_TRUE(out.started);
    EXPECT_TRUE(out.stoppedAtFirstRegression);
    EXPECT_FALSE(out.plotWritten);
    EXPECT_FALSE(QFile::exists(results(kPlotFile)));
    compare(QStringLiteral("first-regression-error"), kReportFile);
}

TEST_F(MulregRunTest, ErrorAfterTheFirstRegressionEndsThePasses) {
    // Every weight 0: the weighted fit fails, the passes end with the box,
    // the report has no final table and the plot file no computed columns.
    for (int i = 1; i <= 12; ++i)
        xymat.setCell(5, i, QStringLiteral("0"));
    request.mode = RegressionMode::Weighted;
    const MulregRunOutcome out = run(QStringLiteral("yxxxw-"));
    EXPECT_EQ(texts(out), QStringList{QStringLiteral("Error in inversion matrix")});
    EXPECT_EQ(out.err, 6);
    EXPECT_TRUE(out.plotWritten);
    compare(QStringLiteral("weighted-error"), kReportFile);
    compare(QStringLiteral("weighted-error"), kPlotFile);
}

TEST_F(MulregRunTest, BadInputTouchesNoFile) {
    ASSERT_TRUE(writeTextLines(results(kReportFile), {QStringLiteral("earlier report")}));
    ASSERT_TRUE(writeTextLines(results(kPlotFile), {QStringLiteral("earlier plot")}));
    xymat.setCell(3, 7, QStringLiteral("2,5"));
    MulregRunOutcome out = run(QStringLiteral("yxxx--"));
    EXPECT_EQ(texts(out),
              QStringList{QStringLiteral("Column x2                      Row 7 2,5 is not a number")});
    EXPECT_FALSE(out.started);
    EXPECT_EQ(readTextLines(results(kReportFile)).lines, QStringList{QStringLiteral("earlier report")});
    EXPECT_EQ(readTextLines(results(kPlotFile)).lines, QStringList{QStringLiteral("earlier plot")});

    // A column that is not picked may hold anything.
    out = run(QStringLiteral("yx----"));
    EXPECT_TRUE(out.started);

    // A results folder that cannot be written.
    request.resultsPath = root.path(QStringLiteral("plain-file/"));
    root.writeBytes(QStringLiteral("plain-file"), "x");
    out = run(QStringLiteral("yx----"));
    EXPECT_EQ(texts(out), QStringList{QStringLiteral("Cannot write to ") + request.resultsPath});
    EXPECT_FALSE(out.started);
}

TEST_F(MulregRunTest, TooFewResidualsForTheNormalityTest) {
    // Three complete objects: one regressor, one degree of freedom.
    request.tTest = false;
    for (int i = 4; i <= 12; ++i)
        xymat.setCell(1, i, QString());
    const MulregRunOutcome out = run(QStringLiteral("yx----"));
    EXPECT_EQ(texts(out), QStringList{QStringLiteral("Error: N<4")});
    const QStringList report = readTextLines(results(kReportFile)).lines;
    EXPECT_FALSE(report.contains(QStringLiteral("    Chi2-test of normality residuals")));
    EXPECT_TRUE(report.contains(QStringLiteral("    Test of independence of linear regression model   ")));
}

} // namespace
