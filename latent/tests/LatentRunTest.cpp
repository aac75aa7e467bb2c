// The run layer of the latent-variable window: the drive-vector lookup, the run
// driver's failure paths, the TP pass and golden files of a PCA and a PLS run.
//
// Golden files: latent/tests/golden/<case>/, produced by this code and checked
// once by hand against the layouts; the numbers in them are checked against
// an independent computation (latent/tests/reference_values.py, plain Python
// with its own Jacobi eigen solver and NIPALS PLS2) in PcaNumbersMatchReference
// and PlsNumbersMatchReference. Set TABULO_UPDATE_GOLDEN=1 to rewrite them.

#include "latent/core/LatentRun.h"
#include "latent/core/CdaRefinement.h"
#include "latent/core/DriveVectorLookup.h"
#include "latent/core/LatentCores.h"
#include "shared/core/DriveVectorFile.h"
#include "shared/core/MatrixFile.h"
#include "shared/core/NumberParse.h"
#include "shared/core/TextFile.h"
#include "shared/testing/KeptText.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <vector>

using namespace tabulo;
using namespace tabulo::latent;
using tabulo::testing::ScriptedUiServices;
using tabulo::testing::TempRoot;

namespace {

// ---------------------------------------------------------------- drive vectors

QByteArray rivFile(int entries) {
    QByteArray b = "somewhere\\x.riv\r\n" + QByteArray::number(entries) + "\r\n";
    for (int i = 1; i <= entries; ++i)
        b += "x " + QByteArray::number(i) + "\r\n";
    return b;
}

TEST(DriveVectorLookup, CopiesOnlyMatchingAndSkipsMalformed) {
    ScriptedUiServices ui;
    TempRoot root;
    root.writeBytes(QStringLiteral("Data/PCA/ridvec/four.riv"), rivFile(4));
    root.writeBytes(QStringLiteral("Data/PCA/ridvec/five.riv"), rivFile(5));
    root.writeBytes(QStringLiteral("Data/PCA/ridvec/Five2.RIV"), rivFile(5));
    root.writeBytes(QStringLiteral("Data/PCA/ridvec/six.riv"), rivFile(6));
    root.writeBytes(QStringLiteral("Data/PCA/ridvec/bad.riv"), "path\r\nfive\r\n");
    root.writeBytes(QStringLiteral("Data/PCA/ridvec/notes.txt"), "5\r\n");
    root.writeBytes(QStringLiteral("Data/PracRidVec/stale.riv"), rivFile(5));
    root.writeBytes(QStringLiteral("Data/PracRidVec/keep.txt"), "x");
    const QString progDir = root.path() + QLatin1Char('/');

    const DriveVectorCandidates r =
        collectDriveVectors(progDir, driveVectorLibrary(progDir, QStringLiteral("PCA")), 6);
    EXPECT_TRUE(r.found);
    EXPECT_EQ(r.copied, (QStringList{QStringLiteral("Five2.RIV"), QStringLiteral("five.riv")}));
    EXPECT_EQ(r.skipped, QStringList{QStringLiteral("bad.riv")});
    QStringList left = QDir(root.path(QStringLiteral("Data/PracRidVec"))).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(left, (QStringList{QStringLiteral("Five2.RIV"), QStringLiteral("five.riv"),
                                 QStringLiteral("keep.txt")}));
    EXPECT_TRUE(ui.messages.empty());

    // A missing library: nothing found, the work folder emptied all the same.
    const DriveVectorCandidates none =
        collectDriveVectors(progDir, driveVectorLibrary(progDir, QStringLiteral("PLS")), 6);
    EXPECT_FALSE(none.found);
    EXPECT_EQ(QDir(root.path(QStringLiteral("Data/PracRidVec"))).entryList(QDir::Files).size(), 1);
}

// ---------------------------------------------------------------- run fixture

// Cores that call the outside libraries unless a test replaces the PCA.
class TestCores : public LatentCores {
public:
    std::unique_ptr<LatentCores> outside = makeOutsideCores();
    std::function<CoreResult(const CoreRequest&)> pca;
    std::vector<int> pcaCalls;
    int tpCalls = 0;

    CoreResult compute(const CoreRequest& r) override {
        if (r.method == LatentMethod::Pca || r.method == LatentMethod::WeightedPca) pcaCalls.push_back(r.nlv);
        if (r.method == LatentMethod::Tp) ++tpCalls;
        if (r.method == LatentMethod::Pca && pca) return pca(r);
        return outside->compute(r);
    }
};

struct Feedback : LatentRunFeedback {
    std::vector<int> bounds;
    int lastProgress = -1;
    int lastVariance = -1;
    void setProgress(int v) override { lastProgress = v; }
    void setVariance(int v) override { lastVariance = v; }
    void showBound(int b) override { bounds.push_back(b); }
    int signsOfLife = 0;
    void signOfLife() override { ++signsOfLife; }
};

class LatentRunTest : public ::testing::Test {
protected:
    void SetUp() override { root.mkdir(QStringLiteral("Data/Results")); }

    QString results() const { return root.path(QStringLiteral("Data/Results")) + QLatin1Char('/'); }
    static QString fixture(const QString& name) {
        return TempRoot::sourceDir() + QStringLiteral("/latent/tests/data/") + name;
    }
    void load(const QString& dat, const QString& riv) {
        TextTable lines;
        ASSERT_TRUE(ReadMatrixFile(fixture(dat), xymat, lines).ok);
        ASSERT_TRUE(ReadDriveVectorFile(fixture(riv), xyrid).ok);
        options.sourcePath = fixture(dat);
        options.driveVectorPath = fixture(riv);
    }
    // A grid of `rows` objects and the given columns, all roles "x".
    void grid(const std::vector<std::vector<double>>& columns) {
        const int rows = static_cast<int>(columns.front().size());
        xymat = TextTable(static_cast<int>(columns.size()) + 1, rows + 1);
        xymat.setCell(0, 0, QStringLiteral("Vexa"));
        xyrid = TextTable(2, static_cast<int>(columns.size()) + 1);
        for (size_t c = 0; c < columns.size(); ++c) {
            xymat.setCell(int(c) + 1, 0, QStringLiteral("C") + QString::number(c + 1));
            xyrid.setCell(1, int(c) + 1, QStringLiteral("x"));
            for (int i = 0; i < rows; ++i)
                xymat.setCell(int(c) + 1, i + 1, QString::number(columns[c][size_t(i)]));
        }
        for (int i = 1; i <= rows; ++i)
            xymat.setCell(0, i, (QStringLiteral("O") + QString::number(i)).leftJustified(20));
    }
    // Runs as the window does: the roles the run drops stay dropped.
    LatentRunOutcome run(int maxNlv = 6) {
        options.resultsPath = results();
        options.clock = ui.now();
        LatentRun r(cores, options, xymat, xyrid, maxNlv, &feedback);
        const LatentRunOutcome out = r.execute();
        messages.clear();
        for (const LatentMessage& m : out.messages)
            messages << m.text;
        for (int c : out.droppedColumns)
            xyrid.setCell(1, c, QString());
        return out;
    }
    QStringList lines(const QString& file) const { return readTextLines(results() + file).lines; }
    QString report() const { return lines(kReportFile).join(QLatin1Char('\n')); }

    ScriptedUiServices ui;
    TempRoot root;
    TestCores cores;
    Feedback feedback;
    LatentRunOptions options;
    TextTable xymat, xyrid;
    QStringList messages; // of the last run
};

// ---------------------------------------------------------------- failure paths

TEST_F(LatentRunTest, CoreFailingAtEveryBoundGivesError5OnceAndNoTrailers) {
    load(QStringLiteral("IrisSubset.dat"), QStringLiteral("IrisSubset.riv"));
    cores.pca = [](const CoreRequest&) { return CoreResult{}; };
    // A report of an earlier run is replaced.
    root.writeBytes(QStringLiteral("Data/Results/TempResult.txt"), "old\r\n");
    options.chosenNlv = 5;
    const LatentRunOutcome out = run();
    EXPECT_EQ(cores.pcaCalls, (std::vector<int>{2, 1})); // bound 2 for 12 objects and 4 columns
    EXPECT_EQ(messages, QStringList{latentErrorText(5)});
    EXPECT_TRUE(out.started);
    EXPECT_TRUE(out.finished);
    EXPECT_FALSE(out.resultsReady);
    EXPECT_TRUE(out.dataResults);
    EXPECT_EQ(out.maxNlv, 1);
    for (const QString& f : {kReportFile, kScorePlot, kLoadPlot, kBiplotPlot})
        EXPECT_TRUE(lines(f).isEmpty()) << f.toStdString();
}

TEST_F(LatentRunTest, BoundBelowOneStopsBeforeAnyCore) {
    grid({{1, 2, 3, 4, 5}});
    options.standardize = false;
    const LatentRunOutcome out = run();
    EXPECT_TRUE(cores.pcaCalls.empty());
    EXPECT_EQ(messages, QStringList{latentErrorText(5)});
    EXPECT_FALSE(out.resultsReady);
    // The bound is recorded and shown, so the window offers no number of
    // latent variables to run with.
    EXPECT_EQ(out.maxNlv, 0);
    EXPECT_EQ(feedback.bounds, std::vector<int>{0});

    options.mode = ModeTp;
    const LatentRunOutcome tp = run();
    EXPECT_EQ(cores.tpCalls, 0);
    EXPECT_EQ(messages, QStringList{QStringLiteral("Degrees of Freedom <=0")});
    EXPECT_FALSE(tp.finished);
    EXPECT_EQ(tp.maxNlv, 0);
}

TEST_F(LatentRunTest, BadEntriesAreRefusedBeforeAnyFileIsTouched) {
    load(QStringLiteral("IrisSubset.dat"), QStringLiteral("IrisSubset.riv"));
    root.writeBytes(QStringLiteral("Data/Results/TempResult.txt"), "old\r\n");
    // The two entries: omegaPCA's Width and Exponent, CDA's Number of
    // Iterations and Dumping Factor.
    const struct {
        int mode;
        const char* first;
        const char* second;
        bool ok;
    } cases[] = {{ModeOmegaPca, "10", "2", true},  {ModeOmegaPca, "1,5", "0", true},
                 {ModeOmegaPca, "", "2", false},   {ModeOmegaPca, "ten", "2", false},
                 {ModeOmegaPca, "0", "2", false},  {ModeOmegaPca, "10", "-1", false},
                 {ModeOmegaPca, "10", "x", false}, {ModeOmegaPca, "NAN", "2", false},
                 {ModeCda, "100", "0.010", true},  {ModeCda, " 3 ", "0,5", true},
                 {ModeCda, "1", "-2", true},       {ModeCda, "0", "0.01", false},
                 {ModeCda, "-1", "0.01", false},   {ModeCda, "2.5", "0.01", false},
                 {ModeCda, "", "0.01", false},     {ModeCda, "10", "", false},
                 {ModeCda, "10", "INF", false},    {ModeCda, "10", "1e999", false},
                 {ModeCda, "10", "x", false}};
    for (const auto& c : cases) {
        root.writeBytes(QStringLiteral("Data/Results/TempResult.txt"), "old\r\n");
        options.mode = c.mode;
        options.iterationsText = QString::fromLatin1(c.first);
        options.dampingText = QString::fromLatin1(c.second);
        const LatentRunOutcome out = run();
        EXPECT_EQ(out.started, c.ok) << c.mode << " " << c.first << " " << c.second;
        if (!c.ok) {
            EXPECT_EQ(root.readBytes(QStringLiteral("Data/Results/TempResult.txt")), QByteArray("old\r\n"));
            EXPECT_EQ(messages.size(), 1);
        }
    }
    // A text cell in a block column is refused the same way; a cell of
    // blanks only is a missing value.
    options.mode = ModePca;
    const TextTable source = xymat;
    const struct {
        const char* cell;
        bool refused;
    } cells[] = {{"3.x", true}, {"1,5", true}, {"NAN", true}, {"\u0160", true}, {"   ", false}, {"", false}};
    for (const auto& c : cells) {
        xymat = source;
        xymat.setCell(2, 3, QString::fromUtf8(c.cell));
        root.writeBytes(QStringLiteral("Data/Results/TempResult.txt"), "old\r\n");
        EXPECT_EQ(run().started, !c.refused) << c.cell;
        if (!c.refused) continue;
        EXPECT_EQ(root.readBytes(QStringLiteral("Data/Results/TempResult.txt")), QByteArray("old\r\n"));
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(
            messages[0].contains(QStringLiteral("\"") + QString::fromUtf8(c.cell) + QStringLiteral("\"")))
            << messages[0].toStdString();
    }
}

TEST_F(LatentRunTest, ColumnWithTwoValuesLeavesTheAnalysisForGood) {
    load(QStringLiteral("IrisSubset.dat"), QStringLiteral("IrisSubset.riv"));
    for (int i = 3; i <= 12; ++i)
        xymat.setCell(4, i, QString());
    run();
    EXPECT_EQ(xyrid.cell(1, 4), QString());
    EXPECT_EQ(xyrid.cell(1, 3), QStringLiteral("x"));
    const QString first = report();
    EXPECT_FALSE(first.contains(QStringLiteral("PetalWidth")));
    options.standardize = false; // the role stays cleared without the check
    run();
    EXPECT_FALSE(report().contains(QStringLiteral("PetalWidth")));
}

// Scores that the test chooses for every object (each counted with 2 values):
// t1 = column 1, t2 = column 2 (exact fit), or a score that only one object
// carries (leverage 1).
CoreResult fixedScores(const CoreRequest& r, const std::function<QString(int i, int j)>& value) {
    const Eigen::Index n = r.x->rows();
    CoreResult out;
    out.ok = true;
    out.x.values.resize(n, r.nlv);
    out.x.cells = Eigen::VectorXi::Constant(n, 2);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= r.nlv; ++j)
            out.x.values(i - 1, j - 1) = parseNumber(value(i, j)).value();
    return out;
}

TEST_F(LatentRunTest, ExactFitShowsBeyondTableAndConstantScoreShowsZeroRange) {
    grid({{1, 2, 4, 3, 7, 5, 6, 9}, {2, 1, 3, 5, 4, 8, 6, 7}});
    options.standardize = false;
    options.standardizedOutput = false;
    options.chosenNlv = 2;
    cores.pca = [this](const CoreRequest& r) {
        return fixedScores(r, [&](int i, int j) { return xymat.cell(j, i); });
    };
    run(); // bound (16 - 3) / 10 = 1
    EXPECT_TRUE(report().contains(QStringLiteral("Number of Latent Variables  1")));
    EXPECT_FALSE(report().contains(QStringLiteral("Number of Latent Variables  2")));

    // Three columns and ten objects allow 2; the third column is the sum of
    // the first two, so two scores fit every column exactly.
    grid({{1, 2, 4, 3, 7, 5, 6, 9, 2, 5},
          {2, 1, 3, 5, 4, 8, 6, 7, 9, 1},
          {3, 3, 7, 8, 11, 13, 12, 16, 11, 6}});
    options.standardize = false;
    run();
    const QStringList r = lines(kReportFile);
    const int test = r.indexOf(QStringLiteral("                Test of Validity of Latent Variables"));
    ASSERT_GT(test, 0);
    const QString p2 = r.at(test + 6);
    EXPECT_TRUE(p2.startsWith(QStringLiteral("  2  "))) << p2.toStdString();
    EXPECT_EQ(p2.mid(38, 10), QStringLiteral("    >999  ")) << p2.toStdString();
    EXPECT_FALSE(report().contains(QStringLiteral("INF")));
    EXPECT_FALSE(report().contains(QStringLiteral("NAN")));

    // A constant second score: its (0-1) column is 0.000 for every object.
    cores.pca = [this](const CoreRequest& r) {
        return fixedScores(r, [&](int i, int j) { return j == 1 ? xymat.cell(1, i) : QStringLiteral("4"); });
    };
    run();
    const QStringList r2 = lines(kReportFile);
    const int lv2 = r2.lastIndexOf(QStringLiteral("Latent Variable 2"));
    ASSERT_GT(lv2, 0);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(r2.at(lv2 + 4 + i).mid(50, 7), QStringLiteral("  0.000"))
            << r2.at(lv2 + 4 + i).toStdString();
}

TEST_F(LatentRunTest, LeverageOneMakesMepNotAvailable) {
    grid({{1, 2, 4, 3, 7, 5, 6, 9, 2, 5}, {2, 1, 3, 5, 4, 8, 6, 7, 9, 1}, {3, 1, 7, 8, 1, 13, 2, 6, 4, 4}});
    options.standardize = false;
    options.standardizedOutput = false;
    options.chosenNlv = 2;
    cores.pca = [this](const CoreRequest& r) {
        // The second score is carried by object 8 alone: its leverage is 1.
        return fixedScores(r, [&](int i, int j) {
            return j == 1 ? xymat.cell(1, i) : (i == 8 ? QStringLiteral("1") : QStringLiteral("0"));
        });
    };
    run();
    const QStringList r = lines(kReportFile);
    const int test = r.indexOf(QStringLiteral("                Test of Validity of Latent Variables"));
    ASSERT_GT(test, 0);
    EXPECT_TRUE(r.at(test + 6).endsWith(QStringLiteral("n.a."))) << r.at(test + 6).toStdString();
    EXPECT_FALSE(r.at(test + 5).contains(QStringLiteral("n.a."))) << r.at(test + 5).toStdString();
}

TEST_F(LatentRunTest, TpRunRestoresMatrixAndRolesSoASecondRunIsTheSame) {
    load(QStringLiteral("IrisSubset.dat"), QStringLiteral("IrisSubset.riv"));
    options.mode = ModeTp;
    options.useY = true;
    options.standardize = false;
    options.chosenNlv = 2;
    const TextTable matrix = xymat, roles = xyrid;
    const LatentRunOutcome out = run();
    EXPECT_TRUE(out.resultsReady);
    EXPECT_EQ(xymat, matrix);
    EXPECT_EQ(xyrid, roles);
    QStringList first = lines(kReportFile);
    const QStringList tScores = lines(kScoreTPlot);
    const QStringList pScores = lines(kScorePPlot);
    run();
    EXPECT_EQ(lines(kReportFile), first);
    // The P pass regresses the 12 objects on the loadings of 4 columns.
    ASSERT_GT(pScores.size(), 3);
    EXPECT_EQ(pScores.at(2).trimmed(), QStringLiteral("4"));
    EXPECT_EQ(tScores.at(2).trimmed(), QStringLiteral("12"));
    EXPECT_TRUE(
        first.contains(QStringLiteral("                      M A T R I X   X   -   M A T R I X   P")));
    EXPECT_EQ(first.last(), QString(77, QLatin1Char('*')));
}

TEST_F(LatentRunTest, CcaAndOmegaPcaRunToTheValidityTest) {
    load(QStringLiteral("WineSubset.dat"), QStringLiteral("WineSubset.riv"));
    options.mode = ModeCca;
    options.useY = true;
    options.chosenNlv = 2;
    LatentRunOutcome out = run();
    EXPECT_TRUE(out.resultsReady) << messages.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(out.dataResults); // no result matrices are offered after CCA
    const QStringList r = lines(kReportFile);
    const int cc = r.indexOf(QStringLiteral("                     Canonical Correlation Coefficients"));
    ASSERT_GT(cc, 0);
    EXPECT_EQ(r.at(cc + 2), QStringLiteral("    r1       r2        R"));
    // Canonical correlations lie in [0, 1].
    const QStringList values = r.at(cc + 3).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    ASSERT_EQ(values.size(), 3);
    for (const QString& v : values) {
        const double x = parseNumber(v).value_or(-1);
        EXPECT_GE(x, 0);
        EXPECT_LE(x, 1);
    }

    // A CCA on an incomplete matrix ends at once with error 8.
    xymat.setCell(5, 3, QString());
    out = run();
    EXPECT_EQ(messages, QStringList{latentErrorText(8)});
    EXPECT_FALSE(out.finished);
    EXPECT_TRUE(lines(kReportFile).isEmpty());

    load(QStringLiteral("IrisSubset.dat"), QStringLiteral("IrisSubset.riv"));
    options.mode = ModeOmegaPca;
    options.useY = false;
    options.iterationsText = QStringLiteral("10");
    options.dampingText = QStringLiteral("2");
    out = run();
    EXPECT_TRUE(out.resultsReady) << messages.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(report().contains(QStringLiteral("                                Program omegaPCA")));
}

// ---------------------------------------------------------------- golden files

QString placeholders(QString text) {
    ScriptedUiServices probe; // the fixed clock of the scripted services
    const QDateTime now = probe.now();
    text.replace(QLocale::system().toString(now.date(), QLocale::ShortFormat), QStringLiteral("{DATE}"));
    text.replace(now.time().toString(QStringLiteral("HH:mm:ss")), QStringLiteral("{TIME}"));
    // The fixtures' paths depend on where the checkout lies.
    text.replace(TempRoot::sourceDir(), QStringLiteral("{SOURCE}"));
    return text;
}

void compareWithGolden(const QString& produced, const QString& goldenCase, const QString& file) {
    const QString goldenPath = TempRoot::sourceDir() + QStringLiteral("/latent/tests/golden/") + goldenCase +
                               QLatin1Char('/') + file;
    const TextReadResult got = readTextLines(produced);
    ASSERT_TRUE(got.ok) << produced.toStdString();
    QStringList actual;
    for (const QString& l : got.lines)
        actual << placeholders(l);
    if (qEnvironmentVariableIsSet("TABULO_UPDATE_GOLDEN")) {
        QDir().mkpath(QFileInfo(goldenPath).path());
        QFile f(goldenPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write((actual.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        return;
    }
    const TextReadResult want = readTextLines(goldenPath);
    ASSERT_TRUE(want.ok) << goldenPath.toStdString();
    ASSERT_EQ(actual.size(), want.lines.size()) << file.toStdString();
    for (int i = 0; i < actual.size(); ++i)
        ASSERT_EQ(actual.at(i), want.lines.at(i)) << file.toStdString() << " line " << i + 1;
    // Files are written with CR LF.
    QFile raw(produced);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    if (!bytes.isEmpty()) {
        EXPECT_TRUE(bytes.endsWith("\r\n"));
    }
}

TEST_F(LatentRunTest, GoldenPcaRun) {
    load(QStringLiteral("IrisSubset.dat"), QStringLiteral("IrisSubset.riv"));
    options.chosenNlv = 5; // the bound for 12 objects and 4 columns is 2
    const LatentRunOutcome out = run();
    EXPECT_EQ(out.nlv, 2);
    EXPECT_EQ(out.maxNlv, 2);
    EXPECT_EQ(feedback.bounds, std::vector<int>{2});
    EXPECT_TRUE(out.resultsReady);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
    for (const QString& f :
         {kReportFile, kScorePlot, kLoadPlot, kBiplotPlot, QStringLiteral("RecoSourceX2.dat"),
          QStringLiteral("ResidSourceX2.dat"), QStringLiteral("CovarResidX2.dat")})
        compareWithGolden(results() + f, QStringLiteral("pca-iris"), f);
}

// The files of a run go to the disk as they are made and are replaced at its
// end; where the results folder cannot take them, the run names every file
// that failed, offers no results and leaves no file behind.
TEST_F(LatentRunTest, FilesThatCannotBeWrittenAreNamedAndNoResultsAreOffered) {
    load(QStringLiteral("IrisSubset.dat"), QStringLiteral("IrisSubset.riv"));
    options.chosenNlv = 2;
    ASSERT_TRUE(QDir(results()).removeRecursively());
    const LatentRunOutcome out = run();
    EXPECT_TRUE(out.finished);
    EXPECT_FALSE(out.resultsReady);
    ASSERT_EQ(messages.size(), 1);
    const QStringList failed = messages[0].split(QLatin1Char('\n'));
    QStringList expected;
    for (const char* f : {"RecoSourceX1.dat", "ResidSourceX1.dat", "CovarResidX1.dat", "RecoSourceX2.dat",
                          "ResidSourceX2.dat", "CovarResidX2.dat"})
        expected << QString::fromLatin1(f);
    expected << kReportFile << kBiplotPlot << kLoadPlot << kScorePlot;
    ASSERT_EQ(failed.size(), expected.size()) << messages[0].toStdString();
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(failed[i].startsWith(QStringLiteral("Cannot write file: ") + results() + expected[i]))
            << failed[i].toStdString();
    EXPECT_FALSE(QDir(results()).exists());
}

TEST_F(LatentRunTest, GoldenPlsRun) {
    load(QStringLiteral("WineSubset.dat"), QStringLiteral("WineSubset.riv"));
    options.mode = ModePls;
    options.useY = true;
    options.chosenNlv = 3;
    const LatentRunOutcome out = run();
    EXPECT_EQ(out.nlv, 2);
    EXPECT_TRUE(out.resultsReady);
    // 12 objects: 36 values of X allow no third latent variable.
    EXPECT_EQ(messages,
              QStringList{QStringLiteral(
                  "PLS runs 2 latent variables, not the 3 asked for: the 36 values of matrix X leave "
                  "too few degrees of freedom for more.\nThe Interpreted variability of matrix Y, "
                  "and the Variance Extracted gauge after the run, are Y fitted on its own scores u, "
                  "not Y predicted from X.")});
    for (const QString& f :
         {kReportFile, kScorePlot, kLoadPlot, kBiplotPlot, QStringLiteral("ResidSourceY2.dat")})
        compareWithGolden(results() + f, QStringLiteral("pls-wine"), f);
}

// ---------------------------------------------------------------- properties

TextTable matrixFile(const QString& path) {
    TextTable table, lines;
    EXPECT_TRUE(ReadMatrixFile(path, table, lines).ok) << path.toStdString();
    return table;
}

int columnNamed(const TextTable& t, const QString& name) {
    for (int c = 1; c < t.colCount(); ++c)
        if (t.cell(c, 0).trimmed() == name) return c;
    return -1;
}

double cellValue(const TextTable& t, int c, int i) {
    return parseNumber(t.cell(c, i)).value_or(std::nan(""));
}

// The report's score tables and coefficient tables by (k, j): the printed
// texts per object or per data column (1-based).
struct PrintedTables {
    std::map<std::pair<int, int>, std::map<int, QString>> scores, coefficients;
};

PrintedTables printedTables(const QStringList& report) {
    PrintedTables out;
    static const QRegularExpression eForm(QStringLiteral("-?\\d\\.\\d{3}E[+-]\\d{2}"));
    int k = 0, j = 0;
    enum { None, Scores, Coefficients } at = None;
    for (int l = 0; l < report.size(); ++l) {
        const QString& line = report.at(l);
        if (line.startsWith(QStringLiteral("                       Number of Latent Variables "))) {
            k = line.mid(50).trimmed().toInt();
            at = None;
        } else if (line.startsWith(QStringLiteral("Latent Variable "))) {
            j = line.mid(16).toInt();
            at = Scores;
            l += 3; // blank, header, blank
        } else if (line.startsWith(QStringLiteral("   j       "))) {
            at = Coefficients;
            ++l;
        } else if (line.isEmpty()) {
            at = None;
        } else if (at == Scores) {
            out.scores[{k, j}][line.left(5).trimmed().toInt()] = eForm.match(line).captured();
        } else if (at == Coefficients) {
            for (int jj = 0; jj <= k; ++jj)
                out.coefficients[{k, jj}][line.left(4).trimmed().toInt()] =
                    line.mid(5 + 12 * jj, 12).trimmed();
        }
    }
    return out;
}

// Checks beside the golden PCA run, each against an independent account of
// what a file must hold: the reconstruction plus the residuals gives back the
// standardised source (standardised here from the fixture's numbers with
// their mean and sample deviation), the covariance files follow from the
// residual files, and the plot files carry the report's scores and loadings.
// Tolerance: the printed E-form (4 significant digits) of each term.
TEST_F(LatentRunTest, PcaResultFilesAgreeWithTheSourceAndWithEachOther) {
    load(QStringLiteral("IrisSubset.dat"), QStringLiteral("IrisSubset.riv"));
    options.chosenNlv = 2;
    ASSERT_TRUE(run().resultsReady);
    const int n = 12, m = 4;
    Eigen::MatrixXd z(n, m);
    for (int c = 1; c <= m; ++c) {
        Eigen::VectorXd x(n);
        for (int i = 1; i <= n; ++i)
            x[i - 1] = parseNumber(xymat.cell(c, i)).value();
        const double mean = x.mean();
        const double sd = std::sqrt((x.array() - mean).square().sum() / (n - 1));
        z.col(c - 1) = (x.array() - mean) / sd;
    }
    int covariancesAboveCut = 0;
    for (int k = 1; k <= 2; ++k) {
        SCOPED_TRACE(k);
        const QString tail = QString::number(k) + QStringLiteral(".dat");
        const TextTable reco = matrixFile(results() + QStringLiteral("RecoSourceX") + tail);
        const TextTable resid = matrixFile(results() + QStringLiteral("ResidSourceX") + tail);
        const TextTable covar = matrixFile(results() + QStringLiteral("CovarResidX") + tail);
        for (int c = 1; c <= m; ++c)
            for (int i = 1; i <= n; ++i) {
                const double a = cellValue(reco, c, i), e = cellValue(resid, c, i);
                EXPECT_NEAR(a + e, z(i - 1, c - 1), 5e-4 * (std::abs(a) + std::abs(e))) << c << " " << i;
            }
        for (int a = 1; a <= m; ++a)
            for (int b = 1; b <= m; ++b) {
                double sum = 0;
                for (int i = 1; i <= n; ++i)
                    sum += cellValue(resid, a, i) * cellValue(resid, b, i);
                const double expected = sum / (n - 1);
                const double printed = cellValue(covar, a, b);
                if (a == b || std::abs(expected) < 0.1 - 1e-3) {
                    EXPECT_TRUE(std::isnan(printed)) << a << " " << b;
                } else if (std::abs(expected) > 0.1 + 1e-3) {
                    EXPECT_NEAR(printed, expected, 5e-4 * std::abs(expected)) << a << " " << b;
                    ++covariancesAboveCut;
                }
            }
    }
    EXPECT_GT(covariancesAboveCut, 0); // one latent variable leaves correlated residuals

    const PrintedTables printed = printedTables(lines(kReportFile));
    const TextTable scores = matrixFile(results() + kScorePlot);
    const TextTable biplot = matrixFile(results() + kBiplotPlot);
    const TextTable loadings = matrixFile(results() + kLoadPlot);
    for (int k = 1; k <= 2; ++k)
        for (int j = 1; j <= k; ++j) {
            const QString name = QString::number(k) + QString::number(j);
            SCOPED_TRACE(name.toStdString());
            const int t = columnNamed(scores, QStringLiteral("t") + name);
            const int tb = columnNamed(biplot, QStringLiteral("t") + name);
            const int p = columnNamed(loadings, QStringLiteral("p") + name);
            ASSERT_GT(t, 0);
            ASSERT_GT(tb, 0);
            ASSERT_GT(p, 0);
            const auto& reportScores = printed.scores.at({k, j});
            ASSERT_EQ(reportScores.size(), size_t(n));
            for (const auto& [i, text] : reportScores) {
                EXPECT_EQ(scores.cell(t, i).trimmed(), text) << i;
                EXPECT_EQ(biplot.cell(tb, i).trimmed(), text) << i;
            }
            const auto& reportLoadings = printed.coefficients.at({k, j});
            ASSERT_EQ(reportLoadings.size(), size_t(m));
            for (const auto& [c, text] : reportLoadings)
                EXPECT_EQ(loadings.cell(p, c).trimmed(), text) << c;
        }
}

// The user's names and paths reach every file of a run whole, as the
// results viewer (readTextLines) and the plot window (ReadMatrixFile) read
// them; names that Windows-1250 carries leave the files as they were.
TEST_F(LatentRunTest, NamesWindows1250CannotCarryReachEveryFileWhole) {
    for (const tabulo::testing::KeptTextCase& c : tabulo::testing::keptTextCases()) {
        SCOPED_TRACE(c.what);
        load(QStringLiteral("IrisSubset.dat"), QStringLiteral("IrisSubset.riv"));
        xymat.setCell(1, 0, c.text);
        xymat.setCell(0, 2, c.text);
        options.sourcePath = QStringLiteral("/data/") + c.text + QStringLiteral("/iris.dat");
        options.chosenNlv = 2;
        ASSERT_TRUE(run().resultsReady);
        const QStringList report = lines(kReportFile);
        EXPECT_TRUE(report.contains(QStringLiteral("Source matrix:") + options.sourcePath));
        EXPECT_TRUE(report.join(QLatin1Char('\n')).contains(QStringLiteral("   1 ") + c.text)) << "loadings";
        EXPECT_TRUE(report.join(QLatin1Char('\n')).contains(QStringLiteral("    2 ") + c.text)) << "scores";
        tabulo::testing::expectEncodingFor(root.readBytes(QStringLiteral("Data/Results/") + kReportFile), c,
                                           kReportFile);
        // Each plot and result file names the column or the object or both;
        // the biplot's arrows carry the column's name as their label.
        const struct {
            QString file;
            QStringList texts;
        } files[] = {
            {kLoadPlot, {c.text}},
            {kScorePlot, {c.text, c.text}},
            {kBiplotPlot, {c.text, QString(QStringLiteral("TEXT") + c.text).remove(QLatin1Char(' '))}},
            {QStringLiteral("RecoSourceX2.dat"), {c.text, c.text}},
            {QStringLiteral("CovarResidX2.dat"), {c.text, c.text}},
        };
        for (const auto& f : files)
            tabulo::testing::expectMatrixFileKeeps(results() + f.file, f.texts, c);
    }
}

// The fields the plot files cut names to (20 characters, 25 for an arrow's
// label) count characters: a character of two UTF-16 units at a field's last
// place is kept whole, one beyond it is left out whole.
TEST_F(LatentRunTest, NamesCutToTheirFieldsCountCharacters) {
    load(QStringLiteral("IrisSubset.dat"), QStringLiteral("IrisSubset.riv"));
    const QString nineteen(19, QLatin1Char('a'));
    const QString flower = QStringLiteral("🌸");
    const QString column = nineteen + flower + QStringLiteral("x"); // the flower 20th
    const QString object = QString(20, QLatin1Char('o')) + flower;  // the flower 21st
    xymat.setCell(1, 0, column);
    xymat.setCell(0, 2, object);
    options.chosenNlv = 2;
    ASSERT_TRUE(run().resultsReady);
    EXPECT_TRUE(report().contains(QStringLiteral("   1 ") + column)) << "the report does not cut";
    EXPECT_EQ(matrixFile(results() + kLoadPlot).cell(0, 1).trimmed(), nineteen + flower);
    EXPECT_EQ(matrixFile(results() + kScorePlot).cell(0, 2).trimmed(), QString(20, QLatin1Char('o')));
    EXPECT_EQ(matrixFile(results() + QStringLiteral("RecoSourceX2.dat")).cell(0, 2).trimmed(),
              QString(20, QLatin1Char('o')));
    EXPECT_TRUE(tabulo::testing::matrixFileTexts(results() + kBiplotPlot)
                    .contains(QStringLiteral("TEXT") + nineteen + flower));
    for (const QString& f : {kLoadPlot, kScorePlot, kBiplotPlot, QStringLiteral("RecoSourceX2.dat")})
        for (const QString& text : tabulo::testing::matrixFileTexts(results() + f))
            EXPECT_TRUE(text.isValidUtf16()) << qPrintable(f);
}

// Numbers of the report against reference_values.py (independent plain
// Python: Jacobi eigen solver on the correlation matrix; NIPALS PLS2 from its
// textbook definition). Tolerance: half a unit of the printed last digit.
struct ReportNumbers {
    std::vector<double> interpreted;                 // "Interpreted variability, % =" in order
    std::vector<std::vector<double>> h2;             // per loadings table, per column
    std::vector<std::vector<std::vector<double>>> p; // per coefficient table, per column, p1..pk
};

ReportNumbers parseReport(const QStringList& lines) {
    ReportNumbers r;
    for (int i = 0; i < lines.size(); ++i) {
        const QString& l = lines.at(i);
        const int at = l.indexOf(QStringLiteral("Interpreted variability, % ="));
        if (at >= 0) r.interpreted.push_back(parseNumber(l.mid(at + 28)).value_or(-1));
        if (l.startsWith(QStringLiteral("   j     Names of Columns"))) {
            r.h2.emplace_back();
            for (int j = i + 2; j < lines.size() && !lines.at(j).isEmpty(); ++j) {
                const QStringList f = lines.at(j).split(QLatin1Char(' '), Qt::SkipEmptyParts);
                r.h2.back().push_back(parseNumber(f.at(f.size() - 2)).value_or(-1));
            }
        }
        if (l.startsWith(QStringLiteral("   j       "))) {
            r.p.emplace_back();
            for (int j = i + 2; j < lines.size() && !lines.at(j).isEmpty(); ++j) {
                const QStringList f = lines.at(j).split(QLatin1Char(' '), Qt::SkipEmptyParts);
                std::vector<double> row;
                for (int c = 1; c < f.size(); ++c)
                    row.push_back(parseNumber(f.at(c)).value_or(-1));
                r.p.back().push_back(row);
            }
        }
    }
    return r;
}

TEST_F(LatentRunTest, PcaNumbersMatchReference) {
    load(QStringLiteral("IrisSubset.dat"), QStringLiteral("IrisSubset.riv"));
    options.chosenNlv = 2;
    run();
    const ReportNumbers r = parseReport(lines(kReportFile));
    ASSERT_EQ(r.interpreted.size(), 2u);
    EXPECT_NEAR(r.interpreted[0], 70.433, 5e-4);
    EXPECT_NEAR(r.interpreted[1], 95.638, 5e-4);
    const std::vector<std::vector<double>> h2 = {{0.8227, 0.0610, 0.9901, 0.9435},
                                                 {0.9005, 0.9912, 0.9902, 0.9436}};
    ASSERT_EQ(r.h2.size(), 2u);
    for (size_t k = 0; k < 2; ++k)
        for (size_t c = 0; c < 4; ++c)
            EXPECT_NEAR(r.h2[k][c], h2[k][c], 5e-5) << k << " " << c;
    // Standardised output regressed on orthogonal scores: the coefficients
    // are the unit eigenvectors (up to sign).
    const std::vector<std::vector<double>> eigenvectors = {{0.5404, -0.1471, 0.5928, 0.5787},
                                                           {0.2779, 0.9606, -0.0070, -0.0081}};
    ASSERT_EQ(r.p.size(), 2u);
    for (size_t j = 0; j < 2; ++j) {
        const double sign = r.p[1][0][j] * eigenvectors[j][0] < 0 ? -1 : 1;
        for (size_t c = 0; c < 4; ++c)
            EXPECT_NEAR(sign * r.p[1][c][j], eigenvectors[j][c], 1e-3) << j << " " << c;
    }
}

TEST_F(LatentRunTest, PlsNumbersMatchReference) {
    load(QStringLiteral("WineSubset.dat"), QStringLiteral("WineSubset.riv"));
    options.mode = ModePls;
    options.useY = true;
    options.chosenNlv = 2;
    run();
    const ReportNumbers r = parseReport(lines(kReportFile));
    ASSERT_EQ(r.interpreted.size(), 4u); // X k = 1, 2; Y k = 1, 2
    EXPECT_NEAR(r.interpreted[0], 92.082, 5e-4);
    EXPECT_NEAR(r.interpreted[1], 95.352, 5e-4);
    EXPECT_NEAR(r.interpreted[2], 48.597, 5e-4);
    EXPECT_NEAR(r.interpreted[3], 92.675, 5e-4);
    const std::vector<std::vector<double>> h2 = {{0.8929, 0.9368, 0.9328},
                                                 {0.9150, 0.9975, 0.9481},
                                                 {0.9283, 0.5149, 0.0147},
                                                 {0.9284, 0.9148, 0.9371}};
    ASSERT_EQ(r.h2.size(), 4u);
    for (size_t k = 0; k < 4; ++k)
        for (size_t c = 0; c < 3; ++c)
            EXPECT_NEAR(r.h2[k][c], h2[k][c], 5e-5) << k << " " << c;
}

} // namespace

// ---------------------------------------------------------------- factor analysis

// The rows of a loading table of factor analysis: name -> {R(r), h2} as printed,
// from the table whose header follows line `from` of the report.
std::map<QString, std::pair<QString, QString>> factorRows(const QStringList& report, int from) {
    std::map<QString, std::pair<QString, QString>> rows;
    const int head =
        report.indexOf(QStringLiteral("   j     Names of Columns      N                R(r)      h2"), from);
    for (int i = head + 2; i < report.size() && !report.at(i).isEmpty(); ++i) {
        const QStringList f = report.at(i).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        rows[f.at(1)] = {f.at(3), f.at(4)};
    }
    return rows;
}

TEST_F(LatentRunTest, GoldenFactorAnalysisOfAttitude) {
    // R's attitude: 7 columns and 30 objects allow 3 factors.
    load(QStringLiteral("Attitude.dat"), QStringLiteral("Attitude.riv"));
    options.mode = ModeFa;
    options.chosenNlv = 5;
    const LatentRunOutcome out = run();
    EXPECT_EQ(out.nlv, 3);
    EXPECT_EQ(feedback.bounds, std::vector<int>{3});
    EXPECT_TRUE(out.resultsReady);
    EXPECT_FALSE(out.dataResults);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(feedback.lastProgress, 100);
    EXPECT_GT(feedback.signsOfLife, 100); // the window blinks its digits meanwhile
    for (const QString& f : {kReportFile, kLoadPlot})
        compareWithGolden(results() + f, QStringLiteral("fa-attitude"), f);
    // No scores in factor analysis: the score files stay empty.
    EXPECT_TRUE(lines(kScorePlot).isEmpty());
    EXPECT_TRUE(lines(kBiplotPlot).isEmpty());

    // The communalities of three factors, as psych::fa(attitude, 3, fm = "pa",
    // rotate = "none", SMC = FALSE, max.iter = 5001) of R 4.2.2 gives them
    // (min.err = 1e-14), before and after the rotation.
    const QStringList r = lines(kReportFile);
    const char* names[] = {"rating", "complaints", "privileges", "learning", "raises", "critical", "advance"};
    const char* h2[] = {"0.7733", "0.8982", "0.3500", "0.7634", "0.7667", "0.3270", "0.7838"};
    const int three = r.indexOf(QStringLiteral("                       Number of Latent Variables  3"));
    ASSERT_GT(three, 0);
    const int rotation = r.indexOf(QStringLiteral("                              R O T A T I O N"), three);
    ASSERT_GT(rotation, three);
    for (int from : {three, rotation}) {
        const auto rows = factorRows(r, from);
        for (int b = 0; b < 7; ++b)
            EXPECT_EQ(rows.at(QString::fromLatin1(names[b])).second, QString::fromLatin1(h2[b])) << names[b];
    }

    // "LatLoad.plt": eleven loading columns, their names in order.
    TextTable load, overlay;
    ASSERT_TRUE(ReadMatrixFile(results() + kLoadPlot, load, overlay).ok);
    QStringList columnNames;
    for (int c = 1; c < load.colCount(); ++c)
        columnNames << load.cell(c, 0).trimmed();
    EXPECT_EQ(columnNames, (QStringList{"f11", "f21", "f22", "fRot21", "fRot22", "f31", "f32", "f33",
                                        "fRot31", "fRot32", "fRot33"}));
}

TEST_F(LatentRunTest, FactorAnalysisHeywoodCaseIsPulledBackToOne) {
    // R's swiss with two factors: Fertility's communality estimate passes 1.
    load(QStringLiteral("Swiss.dat"), QStringLiteral("Swiss.riv"));
    options.mode = ModeFa;
    options.chosenNlv = 2;
    ASSERT_TRUE(run().resultsReady);
    const QStringList r = lines(kReportFile);
    const int two = r.indexOf(QStringLiteral("                       Number of Latent Variables  2"));
    ASSERT_GT(two, 0);
    const auto rows = factorRows(r, two);
    EXPECT_EQ(rows.at(QStringLiteral("Fertility")).second, QStringLiteral("1.0000"));
    EXPECT_EQ(rows.size(), 6u);
    for (const auto& [name, values] : rows) {
        EXPECT_LE(parseNumber(values.second).value(), 1.0) << name.toStdString();
        EXPECT_LE(parseNumber(values.first).value(), 1.0) << name.toStdString();
    }
}

TEST_F(LatentRunTest, FactorAnalysisOfAnOrthogonalDesignEnds) {
    // A 2^3 factorial's A, B, C, AB, AC, BC: uncorrelated, so four columns
    // have no communality; the rotation once hung on them.
    std::vector<std::vector<double>> columns(6);
    for (int i = 0; i < 8; ++i) {
        const double a = i & 1 ? 1 : -1, b = i & 2 ? 1 : -1, c = i & 4 ? 1 : -1;
        const double row[] = {a, b, c, a * b, a * c, b * c};
        for (int j = 0; j < 6; ++j)
            columns[size_t(j)].push_back(row[j]);
    }
    grid(columns);
    options.mode = ModeFa;
    options.chosenNlv = 5;
    const LatentRunOutcome out = run();
    ASSERT_TRUE(out.resultsReady);
    EXPECT_EQ(out.nlv, 2); // six columns allow two factors
    TextTable load, overlay;
    ASSERT_TRUE(ReadMatrixFile(results() + kLoadPlot, load, overlay).ok);
    ASSERT_EQ(load.cell(4, 0).trimmed(), QStringLiteral("fRot21"));
    for (int c : {2, 3, 4, 5}) // f21, f22 and the rotated pair
        for (int i = 1; i <= 6; ++i) {
            const bool one = i == (c % 2 == 0 ? 1 : 2);
            EXPECT_EQ(parseNumber(load.cell(c, i)).value(), one ? 1.0 : 0.0)
                << load.cell(c, 0).toStdString() << " row " << i;
        }
}

TEST_F(LatentRunTest, FactorAnalysisBoundOverflowAndMissingCells) {
    // One column: no factor, nothing computed (error 5).
    grid({{1, 2, 4, 3, 7, 5, 6, 9}});
    options.mode = ModeFa;
    LatentRunOutcome out = run();
    EXPECT_EQ(messages, QStringList{latentErrorText(5)});
    EXPECT_EQ(out.maxNlv, 0);
    EXPECT_FALSE(out.resultsReady);
    EXPECT_TRUE(lines(kReportFile).isEmpty());

    // Values whose squares overflow: the correlations are not numbers, and
    // the run says so instead of extracting from them.
    grid({{1e200, 2e200, 4e200, 3e200, 7e200, 5e200, 6e200, 9e200},
          {2, 1, 3, 5, 4, 8, 6, 7},
          {1, 3, 2, 5, 4, 6, 8, 7},
          {3, 1, 2, 4, 6, 5, 7, 8}});
    out = run();
    EXPECT_FALSE(out.resultsReady);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("not finite"))) << messages[0].toStdString();

    // Missing cells: pairwise correlations, no refusal.
    load(QStringLiteral("Attitude.dat"), QStringLiteral("Attitude.riv"));
    xymat.setCell(2, 5, QString());
    xymat.setCell(6, 17, QString());
    out = run();
    EXPECT_TRUE(out.resultsReady);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(report().contains(QStringLiteral("NAN")));
}

// ---------------------------------------------------------------- CDA

TEST_F(LatentRunTest, CdaWithoutDampingGivesThePcaRun) {
    load(QStringLiteral("IrisSubset.dat"), QStringLiteral("IrisSubset.riv"));
    options.chosenNlv = 2;
    options.tTest = true; // as the CDA window starts
    ASSERT_TRUE(run().resultsReady);
    std::map<QString, QByteArray> pca;
    for (const QString& f : {kLoadPlot, kScorePlot, kBiplotPlot, QStringLiteral("RecoSourceX2.dat")})
        pca[f] = root.readBytes(QStringLiteral("Data/Results/") + f);

    options.mode = ModeCda;
    options.iterationsText = QStringLiteral("100");
    options.dampingText = QStringLiteral("0");
    const LatentRunOutcome out = run();
    ASSERT_TRUE(out.resultsReady);
    EXPECT_EQ(out.refinementPasses, 2); // one pass for each k
    for (const auto& [f, bytes] : pca)
        EXPECT_EQ(root.readBytes(QStringLiteral("Data/Results/") + f), bytes) << f.toStdString();
    const QString r = report();
    EXPECT_TRUE(r.contains(QStringLiteral("       Program CDA")));
    EXPECT_TRUE(r.contains(QStringLiteral("Information: Dumping factor  0\n")));
    EXPECT_TRUE(r.contains(QStringLiteral("Iteration =                   1")));
}

// The refinement itself, on all of iris from the outside PCA core.
class CdaRefinementTest : public LatentRunTest {
protected:
    void SetUp() override {
        LatentRunTest::SetUp();
        load(QStringLiteral("Iris.dat"), QStringLiteral("Iris.riv"));
        source = LatentSource(xymat, xyrid);
        Eigen::MatrixXd x(source.objects(), source.columns());
        for (int c = 1; c <= source.columns(); ++c)
            for (int i = 1; i <= source.objects(); ++i)
                x(i - 1, c - 1) = source.value(c, i);
        CoreRequest r;
        r.nlv = 2;
        r.x = &x;
        const CoreResult core = cores.compute(r);
        ASSERT_TRUE(core.ok);
        start.values = core.x.values;
        start.counts = core.x.cells;
        for (int i = 1; i <= source.objects(); ++i)
            start.usable.push_back(i);
        block.first = QStringLiteral("x");
    }
    // The criterion of `scores` (k latent variables), as the refinement computes it.
    double criterion(const LatentScores& scores, int k) {
        RegressionRequest r;
        r.k = k;
        r.block = block;
        r.tTest = true;
        r.withMatrices = false;
        regressOnLatent(source, scores, r, statistics, work);
        return cdaCriterion(work.fit);
    }
    CdaOutcome refine(LatentScores& scores, int k, double damping, int maxIterations) {
        CdaRequest r;
        r.k = k;
        r.nlv = 2;
        r.block = block;
        r.tTest = true;
        r.maxIterations = maxIterations;
        r.damping = damping;
        r.previous = criterion(scores, k);
        return refineCdaScores(source, scores, r, statistics, work);
    }

    LatentSource source;
    LatentScores start;
    BlockLetters block;
    std::vector<ColumnStatistics> statistics = std::vector<ColumnStatistics>(5);
    RegressionPass work;
};

TEST_F(CdaRefinementTest, CriterionNeverRisesAndARisingPassIsUndone) {
    for (int k = 1; k <= 2; ++k) {
        const double before = criterion(start, k);
        for (double damping : {0.0, 0.001, 0.01, 1.0, 1000.0, -0.0001, -0.001, -0.01}) {
            LatentScores scores = start;
            const CdaOutcome o = refine(scores, k, damping, 50);
            EXPECT_LE(o.criterion, before) << "k " << k << " damping " << damping;
            // The scores returned are those the criterion belongs to.
            EXPECT_EQ(criterion(scores, k), o.criterion) << "k " << k << " damping " << damping;
            EXPECT_GE(o.iterations, 1);
            EXPECT_LE(o.iterations, 50);
            if (damping == 0.0 || damping == 1000.0) {
                // No move, or a first move that raises the criterion: one pass,
                // and the core's scores stay.
                EXPECT_EQ(o.iterations, 1) << damping;
                EXPECT_EQ(scores.values, start.values) << damping;
            }
            ASSERT_EQ(o.deviations.rows(), 150);
            EXPECT_TRUE(o.deviations.allFinite()); // every object has values in every column
        }
    }
    // On these scores the deviations gain against their own sign: a small
    // negative damping keeps gaining for a while.
    LatentScores scores = start;
    const CdaOutcome o = refine(scores, 2, -0.0001, 50);
    EXPECT_GT(o.iterations, 1);
    EXPECT_LT(o.criterion, criterion(start, 2));
}

TEST_F(CdaRefinementTest, OnePassWhenOneIsAllowed) {
    LatentScores scores = start;
    const double before = criterion(start, 2);
    const CdaOutcome o = refine(scores, 2, -0.001, 1);
    EXPECT_EQ(o.iterations, 1);
    EXPECT_LT(o.criterion, before);
    EXPECT_NE(scores.values, start.values);
}

TEST_F(LatentRunTest, CdaCoefficientPrintedAsZeroMovesNothing) {
    // Column 1 is orthogonal to the score: its coefficient comes out exactly
    // 0 (these small integers keep the least squares exact), and its
    // deviation would be a division by zero. Without damping the scores
    // stay, so the printed table keeps the zero, and no score turns NaN.
    const std::vector<double> t{-1, -1, 0, 1, 1};
    grid({{1, -1, 0, -1, 1}, t, {1, 2, 4, 3, 7}});
    cores.pca = [&](const CoreRequest& r) {
        return fixedScores(r, [&](int i, int) { return QString::number(t[size_t(i - 1)]); });
    };
    options.mode = ModeCda;
    options.chosenNlv = 1; // three columns of five objects allow one
    options.iterationsText = QStringLiteral("5");
    options.dampingText = QStringLiteral("0");
    const LatentRunOutcome out = run();
    EXPECT_TRUE(out.resultsReady) << messages.join(QLatin1Char('|')).toStdString();
    const QStringList r = lines(kReportFile);
    const int loadings = r.indexOf(QStringLiteral("Loadings Matrix p"));
    ASSERT_GT(loadings, 0);
    EXPECT_EQ(r.at(loadings + 4).split(QLatin1Char(' '), Qt::SkipEmptyParts),
              (QStringList{QStringLiteral("1"), QStringLiteral("0.000E+00")}));
    const QString all = r.join(QLatin1Char('\n'));
    EXPECT_FALSE(all.contains(QStringLiteral("NAN")));
    EXPECT_FALSE(all.contains(QStringLiteral("INF")));
    // The scores in the plot file are numbers.
    TextTable scores, overlay;
    ASSERT_TRUE(ReadMatrixFile(results() + kScorePlot, scores, overlay).ok);
    for (int i = 1; i <= 5; ++i)
        EXPECT_TRUE(parseNumber(scores.cell(4, i)).has_value()) << scores.cell(4, i).toStdString();
}
