// The run of the best-subset window on Longley's data (the package's sample
// "miMulReg/Longley.dat"): the golden report with the scripted clock, the
// ranked final models against R, and the cases without a model.
#include "regression/core/SubsetRun.h"
#include "shared/core/MatrixFile.h"
#include "shared/core/TextFile.h"
#include "shared/testing/GoldenFile.h"
#include "shared/testing/KeptText.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"

#include <QFile>
#include <gtest/gtest.h>

#include <cmath>

using namespace tabulo;
using namespace tabulo::regression;
using tabulo::testing::TempRoot;

namespace {

QString longleyPath() {
    return TempRoot::sourceDir() + QStringLiteral("/package/Data/miMulReg/Longley.dat");
}

class SubsetRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        TextTable lines;
        ASSERT_TRUE(ReadMatrixFile(longleyPath(), xymat, lines).ok);
        request.resultsPath = root.mkdir(QStringLiteral("Data/Results")) + QLatin1Char('/');
        request.sourceFile = longleyPath();
        // Employment on the six others.
        roles.assign(7, ColumnRole::X);
        roles[0] = ColumnRole::Y;
        for (int j = 1; j <= 7; ++j)
            request.regressionSet << (j == 1 ? QStringLiteral("y ") : QStringLiteral("x ")) +
                                         xymat.cell(j, 0);
    }

    std::vector<RankedSubset> search(SubsetRunOutcome* outcome = nullptr) {
        SubsetRun run(xymat, roles, request);
        if (run.prepare() && run.enumerate()) {
            run.evaluate();
            run.sort();
            run.report();
        }
        if (outcome) *outcome = run.outcome();
        return run.ranking();
    }

    QString report() const {
        return readTextLines(request.resultsPath + QStringLiteral("TempResult.txt")).lines.join('\n');
    }

    tabulo::testing::ScriptedUiServices ui;
    TempRoot root;
    TextTable xymat;
    std::vector<ColumnRole> roles;
    SubsetRunRequest request;
};

// Candidates 1..6 are NIST's x1..x6 (GNP deflator, GNP, Unemployed, Armed
// Forces, Population, Year). Many subsets end, after elimination, in the same
// model; the criteria of the best models are sigma^2 of R 4.2.2's lm on
// their columns.
TEST_F(SubsetRunTest, LongleyGoldenReportAndRankedModels) {
    SubsetRunOutcome out;
    const std::vector<RankedSubset> ranked = search(&out);
    EXPECT_TRUE(out.messages.empty());
    EXPECT_EQ(out.subsets, 41);
    EXPECT_EQ(out.fits, 41);
    ASSERT_EQ(ranked.size(), 41u);
    const struct {
        SubsetMask final;
        double sigma2;
    } models[] = {
        {0b101100, 110280.06189443916}, // Unemployed, Armed Forces, Year
        {0b100100, 251701.90023486366}, // Unemployed, Year
        {0b000110, 275312.68992832419}, // GNP, Unemployed
        {0b010010, 298027.80514910852}, // GNP, Population
    };
    size_t r = 0;
    for (const auto& m : models) {
        ASSERT_LT(r, ranked.size());
        EXPECT_EQ(ranked[r].outcome.final, m.final) << r;
        EXPECT_NEAR(ranked[r].outcome.criterion, m.sigma2, 1e-10 * m.sigma2);
        // Every subset that ends in this model follows with the same criterion.
        const QString text = ranked[r].criterion;
        while (r < ranked.size() && ranked[r].outcome.final == m.final) {
            EXPECT_EQ(ranked[r].criterion, text);
            ++r;
        }
    }
    const QString source = TempRoot::sourceDir();
    tabulo::testing::expectMatchesGolden(
        request.resultsPath + QStringLiteral("TempResult.txt"),
        source + QStringLiteral("/regression/tests/golden/subsets-longley/TempResult.txt"),
        [source](const QString& line) {
            return tabulo::testing::withClockPlaceholders(line).replace(source, QStringLiteral("{SOURCE}"));
        });
}

// The names of the regression set and the source's path reach the report
// whole, as the results viewer reads it; names that Windows-1250 carries
// leave it as it was.
TEST_F(SubsetRunTest, NamesWindows1250CannotCarryReachTheReportWhole) {
    const TextTable longley = xymat;
    for (const tabulo::testing::KeptTextCase& c : tabulo::testing::keptTextCases()) {
        SCOPED_TRACE(c.what);
        xymat = longley;
        xymat.setCell(4, 0, c.text); // Unemployed, in the best models
        request.sourceFile = QStringLiteral("/data/") + c.text + QStringLiteral("/Longley.dat");
        request.regressionSet.clear();
        for (int j = 1; j <= 7; ++j)
            request.regressionSet << (j == 1 ? QStringLiteral("y ") : QStringLiteral("x ")) +
                                         xymat.cell(j, 0);
        search();
        const QString text = report();
        EXPECT_TRUE(text.contains(QStringLiteral("Source file:") + request.sourceFile));
        EXPECT_TRUE(text.contains(QStringLiteral("Independent variable        ") + c.text));
        EXPECT_TRUE(text.contains(QStringLiteral("    4  ") + c.text)) << "a coefficient of the best model";
        tabulo::testing::expectEncodingFor(root.readBytes(QStringLiteral("Data/Results/TempResult.txt")), c,
                                           QStringLiteral("TempResult.txt"));
    }
}

TEST_F(SubsetRunTest, ScalingYBy1e13KeepsTheRanking) {
    const std::vector<RankedSubset> plain = search();
    for (int i = 1; i < xymat.rowCount(); ++i)
        xymat.setCell(1, i, xymat.cell(1, i) + QStringLiteral("E13"));
    SubsetRunOutcome out;
    const std::vector<RankedSubset> scaled = search(&out);
    EXPECT_EQ(out.announced, 0);
    ASSERT_EQ(plain.size(), scaled.size());
    for (size_t i = 0; i < plain.size(); ++i) {
        EXPECT_EQ(plain[i].subset, scaled[i].subset) << i;
        EXPECT_EQ(plain[i].outcome.valid, scaled[i].outcome.valid) << i;
    }
    EXPECT_GT(scaled[0].outcome.criterion, 1e25); // reported all the same
    EXPECT_TRUE(report().contains(QStringLiteral("Values of regression coefficients")));
}

TEST_F(SubsetRunTest, AConstantCandidateHasNoModelAndIsAnnounced) {
    for (int i = 1; i < xymat.rowCount(); ++i)
        xymat.setCell(5, i, QStringLiteral("3000")); // Armed Forces
    request.kmax = 1;
    request.maxOutputs = 99;
    SubsetRunOutcome out;
    const std::vector<RankedSubset> ranked = search(&out);
    ASSERT_EQ(ranked.size(), 6u);
    EXPECT_EQ(ranked.back().subset, 0b001000u);
    EXPECT_FALSE(ranked.back().outcome.valid);
    EXPECT_TRUE(ranked.back().criterion.isEmpty());
    ASSERT_EQ(out.messages.size(), 1u);
    EXPECT_EQ(out.messages[0].text, QStringLiteral("Too many of variables"));
    EXPECT_EQ(out.announced, 1);
    EXPECT_EQ(report().count(QStringLiteral("Values of regression coefficients")), 5);
}

TEST_F(SubsetRunTest, ChecksBeforeTheSearch) {
    // Four objects: subsets of at most two.
    TextTable small = xymat;
    small.setRowCount(5);
    std::swap(small, xymat);
    SubsetRunOutcome out;
    search(&out);
    EXPECT_EQ(out.kmax, 2);
    EXPECT_TRUE(out.kmaxLowered);
    EXPECT_EQ(out.subsets, 21);

    // Two objects: no subset at all.
    xymat.setRowCount(3);
    ASSERT_TRUE(
        writeTextLines(request.resultsPath + QStringLiteral("TempResult.txt"), {QStringLiteral("earlier")}));
    search(&out);
    ASSERT_EQ(out.messages.size(), 1u);
    EXPECT_EQ(out.messages[0].text, QStringLiteral("NoRow<NoParam+2"));
    EXPECT_FALSE(out.started);
    std::swap(small, xymat);

    // A cell that is not a number.
    xymat.setCell(3, 4, QStringLiteral("n/a"));
    search(&out);
    ASSERT_EQ(out.messages.size(), 1u);
    EXPECT_EQ(out.messages[0].text,
              QStringLiteral("Column GNP                     Row 4 n/a is not a number"));
    EXPECT_EQ(report(), QStringLiteral("earlier"));

    // More than 30 candidates.
    TextTable wide(40, 6);
    roles.assign(39, ColumnRole::X);
    roles[0] = ColumnRole::Y;
    std::swap(wide, xymat);
    search(&out);
    ASSERT_EQ(out.messages.size(), 1u);
    EXPECT_EQ(out.messages[0].text, QStringLiteral("Number of independent variables > 30"));
}

} // namespace
