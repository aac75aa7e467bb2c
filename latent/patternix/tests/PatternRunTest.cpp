// The run layer of the pattern-model window: golden report and plot files of
// Fisher's iris data with two indicator patterns, the fit summary against R,
// the failures that leave no results, the checks before a run, the missing-
// pattern report and the residual cells.
//
// Golden files: latent/patternix/tests/golden/<case>/, produced by this code and
// checked by hand against the layouts; set TABULO_UPDATE_GOLDEN=1 to rewrite
// them. The order of their top ten residuals, ties included, is that of the
// literal exchange loop run in Python on y minus the species means. Numbers: R 4.2.2, deviance(lm(z ~ p1))
// and deviance(lm(z ~ p1 + p2)) of the standardised iris columns z (setosa and versicolor indicators p1, p2).

#include "latent/patternix/core/PatternRun.h"
#include "shared/core/DriveVectorFile.h"
#include "shared/core/MatrixFile.h"
#include "shared/core/NumberParse.h"
#include "shared/core/TextFile.h"
#include "shared/core/TextHelpers.h"
#include "shared/testing/GoldenFile.h"
#include "shared/testing/KeptText.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"

#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace tabulo;
using namespace tabulo::patternix;
using tabulo::testing::ScriptedUiServices;
using tabulo::testing::TempRoot;

namespace {

// Per iris column, the residual sums of squares of the standardised values
// with the first one and both patterns (R, as above); each column's total sum
// of squares is 149.
constexpr double kIrisRss[4][2] = {{72.3118989902286, 56.8128461199654},
                                   {94.759738485742, 89.2833557856261},
                                   {22.127102674116, 8.73561386045217},
                                   {31.6805534485029, 10.5964434149193}};

class PatternRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        root.mkdir(QStringLiteral("Data/Results"));
        load(QStringLiteral("IrisPatterns.dat"), QStringLiteral("IrisPatterns.riv"));
        options.resultsPath = results();
        options.sourcePath = QStringLiteral("Data/RivEzU/IrisPatterns.dat");
        options.driveVectorPath = QStringLiteral("Data/RivEzU/ridvec/IrisPatterns.riv");
        options.clock = ui.clock;
    }
    void load(const QString& dat, const QString& riv) {
        const QString data = TempRoot::sourceDir() + QStringLiteral("/latent/patternix/tests/data/");
        TextTable lines;
        ASSERT_TRUE(ReadMatrixFile(data + dat, xymat, lines).ok);
        ASSERT_TRUE(ReadDriveVectorFile(data + riv, xyrid).ok);
    }
    QString results() const { return root.path(QStringLiteral("Data/Results")) + QLatin1Char('/'); }
    QStringList report() const { return readTextLines(results() + QStringLiteral("TempResult.txt")).lines; }
    // The numbers behind `label` on the report's lines, in order.
    std::vector<double> numbersAfter(const QString& label) const {
        std::vector<double> out;
        for (const QString& line : report()) {
            const int at = line.indexOf(label);
            if (at < 0) continue;
            const QString rest = line.mid(at + label.size())
                                     .trimmed()
                                     .section(QLatin1Char(' '), 0, 0)
                                     .remove(QLatin1Char('%'));
            out.push_back(parseNumber(rest).value_or(std::nan("")));
        }
        return out;
    }

    ScriptedUiServices ui;
    TempRoot root;
    TextTable xymat, xyrid;
    PatternRunOptions options;
};

TEST_F(PatternRunTest, GoldenIrisRun) {
    const PatternRunOutcome out = runPatternModel(options, xymat, xyrid);
    ASSERT_TRUE(out.errors.empty()) << out.errors.front().toStdString();
    EXPECT_TRUE(out.modelled);
    for (const char* f : {"TempResult.txt", "LatLoad.plt", "LatScore.plt", "LatResid.plt"})
        tabulo::testing::expectMatchesGolden(results() + QString::fromLatin1(f),
                                             TempRoot::sourceDir() +
                                                 QStringLiteral("/latent/patternix/tests/golden/iris/") +
                                                 QString::fromLatin1(f),
                                             tabulo::testing::withClockPlaceholders);
}

// The user's names and paths reach every file whole, as the results viewer
// (readTextLines) and the plot window (ReadMatrixFile) read them; names that
// Windows-1250 carries leave the files as they were. A residual's name
// (9 characters of the column's, 10 of the object's) counts a character of
// two UTF-16 units once.
TEST_F(PatternRunTest, NamesWindows1250CannotCarryReachEveryFileWhole) {
    const TextTable iris = xymat;
    for (const tabulo::testing::KeptTextCase& c : tabulo::testing::keptTextCases()) {
        SCOPED_TRACE(c.what);
        xymat = iris;
        xymat.setCell(1, 0, c.text);
        xymat.setCell(0, 2, c.text);
        options.sourcePath = QStringLiteral("Data/") + c.text + QStringLiteral("/IrisPatterns.dat");
        ASSERT_TRUE(runPatternModel(options, xymat, xyrid).modelled);
        EXPECT_TRUE(report().contains(QStringLiteral("Source matrix:") + options.sourcePath));
        EXPECT_TRUE(report().join(QLatin1Char('\n')).contains(QStringLiteral("   1 ") + c.text))
            << "loadings";
        const struct {
            QString file;
            QStringList texts;
        } files[] = {
            {QStringLiteral("LatLoad.plt"), {c.text}},
            {QStringLiteral("LatScore.plt"), {c.text, c.text}},
            {QStringLiteral("LatResid.plt"),
             {cutToWidth(c.text, 9) + QLatin1Char('_') + cutToWidth(c.text, 10)}},
        };
        for (const auto& f : files)
            tabulo::testing::expectMatrixFileKeeps(results() + f.file, f.texts, c);
        tabulo::testing::expectEncodingFor(root.readBytes(QStringLiteral("Data/Results/TempResult.txt")), c,
                                           QStringLiteral("TempResult.txt"));
    }

    // The flower at the column name's ninth place is kept, the one after the
    // object name's tenth is not.
    xymat = iris;
    xymat.setCell(1, 0, QString(8, QLatin1Char('c')) + QStringLiteral("🌸x"));
    xymat.setCell(0, 2, QString(10, QLatin1Char('o')) + QStringLiteral("🌸"));
    ASSERT_TRUE(runPatternModel(options, xymat, xyrid).modelled);
    EXPECT_TRUE(
        tabulo::testing::matrixFileTexts(results() + QStringLiteral("LatResid.plt"))
            .contains(QString(8, QLatin1Char('c')) + QStringLiteral("🌸_") + QString(10, QLatin1Char('o'))));
}

TEST_F(PatternRunTest, StandardisedOutputInterpretsTheMeanCoefficientOfDetermination) {
    const PatternRunOutcome out = runPatternModel(options, xymat, xyrid);
    ASSERT_TRUE(out.modelled);
    const std::vector<double> interpreted = numbersAfter(QStringLiteral("Interpreted variability, % ="));
    const std::vector<double> rss = numbersAfter(QStringLiteral("Residual sum of square ="));
    const std::vector<double> tss = numbersAfter(QStringLiteral("Total sum of square ="));
    const std::vector<double> increment =
        numbersAfter(QStringLiteral("Increment of interpreted variability ="));
    ASSERT_EQ(interpreted.size(), 2u);
    ASSERT_EQ(increment.size(), 2u);
    double before = 0;
    for (int k = 1; k <= 2; ++k) {
        double sumRss = 0, meanR2 = 0;
        for (const auto& column : kIrisRss) {
            sumRss += column[k - 1];
            meanR2 += (1 - column[k - 1] / 149) / 4;
        }
        // Printed with three decimals, and in the E-form of four digits.
        EXPECT_NEAR(interpreted[k - 1], 100 * meanR2, 6e-4) << k;
        EXPECT_NEAR(rss[k - 1], sumRss, 5e-4 * sumRss) << k;
        EXPECT_NEAR(tss[k - 1], 596, 1e-9) << k;
        EXPECT_NEAR(increment[k - 1], 100 * meanR2 - before, 6e-3) << k;
        before = 100 * meanR2;
    }
    EXPECT_EQ(out.variance, static_cast<int>(std::lround(100 * (1 - 165.428239826681 / 596))));
}

TEST_F(PatternRunTest, AFailedModelLeavesEmptyFilesAndNoResiduals) {
    root.writeBytes(QStringLiteral("Data/Results/LatResid.plt"), "old\r\n");
    root.writeBytes(QStringLiteral("Data/Results/TempResult.txt"), "old\r\n");
    // Both blocks off: nothing is analysed.
    options.useX = options.useY = false;
    const PatternRunOutcome out = runPatternModel(options, xymat, xyrid);
    EXPECT_TRUE(out.started);
    EXPECT_FALSE(out.modelled);
    EXPECT_EQ(out.errors, std::vector<QString>{patternErrorText(5)});
    for (const char* f : {"TempResult.txt", "LatLoad.plt", "LatScore.plt"})
        EXPECT_TRUE(root.readBytes(QStringLiteral("Data/Results/") + QString::fromLatin1(f)).isEmpty()) << f;
    EXPECT_FALSE(QFile::exists(results() + QStringLiteral("LatResid.plt")));
    int row = 0, col = 0;
    EXPECT_FALSE(residualCell(out, 1, &row, &col));
}

TEST_F(PatternRunTest, WeightingIsCheckedBeforeAnyFileIsTouched) {
    xyrid.setCell(1, 6, QStringLiteral("w"));
    root.writeBytes(QStringLiteral("Data/Results/TempResult.txt"), "old\r\n");
    const struct {
        const char* width;
        const char* exponent;
        QString error;
    } cases[] = {
        {"abc", "2.0", conversionErrorText(QStringLiteral("abc"))},
        {"10.0", "", conversionErrorText(QString())},
        {"0", "2.0", QStringLiteral("Width must be greater than 0")},
        {"10.0", "-0.5", QStringLiteral("Exponent must not be negative")},
    };
    options.weighted = true;
    bool called = false;
    const PatternCore spy = [&](const ModelRequest& r) {
        called = true;
        return outsidePatternCore()(r);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        options.widthText = QString::fromLatin1(c.width);
        options.exponentText = QString::fromLatin1(c.exponent);
        const PatternRunOutcome out = runPatternModel(options, xymat, xyrid, spy);
        EXPECT_FALSE(out.started);
        EXPECT_EQ(out.errors, std::vector<QString>{c.error});
        EXPECT_EQ(root.readBytes(QStringLiteral("Data/Results/TempResult.txt")), QByteArray("old\r\n"));
    }
    EXPECT_FALSE(called);

    // Accepted: the model gets them, and the report says so as typed.
    options.widthText = QStringLiteral("1.5");
    options.exponentText = QStringLiteral("2.0");
    double width = 0, exponent = 0;
    const PatternCore record = [&](const ModelRequest& r) {
        width = r.options.width;
        exponent = r.options.exponent;
        return outsidePatternCore()(r);
    };
    EXPECT_TRUE(runPatternModel(options, xymat, xyrid, record).modelled);
    EXPECT_EQ(width, 1.5);
    EXPECT_EQ(exponent, 2.0);
    EXPECT_TRUE(report().contains(QStringLiteral("Information: Weighting used, Width = 1.5 Exponent = 2.0")));
}

TEST_F(PatternRunTest, StandardisationLeavesOutColumnsWithoutSpreadOrWithTwoValues) {
    // Column 1 constant, column 2 with two values only.
    for (int i = 1; i <= 150; ++i) {
        xymat.setCell(1, i, QStringLiteral("5"));
        if (i > 2) xymat.setCell(2, i, QString());
    }
    PatternRunOutcome out = runPatternModel(options, xymat, xyrid);
    EXPECT_EQ(out.droppedColumns, (std::vector<int>{1, 2}));
    EXPECT_EQ(out.residualColumns, (std::vector<int>{3, 4}));
    EXPECT_TRUE(out.modelled);
    for (const QString& line : report())
        EXPECT_FALSE(line.contains(QStringLiteral("SepalLength")) ||
                     line.contains(QStringLiteral("SepalWidth")))
            << line.toStdString();
    // Without standardisation they take part (and the constant one has no model).
    options.standardize = false;
    options.standardizedOutput = false;
    out = runPatternModel(options, xymat, xyrid);
    EXPECT_TRUE(out.droppedColumns.empty());
    EXPECT_EQ(out.residualColumns, (std::vector<int>{1, 2, 3, 4}));
    const QStringList lines = report();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString& l) {
        return l.startsWith(QStringLiteral("   1 SepalLength")) &&
               l.endsWith(QStringLiteral("  150   Regression Model is not Valide"));
    }));
}

TEST_F(PatternRunTest, MissingPatternCellsTakeTheModelsSums) {
    // "-" in the versicolor pattern of object 1: the model's own sums.
    xymat.setCell(6, 1, QStringLiteral("-"));
    options.missingPattern = true;
    options.standardizedOutput = false;
    const PatternRunOutcome out = runPatternModel(options, xymat, xyrid);
    ASSERT_TRUE(out.modelled);
    const QStringList lines = report();
    EXPECT_TRUE(
        lines.contains(QStringLiteral("   j     Names of Columns      N       s        R(r)      h2")));
    EXPECT_FALSE(lines.contains(
        QStringLiteral("   j     Names of Columns      N       s        R(r)      h2       MS")));
    // No constant column in the coefficient table, no NaN anywhere.
    EXPECT_TRUE(lines.contains(QStringLiteral("   j       p1         p2         ")));
    for (const QString& line : lines)
        EXPECT_FALSE(line.contains(QStringLiteral("NAN"))) << line.toStdString();
    // The sums are those of the standardised working values.
    const std::vector<double> tss = numbersAfter(QStringLiteral("Total sum of square ="));
    ASSERT_EQ(tss.size(), 2u);
    EXPECT_NEAR(tss[1], 596, 1e-9);

    // A column the model cannot fit (3 values: no degrees of freedom left) is
    // not valid, and its sums stay out.
    for (int i = 4; i <= 150; ++i)
        xymat.setCell(2, i, QString());
    options.standardize = false;
    ASSERT_TRUE(runPatternModel(options, xymat, xyrid).modelled);
    const QStringList after = report();
    EXPECT_TRUE(std::any_of(after.begin(), after.end(), [](const QString& l) {
        return l.startsWith(QStringLiteral("   2 SepalWidth")) &&
               l.endsWith(QStringLiteral("    3   Regression Model is not Valide"));
    }));
    for (const QString& line : after)
        EXPECT_FALSE(line.contains(QStringLiteral("NAN"))) << line.toStdString();
    const std::vector<double> points = numbersAfter(QStringLiteral("Sum of source point ="));
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[1], 453); // the points are counted all the same
}

TEST_F(PatternRunTest, ResidualCellsMapToObjectAndColumn) {
    options.useY = true;
    xyrid.setCell(1, 2, QStringLiteral("y"));
    xyrid.setCell(1, 3, QStringLiteral("z"));
    const PatternRunOutcome out = runPatternModel(options, xymat, xyrid);
    ASSERT_TRUE(out.modelled);
    EXPECT_EQ(out.residualColumns, (std::vector<int>{1, 2, 4}));
    const struct {
        int position;
        bool ok;
        int row, col;
    } cases[] = {{1, true, 1, 1},  {150, true, 150, 1}, {151, true, 1, 2}, {450, true, 150, 4},
                 {0, false, 0, 0}, {451, false, 0, 0},  {-3, false, 0, 0}};
    for (const auto& c : cases) {
        int row = 0, col = 0;
        EXPECT_EQ(residualCell(out, c.position, &row, &col), c.ok) << c.position;
        EXPECT_EQ(row, c.row) << c.position;
        EXPECT_EQ(col, c.col) << c.position;
    }
    const QStringList head = readTextLines(results() + QStringLiteral("LatResid.plt")).lines.mid(0, 4);
    EXPECT_EQ(head.mid(1), (QStringList{QStringLiteral("         3"), QStringLiteral("       450"),
                                        QStringLiteral("Xexp[j,i]           0.0")}));
}

// 30 objects on a line through the pattern and one far out on the same line.
void leverageData(TextTable& data, TextTable& roles, const QString& patternRole) {
    data = TextTable(4, 32);
    roles = TextTable(2, 4);
    const char* names[] = {"", "A", "B", "P"};
    for (int c = 1; c <= 3; ++c) {
        data.setCell(c, 0, QString::fromLatin1(names[c]));
        roles.setCell(1, c, c < 3 ? QStringLiteral("x") : patternRole);
    }
    for (int i = 1; i <= 31; ++i) {
        const double p = i <= 30 ? (i % 10) / 10.0 : 8.0;
        // A small wobble of its own per object, none for the far one.
        const double e = i <= 30 ? 0.05 * std::sin(i * 1.7) : 0;
        data.setCell(0, i, QStringLiteral("o%1").arg(i));
        data.setCell(1, i, QString::number(2 * p + e + (i > 30 ? 3.0 : 0)));
        data.setCell(2, i, QString::number(-p + e * 0.5 + (i > 30 ? 2.0 : 0)));
        data.setCell(3, i, QString::number(p));
    }
}

TEST_F(PatternRunTest, AWeightedPatternPutsTheLeveragePointAtTheTopOfTheResiduals) {
    auto firstTopLine = [this] {
        const QStringList lines = report();
        const int at =
            lines.indexOf(QStringLiteral("  Column                Row                Xexp[j,i]-Xpred[j,i]"));
        return at >= 0 ? lines.value(at + 2) : QString();
    };
    leverageData(xymat, xyrid, QStringLiteral("p"));
    ASSERT_TRUE(runPatternModel(options, xymat, xyrid).modelled);
    EXPECT_FALSE(firstTopLine().contains(QStringLiteral("o31"))) << firstTopLine().toStdString();

    leverageData(xymat, xyrid, QStringLiteral("w"));
    options.weighted = true;
    options.widthText = QStringLiteral("1");
    options.exponentText = QStringLiteral("2");
    ASSERT_TRUE(runPatternModel(options, xymat, xyrid).modelled);
    EXPECT_TRUE(firstTopLine().startsWith(QStringLiteral("  A  o31   "))) << firstTopLine().toStdString();
}

// The names of the columns of a plot file: every line that follows a value
// line ending in "#" and is none itself, after the three header lines.
QStringList plotColumnNames(const QString& path) {
    const QStringList lines = readTextLines(path).lines;
    QStringList names;
    for (int i = 3; i < lines.size(); ++i)
        if (!lines[i].endsWith(QLatin1Char('#'))) names << lines[i].trimmed();
    return names;
}

TEST_F(PatternRunTest, TablesOfEveryKOnlyWithTheTTest) {
    // Sepal length as a third pattern: K = 3 over the other three columns.
    xyrid.setCell(1, 1, QStringLiteral("p"));
    options.standardizedOutput = false;
    ASSERT_TRUE(runPatternModel(options, xymat, xyrid).modelled);
    auto count = [this](const QString& text) {
        int n = 0;
        for (const QString& line : report())
            if (line.startsWith(text)) ++n;
        return n;
    };
    EXPECT_EQ(count(QStringLiteral("Regeression with Nonstandardized Source Matrix X  ")), 3);
    EXPECT_EQ(count(QStringLiteral("Iteration =          ")), 3);
    EXPECT_EQ(count(QStringLiteral("Loadings Matrix p")), 1);
    EXPECT_EQ(count(QStringLiteral("Score Matrix")), 1);
    EXPECT_EQ(count(QStringLiteral("Latent Variable ")), 3);
    // Nonstandardised output: the constant heads the coefficients.
    EXPECT_EQ(count(QStringLiteral("   j       p0         p1         p2         p3         ")), 1);
    EXPECT_EQ(plotColumnNames(results() + QStringLiteral("LatLoad.plt")),
              (QStringList{"p11", "p21", "p22", "p31", "p32", "p33"}));
    EXPECT_EQ(
        plotColumnNames(results() + QStringLiteral("LatScore.plt")),
        (QStringList{"SepalWidth", "PetalLength", "PetalWidth", "t11", "t21", "t22", "t31", "t32", "t33"}));

    options.tTest = true;
    ASSERT_TRUE(runPatternModel(options, xymat, xyrid).modelled);
    EXPECT_EQ(
        count(QStringLiteral("Information: t-Test of validity of regression coefficients was applicated")),
        1);
    EXPECT_EQ(count(QStringLiteral("Loadings Matrix p")), 3);
    EXPECT_EQ(count(QStringLiteral("Score Matrix")), 3);
    EXPECT_EQ(count(QStringLiteral("Iteration =          ")), 3);
}

} // namespace
