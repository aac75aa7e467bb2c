// The factor results after a fit: the report and the two plot files against
// golden copies (one factor; two factors with a loading fixed at "-"), the
// fits checked against R (psych::fa minres), and the report's edge cases.
// The model is the C++ factor model of FactorModelReference.h, fitted by the
// optimiser's run layer as the dialog fits it.

#include "nonlinear/quillon/core/FactorResults.h"
#include "nonlinear/quillon/tests/FactorModelReference.h"
#include "shared/core/DriveVectorFile.h"
#include "shared/core/MatrixFile.h"
#include "shared/core/NumberText.h"
#include "shared/core/TextFile.h"
#include "shared/testing/GoldenFile.h"
#include "shared/testing/KeptText.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"
#include "shared/userfn/UserFunctionCompiler.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace tabulo;
using namespace tabulo::nonlinear;
using tabulo::testing::TempRoot;

namespace {

class FactorResultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        progDir = root.path() + QLatin1Char('/');
        compileDir = root.mkdir(QStringLiteral("Data/Compile")) + QLatin1Char('/');
        resultsDir = root.mkdir(QStringLiteral("Data/Results")) + QLatin1Char('/');
    }
    void loadData(const QString& data, const QString& drive) {
        TextTable lines;
        ASSERT_TRUE(ReadMatrixFile(data, state.data, lines).ok);
        ASSERT_TRUE(ReadDriveVectorFile(drive, state.roles).ok);
        dataName = data;
    }
    void tests6(int factors, bool fixOne) {
        const QString fixtures = TempRoot::sourceDir() + QStringLiteral("/nonlinear/quillon/tests/fixtures/");
        loadData(fixtures + QStringLiteral("Tests6.dat"), fixtures + QStringLiteral("Tests6.riv"));
        ASSERT_TRUE(calculateBasicMatrix(state, BasicMatrixType::Correlation).ok());
        chooseFactors(state, factors);
        if (fixOne) state.loadings.setCell(2, 1, QStringLiteral("-"));
    }
    // Generates the model, then opens the optimiser on it, starts from the
    // generator's values and runs Levenberg-Marquardt with its defaults.
    std::unique_ptr<OptimiserSession> fit(int iterations = 10) {
        QStringList source;
        EXPECT_TRUE(createModelFunction(state, compileDir, &source).ok());
        EXPECT_TRUE(writeTextLines(compileDir + QStringLiteral("RegFce.txt"), source));
        state.explanatoryColumns.assign(static_cast<std::size_t>(state.modelData.rowCount()), 0);
        OptimiserInput in =
            factorModelOptimiser(progDir, QStringLiteral("Results"), dataName, state.modelData,
                                 state.modelRoles, state.explanatoryColumns, state.loadings.colCount(),
                                 state.loadings.rowCount(), state.startValues);
        in.writeResults = [this, modelText = in.modelTextPath()](const FitOutcome& f) {
            return writeFactorResults(state, f, {resultsDir, modelText, dataName, ui.clock});
        };
        auto s = std::make_unique<OptimiserSession>(std::move(in),
                                                    std::make_unique<fixtures::FactorModelBackend>(state));
        EXPECT_TRUE(s->open().messages.empty());
        EXPECT_TRUE(s->initialParameters().messages.empty());
        EXPECT_TRUE(s->storeBestParameters().messages.empty());
        const MethodResult r = s->runMethod(
            OptimiserMethod::LevenbergMarquardt,
            OptimiserSession::methodSettings(QStringLiteral("0.01"), QString::number(iterations)), {});
        EXPECT_EQ(r.end, MethodEnd::Result);
        EXPECT_TRUE(s->finishMethod(r).messages.empty());
        return s;
    }
    // What the dialog's close does.
    FitOutcome close(OptimiserSession& s) {
        std::optional<FitOutcome> f;
        EXPECT_TRUE(s.evaluateResult(f).messages.empty());
        EXPECT_TRUE(f);
        EXPECT_TRUE(s.writeResults(*f).messages.empty());
        return *f;
    }
    void expectGolden(const QString& folder) {
        const QString golden =
            TempRoot::sourceDir() + QStringLiteral("/nonlinear/quillon/tests/golden/") + folder;
        const auto normalise = [](const QString& line) {
            QString l = tabulo::testing::withClockPlaceholders(line);
            return l.replace(TempRoot::sourceDir(), QStringLiteral("{SOURCE}"));
        };
        for (const char* file : {"TempResult.txt", "ModFac.plt", "ModFacOpt.plt"})
            tabulo::testing::expectMatchesGolden(resultsDir + QLatin1String(file),
                                                 golden + QLatin1Char('/') + QLatin1String(file), normalise);
        // The plot window's reader takes both plot files.
        for (const char* file : {"ModFac.plt", "ModFacOpt.plt"}) {
            TextTable table, lines;
            MatrixReadOptions quiet;
            quiet.quiet = true;
            EXPECT_TRUE(ReadMatrixFile(resultsDir + QLatin1String(file), table, lines, nullptr, quiet).ok)
                << file;
            EXPECT_EQ(lines.cell(0, 0), QStringLiteral("LINE"));
        }
    }

    tabulo::testing::ScriptedUiServices ui;
    TempRoot root;
    QString progDir, compileDir, resultsDir, dataName;
    FactorModelState state;
};

TEST_F(FactorResultsTest, OneFactor) {
    tests6(1, false);
    auto s = fit();
    const FitOutcome f = close(*s);
    // Off-diagonal residual sum of squares of psych::fa(cor(X), 1, fm = "minres") in R 4.2.2.
    EXPECT_NEAR(f.s, 1.5180749776, 1e-6);
    expectGolden(QStringLiteral("tests6-k1"));
}

// The variables' names and the data's path reach the report and both plot
// files whole, as the results viewer (readTextLines) and the plot window
// (ReadMatrixFile) read them; names that Windows-1250 carries leave the
// files as they were.
TEST_F(FactorResultsTest, NamesWindows1250CannotCarryReachEveryFileWhole) {
    const QString fixtures = TempRoot::sourceDir() + QStringLiteral("/nonlinear/quillon/tests/fixtures/");
    for (const tabulo::testing::KeptTextCase& c : tabulo::testing::keptTextCases()) {
        SCOPED_TRACE(c.what);
        state = FactorModelState();
        loadData(fixtures + QStringLiteral("Tests6.dat"), fixtures + QStringLiteral("Tests6.riv"));
        state.data.setCell(1, 0, c.text);
        dataName = QStringLiteral("/data/") + c.text + QStringLiteral("/Tests6.dat");
        ASSERT_TRUE(calculateBasicMatrix(state, BasicMatrixType::Correlation).ok());
        chooseFactors(state, 1);
        auto s = fit();
        close(*s);
        const QStringList report = readTextLines(resultsDir + QStringLiteral("TempResult.txt")).lines;
        EXPECT_TRUE(report.contains(QStringLiteral("Source file:") + dataName));
        EXPECT_FALSE(report.filter(QStringLiteral("   1 ") + c.text).isEmpty()) << "the variable's loadings";
        EXPECT_FALSE(tabulo::testing::matrixFileTexts(resultsDir + QStringLiteral("ModFac.plt"))
                         .filter(c.text)
                         .isEmpty());
        // The fit plot is titled by the data's path.
        EXPECT_TRUE(
            readTextLines(resultsDir + QStringLiteral("ModFacOpt.plt")).lines.value(0).startsWith(dataName));
        for (const char* file : {"TempResult.txt", "ModFac.plt", "ModFacOpt.plt"})
            tabulo::testing::expectEncodingFor(
                root.readBytes(QStringLiteral("Data/Results/") + QLatin1String(file)), c,
                QLatin1String(file));
    }
}

TEST_F(FactorResultsTest, TwoFactorsWithAFixedLoading) {
    tests6(2, true);
    auto s = fit();
    // Two factors can be turned until any one loading is 0, so fixing it
    // loses nothing: the off-diagonal residual sum of squares of
    // psych::fa(cor(X), 2, fm = "minres") in R 4.2.2.
    EXPECT_NEAR(close(*s).s, 0.0253380383, 1e-6);
    expectGolden(QStringLiteral("tests6-k2-fixed"));
    // The fixed loading is blank in the plot and 12 blanks in the table; no
    // transformed or rotated tables.
    const QByteArray report = root.readBytes(QStringLiteral("Data/Results/TempResult.txt"));
    EXPECT_FALSE(report.contains("after Transformation"));
    EXPECT_FALSE(report.contains("after Rotation"));
    EXPECT_EQ(state.loadings.cell(2, 1), QStringLiteral("-"));
}

TEST_F(FactorResultsTest, TwoFreeFactorsOfHarman23ReachTheMinresFit) {
    const QString data = TempRoot::sourceDir() + QStringLiteral("/package/Data/ModFac/");
    loadData(data + QStringLiteral("Harman23.dat"), data + QStringLiteral("ridvec/Harman23.riv"));
    ASSERT_TRUE(isReadyCorrelationMatrix(state.data, state.roles));
    ASSERT_TRUE(takeReadyCorrelation(state).ok());
    chooseFactors(state, 2);
    auto s = fit();
    const FitOutcome f = close(*s);
    // Off-diagonal residual sum of squares of psych::fa(Harman23.cor$cov, 2, fm = "minres") in R 4.2.2.
    EXPECT_NEAR(f.s, 0.0241078026, 1e-6);
    const QString report = QString::fromLatin1(root.readBytes(QStringLiteral("Data/Results/TempResult.txt")));
    EXPECT_TRUE(report.contains(QStringLiteral("Loadings Matrix f after Transformation (Nonorthogonal)")));
    EXPECT_TRUE(report.contains(QStringLiteral("Loadings Matrix f after Rotation")));
    // Six columns (fitted, transformed, rotated), each pair with its axis cross.
    const TextReadResult plot = readTextLines(resultsDir + QStringLiteral("ModFac.plt"));
    ASSERT_TRUE(plot.ok);
    EXPECT_EQ(plot.lines[1], QStringLiteral("6"));
    EXPECT_TRUE(plot.lines.contains(QStringLiteral("f21Trans")));
    EXPECT_TRUE(plot.lines.contains(QStringLiteral("f22Rot")));
    EXPECT_EQ(plot.lines.size() - plot.lines.indexOf(QStringLiteral("LINE")) - 1, 21 * 4 * 10);
    // The window's grid holds the rotated loadings now, as the plot shows them.
    const qsizetype rotated = plot.lines.indexOf(QStringLiteral("f21Rot"));
    EXPECT_EQ(PadLeft10(state.loadings.cell(1, 1)) + QLatin1Char('#'), plot.lines[rotated + 1]);
}

TEST_F(FactorResultsTest, CommunalityAboveTheDiagonalAndLargeResiduals) {
    tests6(1, false);
    auto s = fit(0);
    FitOutcome f = close(*s);
    // A loading of 1.2 on variable 1 (diagonal 1): H is taken as 1.
    f.p(0) = 1.2;
    std::vector<double> p(f.p.data(), f.p.data() + f.p.size());
    p.insert(p.begin(), 0.0);
    p.push_back(0.0);
    std::vector<double> values;
    fixtures::FactorModelStructure(state).values(p, values);
    for (int r = 0; r < f.cases->rad; ++r)
        f.f(r) = values[static_cast<std::size_t>(r) + 1];
    f.s = (f.cases->y - f.f).squaredNorm();
    ASSERT_EQ(writeFactorResults(state, f, {resultsDir, compileDir + "RegFce.txt", dataName, ui.clock}).error,
              QString());
    const TextReadResult report = readTextLines(resultsDir + QStringLiteral("TempResult.txt"));
    ASSERT_TRUE(report.ok);
    const QStringList first = report.lines.filter(QStringLiteral("   1 Reading  "));
    ASSERT_EQ(first.size(), 1);
    EXPECT_TRUE(first[0].contains(QStringLiteral("1.0000   1.0000"))) << first[0].toStdString();
    // Residuals larger than s carry "s": the diagonal of variable 1 is far
    // off now, element (1, 2) is not.
    const QStringList diagonal = report.lines.filter(QRegularExpression(QStringLiteral("^    1     1 ")));
    const QStringList pair = report.lines.filter(QRegularExpression(QStringLiteral("^    1     2 ")));
    ASSERT_EQ(diagonal.size(), 1);
    ASSERT_EQ(pair.size(), 1);
    EXPECT_TRUE(diagonal[0].endsWith(QLatin1Char('s')));
    EXPECT_FALSE(pair[0].endsWith(QLatin1Char('s')));
}

TEST_F(FactorResultsTest, AFileThatCannotBeWrittenIsReported) {
    tests6(1, false);
    auto s = fit(0);
    std::optional<FitOutcome> f;
    s->evaluateResult(f);
    ASSERT_TRUE(f);
    // The results folder is a file.
    root.writeBytes(QStringLiteral("Data/NotAFolder"), "x");
    const WrittenResults written = writeFactorResults(
        state, *f, {root.path(QStringLiteral("Data/NotAFolder/")), compileDir, dataName, ui.clock});
    EXPECT_FALSE(written.error.isEmpty());
    EXPECT_TRUE(written.files.isEmpty());
}

} // namespace
