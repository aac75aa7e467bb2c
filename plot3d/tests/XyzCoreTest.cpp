// xyz tables between text and numbers, the shapes window's input steps and
// the formula chain: with the compile service's stand-in compiler and a
// stand-in formula library for the steps around the compiler, and once with
// Free Pascal itself.

#include "plot3d/core/FormulaChain.h"
#include "plot3d/core/ShapeInput.h"
#include "plot3d/core/XyzText.h"
#include "shared/testing/QtPrinters.h"
#include "shared/testing/TempRoot.h"
#include "shared/userfn/UserFunctionCompiler.h"
#include "shared/userfn/UserFunctionHost.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace tabulo;
using namespace tabulo::plot3d;
using tabulo::testing::TempRoot;

namespace {

// A text table as the matrix-file reader fills it: rows of cells, row 0 the
// x values and column 0 the y values.
TextTable grid(const std::vector<QStringList>& rows) {
    // The constructor takes columns before rows, and the column count comes from the first row
    // alone. So `rows` must not be empty, and a later row shorter than the first would be read
    // past its end.
    TextTable t(int(rows.front().size()), int(rows.size()));
    for (int r = 0; r < t.rowCount(); ++r)
        for (int c = 0; c < t.colCount(); ++c)
            t.setCell(c, r, rows[std::size_t(r)][c]);
    return t;
}

} // namespace

// Row 0 and column 0 of the text become the x and y headers, so z(c, r) counts from 1 and comes
// from text cell (c, r). The padded " 2.5 " and "20      " must still read as numbers, and "-4E2"
// as -400.
TEST(XyzText, ATableConvertsWithBlankCellsMissing) {
    const XyzConversion t =
        xyzFromText(grid({{"Vexa", "1", " 2.5 "}, {"10", "3", ""}, {"20      ", "   ", "-4E2"}}),
                    kViewerMissingHeaderText);
    ASSERT_TRUE(t.ok()) << t.error.toStdString();
    // Blank body cells do not stop the conversion: ok() stays true and this flag reports them.
    // Here two are blank, z(2, 1) as an empty string and z(1, 2) as spaces only.
    EXPECT_TRUE(t.missingData);
    EXPECT_EQ(t.table.x(2), 2.5);
    EXPECT_EQ(t.table.y(2), 20);
    EXPECT_EQ(t.table.z(1, 1), 3);
    EXPECT_TRUE(isMissing(t.table.z(2, 1)));
    EXPECT_EQ(t.table.z(2, 2), -400);
}

// Blank headers, of spaces or empty, are refused while blank body cells are accepted. The fourth
// case has both faults, empty y headers and text as x names: the header message comes first and
// the data matrix hint follows on its own line.
TEST(XyzText, MissingHeadersAndNonNumbersStopWithTheirMessages) {
    const struct {
        std::vector<QStringList> rows;
        QString message;
    } cases[] = {
        {{{"", "1", "  "}, {"10", "3", "4"}}, kViewerMissingHeaderText},
        {{{"", "1", "2"}, {"", "3", "4"}}, kViewerMissingHeaderText},
        // A column or row name that is text: a data matrix, and said so.
        {{{"", "1", "x"}, {"10", "3", "4"}},
         QStringLiteral("'x' is not a valid floating point value\n") + kDataMatrixNotXyzText},
        {{{"", "X", "Z"}, {"", "3", "4"}},
         kViewerMissingHeaderText + QLatin1Char('\n') + kDataMatrixNotXyzText},
        // A cell that is text is only that.
        {{{"", "1", "2"}, {"10", "3", "NAN"}}, QStringLiteral("'NAN' is not a valid floating point value")},
    };
    for (const auto& c : cases) {
        const XyzConversion t = xyzFromText(grid(c.rows), kViewerMissingHeaderText);
        EXPECT_EQ(t.error, c.message);
        // A refused conversion must leave no half-filled table behind, even when the bad cell is
        // the last one read, as with 'NAN' in the final case.
        EXPECT_TRUE(t.table.isEmpty());
    }
}

TEST(XyzText, TheHandBackTextHas15SignificantDigitsAndBlankMissingCells) {
    XyzTable t(2, 1);
    // In binary this sum is 0.30000000000000004. Rounding to 15 significant digits gives back
    // "0.3", whereas 17 digits would show the tail.
    t.x(1) = 0.1 + 0.2;
    t.x(2) = 1e-5;
    t.y(1) = -3.8;
    // z(2, 1) is left unset on purpose: the cells of a new table start as missing values, and the
    // last check expects this one as an empty cell.
    t.z(1, 1) = 0.398942280401433;
    const TextTable text = xyzToText(t);
    // One header column and one header row are added to the 2 x 1 table, which gives 3 columns and
    // 2 rows with an empty corner.
    EXPECT_EQ(text.colCount(), 3);
    EXPECT_EQ(text.rowCount(), 2);
    EXPECT_EQ(text.cell(0, 0), QString());
    EXPECT_EQ(text.cell(1, 0), QStringLiteral("0.3"));
    EXPECT_EQ(text.cell(2, 0), QStringLiteral("1E-5"));
    EXPECT_EQ(text.cell(0, 1), QStringLiteral("-3.8"));
    EXPECT_EQ(text.cell(1, 1), QStringLiteral("0.398942280401433"));
    EXPECT_EQ(text.cell(2, 1), QString());
}

TEST(XyzText, PickingKeepsRowsWithAllThreeCellsAndStopsAtANonNumber) {
    // Columns: name, X, Y, Z, other.
    TextTable data = grid({{"Vexa", "X", "Y", "Z", "W"},
                           {"a", "1", "10", "5", "x"},
                           {"b", "2", "10", "", "x"},
                           {"c", "2", "          ", "7", "x"},
                           {"d", "2", "20", "8", "x"}});
    // Arguments 1, 2 and 3 are the columns for X, Y and Z. Rows a (1, 10, 5) and d (2, 20, 8) are
    // complete, so the axes are x = 1, 2 and y = 10, 20: two points on a grid of four nodes.
    XyzConversion t = pickedXyzTable(data, 1, 2, 3);
    ASSERT_TRUE(t.ok());
    ASSERT_EQ(t.table.nx(), 2);
    ASSERT_EQ(t.table.ny(), 2);
    EXPECT_EQ(t.table.z(1, 1), 5);
    EXPECT_EQ(t.table.z(2, 2), 8);
    // The node x = 2, y = 10 is where row b would have gone. Its Z cell is empty, so the node
    // exists only because a supplies the y and d the x, and it stays missing.
    EXPECT_TRUE(isMissing(t.table.z(2, 1)));
    // Rows b and c are left out, and counted.
    EXPECT_EQ(t.picking.rows, 2);
    // `rows` counts the rows that were kept, so the four data rows split into 2 kept and 2 left
    // out. Notes such as "2 of 28 rows merged" therefore do not include the rows left out.
    EXPECT_EQ(t.picking.leftOut, 2);
    // Column 4 holds text in every row. Unlike an empty cell, which only drops its row, a cell
    // that is not a number ends the whole picking with an error.
    t = pickedXyzTable(data, 1, 2, 4);
    EXPECT_EQ(t.error, QStringLiteral("'x' is not a valid floating point value"));
}

TEST(XyzText, ThePickingNoteSaysWhatBecameOfTheRows) {
    const auto summary = [](int rows, int leftOut, int merged, int differing, double gapX, double gapY) {
        PickingSummary s;
        s.rows = rows;
        s.leftOut = leftOut;
        s.merged = merged;
        s.mergedDiffering = differing;
        s.largestGapX = gapX;
        s.largestGapY = gapY;
        return s;
    };
    // The wording hangs on mergedDiffering: at 0 the merged rows had "the same X and Y", above 0
    // they were "within 0.1 %". A gap is named only for an axis where it is not 0, and is rounded
    // for display, so 0.159999999999997 reads 0.16.
    const struct {
        PickingSummary s;
        QString note;
    } cases[] = {
        {summary(31, 0, 0, 0, 0, 0), QString()},
        {summary(31, 0, 2, 0, 0, 0),
         QStringLiteral("2 of 31 rows merged into a later row with the same X and Y")},
        {summary(1000, 0, 596, 595, 0.159999999999997, 0.0300000000000011),
         QStringLiteral(
             "596 of 1000 rows merged into a later row with X and Y within 0.1 % of a neighbouring "
             "value (largest gap joined: X 0.16, Y 0.03)")},
        // Exact merges only, but different values joined elsewhere.
        {summary(10, 0, 1, 0, 0, 0.0499999999999972),
         QStringLiteral(
             "1 of 10 rows merged into a later row with the same X and Y (largest gap joined: Y 0.05)")},
        {summary(10, 0, 0, 0, 0.002, 0),
         QStringLiteral("X or Y values within 0.1 % of a neighbouring value joined (largest gap: X 0.002)")},
        {summary(28, 1, 0, 0, 0, 0), QStringLiteral("1 row left out for an empty X, Y or Z cell")},
        {summary(28, 3, 2, 0, 0, 0),
         QStringLiteral("2 of 28 rows merged into a later row with the same X and Y; 3 rows left out for an "
                        "empty X, Y or Z cell")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pickingNote(c.s), c.note);
        // An empty note leaves the instruction untouched, without a line break or a point count.
        // The expected count is taken from points() itself, so this checks the text around the
        // number, not the number.
        EXPECT_EQ(withPickingNote(QStringLiteral("Examine"), c.s),
                  c.note.isEmpty() ? QStringLiteral("Examine")
                                   : QStringLiteral("Examine\n") + c.note + QStringLiteral(": ") +
                                         QString::number(c.s.points()) + QStringLiteral(" points"));
    }
    // The note goes in brackets after the point count, and an empty note must not leave empty
    // brackets. The next check covers the singular "1 point".
    EXPECT_EQ(fitReportText(QStringLiteral("Interpreted variability = 45.69 %"), 404, QString()),
              QStringLiteral("Interpreted variability = 45.69 %\nFitted to 404 points"));
    EXPECT_EQ(fitReportText(QStringLiteral("V"), 1, QStringLiteral("3 rows left out")),
              QStringLiteral("V\nFitted to 1 point (3 rows left out)"));
}

TEST(ShapeInput, InputSortsNormalisesAndKeepsTheFrameOfTheTableAsRead) {
    // Both axes are given in descending order, so sorting has to move the z values along with the
    // headers: the 20 under x = -2, y = 1 ends up at z(1, 1), and the blank cell at z(1, 2).
    const ShapeInput in = prepareShapeInput(grid({{"", "8", "-2"}, {"3", "10", ""}, {"1", "30", "20"}}));
    ASSERT_TRUE(in.ok());
    EXPECT_TRUE(in.missingData);
    EXPECT_EQ(in.table.x(1), 0.0);    // -2 sorted first
    EXPECT_EQ(in.table.y(1), 0.0);    // 1 sorted first
    EXPECT_EQ(in.table.z(1, 1), 0.5); // z(-2, 1) = 20 of 10..30
    EXPECT_TRUE(isMissing(in.table.z(1, 2)));
    // The frame is in the units of the data, with a margin of a tenth of the range on each side:
    // left is -2 - 0.1 * 10 = -3, and top is 3 + 0.1 * 2 = 3.2.
    EXPECT_DOUBLE_EQ(in.frame.left, -3);
    EXPECT_DOUBLE_EQ(in.frame.top, 3.2);

    // The gap-filled table comes back in [0, 1]; the frame stays that of the
    // data.
    ShapeInput filled = in;
    XyzTable dense(3, 2);
    for (int c = 1; c <= 3; ++c)
        dense.x(c) = (c - 1) / 2.0;
    dense.y(1) = 0;
    dense.y(2) = 1;
    // The body is stored with x running fastest, so 0.1 is z(3, 1), and the values span only 0.1
    // to 1. takeFilledTable has to stretch them again: (0.1 - 0.1) / 0.9 = 0.
    dense.body() = {0.5, 0.2, 0.1, 1, 0.8, 0.6};
    filled.takeFilledTable(dense);
    EXPECT_FALSE(filled.missingData);
    EXPECT_EQ(filled.table.nx(), 3);
    EXPECT_DOUBLE_EQ(filled.table.z(3, 1), 0.0);
    // A frame recomputed from the filled table would start at -0.1 and be 1.2 wide. Keeping -3 and
    // 12, which is 10 plus two margins of 1, holds the axes on the original data.
    EXPECT_DOUBLE_EQ(filled.frame.left, -3);
    EXPECT_DOUBLE_EQ(filled.frame.width, 12);

    // Blank headers are refused here too, but with the text of the shapes window instead of the
    // viewer's.
    EXPECT_EQ(prepareShapeInput(grid({{"", "", "2"}, {"3", "10", "1"}})).error, kShapeMissingHeaderText);
}

namespace {

// Each test gets its own temporary root and runs the whole chain through draw(). Tests change
// `settings` before calling draw(), which reads them at the time of the call.
class FormulaChainTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The trailing slash is needed because file names are appended directly, as in the
        // expected message with compileDir + "zFunkce.so".
        compileDir = root.mkdir(QStringLiteral("Data/Compile")) + QLatin1Char('/');
        qputenv("FAKE_LIBRARY", FORMULA_FIXTURE);
        settings = userfn::UserFunctionSettings::load();
        settings.compilerPath = QStringLiteral(FAKE_COMPILER);
        // These limits override what load() returned. The evaluation limit also appears in an
        // expected message, "no result within 1 s.", so changing it means changing that text.
        settings.compileSeconds = 5;
        settings.evaluationSeconds = 1;
    }
    // The environment belongs to the whole process, so the variable would otherwise carry over
    // into tests that run later.
    void TearDown() override { qunsetenv("FAKE_LIBRARY"); }
    FormulaSurface draw(const QStringList& memo, const GridFields& fields = GridFields{}) const {
        return compileAndSample(compileDir, memo, viewerFormulaGrid(fields), settings);
    }

    TempRoot root;
    QString compileDir;
    userfn::UserFunctionSettings settings;
};

} // namespace

TEST_F(FormulaChainTest, TheSourceIsWrittenAfterTheOldFilesAreRemoved) {
    root.writeBytes(QStringLiteral("Data/Compile/zFunkce.dpr"), "old source\r\n");
    root.writeBytes(QStringLiteral("Data/Compile/zFunkce.so"), "old library");
    // The shapes window's memo: the formula, an empty line and a blank.
    QStringList memo = defaultFormulaLines();
    // The two extra lines must reach the source unchanged, as "\r\n" and " \r\n" just before
    // "end;", because the memo is copied line by line and not trimmed.
    memo << QString() << QStringLiteral(" ");
    const FormulaSurface s = draw(memo);
    ASSERT_TRUE(s.ok()) << s.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(root.readBytes(QStringLiteral("Data/Compile/zFunkce.dpr")),
              QByteArray("library zFunkce;\r\n"
                         "  uses SysUtils, Dialogs, Controls;\r\n"
                         "function ZavisleProm(x,y:Double):Double;\r\n"
                         "  begin\r\n"
                         "Result:=1/sqrt(2*Pi)*\r\n"
                         "exp(-0.5*(sqr(x)+sqr(y)));\r\n"
                         "\r\n"
                         " \r\n"
                         "end;\r\n"
                         "exports \r\n"
                         "ZavisleProm;\r\n"
                         "begin\r\n"
                         "end.\r\n"));
    EXPECT_NE(root.readBytes(QStringLiteral("Data/Compile/zFunkce.so")), QByteArray("old library"));
    // The stand-in library computes the default formula: 40 x 40 values, the
    // centre (0, 0) at column 20 and row 20.
    ASSERT_EQ(s.table.nx(), 40);
    ASSERT_EQ(s.table.ny(), 40);
    EXPECT_NEAR(s.table.z(20, 20), 0.39894228040143265, 1e-15);
}

// Each failure in order, the window's own message first and why below it:
// the compiler's error placed in the memo as typed, why the library did not
// load, why the call ended.
TEST_F(FormulaChainTest, EachFailureGivesItsMessagesInOrder) {
    // A library file that does not load, and one without ZavisleProm.
    const QString notALibrary = root.writeBytes(QStringLiteral("not-a-library.so"), "text");
    const QString compileFailed = kCompileFailedText + QStringLiteral("\n\n");
    const QString callFailed = kCalculationFailedText + QStringLiteral("\n\nThe function failed: ");
    // The fields are begin, end and divisions for x, then for y. Sampling leaves out the begin
    // value, so {1000, 1001, 1, ...} evaluates x = 1001 alone. The formula library misbehaves at
    // chosen x values: 1001 divides by zero, 1002 never returns, 1011 deletes a file, 1012 sends
    // its own reply and 1003 gives NaN.
    const struct {
        const char* name;
        QString compiler;
        QString library;
        QStringList memo;
        GridFields fields;
        QStringList messages;
        bool failAtLoad = false;
    } cases[] = {
        {"no compiler",
         root.path(QStringLiteral("no-fpc")),
         FORMULA_FIXTURE,
         defaultFormulaLines(),
         {},
         {QStringLiteral("File DCC32.EXE was not found !"), kCompileFailedText}},
        {"syntax error on the memo's second line",
         QStringLiteral(FAKE_COMPILER),
         FORMULA_FIXTURE,
         {QStringLiteral("z:=1;"), QStringLiteral("  Result:=SYNTAX;")},
         {},
         {compileFailed + QStringLiteral("Line 2, column 11: Identifier not found \"SYNTAX\"")}},
        {"a formula that ends the library",
         QStringLiteral(FAKE_COMPILER),
         FORMULA_FIXTURE,
         {QStringLiteral("Result:=x;"), QStringLiteral("end;"), QStringLiteral("exports ZavisleProm;")},
         {},
         {QStringLiteral("The function text must not end the library"), kCompileFailedText}},
        {"not loadable",
         QStringLiteral(FAKE_COMPILER),
         notALibrary,
         defaultFormulaLines(),
         {},
         {compileFailed + QStringLiteral("The library ") + compileDir +
          QStringLiteral("zFunkce.so cannot be loaded.")}},
        {"no entry",
         QStringLiteral(FAKE_COMPILER),
         QStringLiteral(LIBRARY_WITHOUT_ENTRY),
         defaultFormulaLines(),
         {},
         {compileFailed + QStringLiteral("The library has no entry ZavisleProm.")}},
        {"start-up code that fails",
         QStringLiteral(FAKE_COMPILER),
         FORMULA_FIXTURE,
         defaultFormulaLines(),
         {},
         {kCalculationFailedText +
          QStringLiteral("\n\nThe library was built, but its own code failed while it was loaded: invalid "
                         "memory access.")},
         true},
        {"integer division by zero",
         QStringLiteral(FAKE_COMPILER),
         FORMULA_FIXTURE,
         defaultFormulaLines(),
         {1000, 1001, 1, 0, 1, 1},
         {callFailed + QStringLiteral("arithmetic fault (such as an integer division by zero).")}},
        {"endless",
         QStringLiteral(FAKE_COMPILER),
         FORMULA_FIXTURE,
         defaultFormulaLines(),
         {1000, 1002, 1, 0, 1, 1},
         {callFailed + QStringLiteral("no result within 1 s.")}},
        {"deleting a file",
         QStringLiteral(FAKE_COMPILER),
         FORMULA_FIXTURE,
         defaultFormulaLines(),
         {1010, 1011, 1, 0, 1, 1},
         {callFailed + QStringLiteral("a refused system call (a user function may not start programs, reach "
                                      "the network or change files).")}},
        {"a reply of its own",
         QStringLiteral(FAKE_COMPILER),
         FORMULA_FIXTURE,
         defaultFormulaLines(),
         {1011, 1012, 1, 0, 1, 1},
         {callFailed + userfn::kBrokenHelperText + QLatin1Char('.')}},
        // x = 1003 alone: every sample NaN.
        {"no finite value",
         QStringLiteral(FAKE_COMPILER),
         FORMULA_FIXTURE,
         defaultFormulaLines(),
         {1002, 1003, 1, 0, 1, 3},
         {kNoFiniteValueText}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        settings.compilerPath = c.compiler;
        // The cases share one fixture, so the extra environment is cleared each time. Otherwise
        // FORMULA_FAIL_AT_LOAD would stay set and the cases after the start-up one would fail at
        // loading too.
        settings.extraHelperEnvironment = QProcessEnvironment();
        if (c.failAtLoad) settings.extraHelperEnvironment.insert(QStringLiteral("FORMULA_FAIL_AT_LOAD"), "1");
        qputenv("FAKE_LIBRARY", QFile::encodeName(c.library));
        const FormulaSurface s = draw(c.memo, c.fields);
        EXPECT_EQ(s.messages, c.messages);
        EXPECT_TRUE(s.table.isEmpty());
    }
}

TEST_F(FormulaChainTest, NonFiniteSamplesAreMissingValues) {
    // With two divisions the step is 1 and the samples are x = 1003 and 1004. One finite value is
    // enough for success; only a table without any is refused.
    const FormulaSurface s = draw(defaultFormulaLines(), {1002, 1004, 2, 0, 1, 1});
    ASSERT_TRUE(s.ok());
    ASSERT_EQ(s.table.nx(), 2);
    EXPECT_TRUE(isMissing(s.table.z(1, 1))); // x = 1003 gives NaN
    EXPECT_FALSE(isMissing(s.table.z(2, 1)));
}

TEST(FormulaFields, TheSixFieldsAreNumbersAndTheDivisionsWholeCountsInRange) {
    // The limits are inclusive: 1000 passes and 1001 does not, and the lower one is the caller's,
    // so 1 division passes with a minimum of 1 but not of 2. "2.5" fails as a whole number before
    // any range applies.
    const struct {
        GridFieldTexts texts;
        int minDivisions;
        QString message;
    } cases[] = {
        {{"-4", "4", "40", "-4", "4", "40"}, 1, QString()},
        {{" -4.5 ", "4", "1", "-4", "4", "1000"}, 1, QString()},
        {{"-4,5", "4", "40", "-4", "4", "40"},
         1,
         QStringLiteral("'-4,5' is not a valid floating point value")},
        {{"-4", "4", "2.5", "-4", "4", "40"}, 1, QStringLiteral("'2.5' is not a valid integer value")},
        {{"-4", "4", "40", "-4", "4", "0"}, 1, kDivisionsOutOfRangeText},
        {{"-4", "4", "1001", "-4", "4", "40"}, 1, kDivisionsOutOfRangeText},
        {{"-4", "4", "1", "-4", "4", "60"}, 2, kDivisionsOutOfRangeText},
        {{"-4", "4", "-3", "-4", "4", "60"}, 2, kDivisionsOutOfRangeText},
    };
    for (const auto& c : cases) {
        QString message;
        const std::optional<GridFields> f = parseGridFields(c.texts, c.minDivisions, &message);
        EXPECT_EQ(message, c.message) << c.texts.xDivisions.toStdString();
        // A result and a message exclude each other: the fields come back exactly when the message
        // is empty.
        EXPECT_EQ(f.has_value(), c.message.isEmpty());
    }
    QString message;
    const std::optional<GridFields> f = parseGridFields({" -4.5 ", "4", "1", "-4", "4", "1000"}, 1, &message);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->xBegin, -4.5);
    EXPECT_EQ(f->yDivisions, 1000);
}

// The default formula built by Free Pascal and sampled by the helper: at
// (0, 0) it is 1/sqrt(2 pi) = 0.398942280401433 (R: dnorm(0)^2*sqrt(2*pi)).
TEST_F(FormulaChainTest, TheDefaultFormulaBuiltByFreePascal) {
    settings.compilerPath = QStringLiteral("/usr/bin/fpc");
    settings.compileSeconds = 60;
    // A missing compiler fails this test instead of skipping it, so a machine without Free Pascal
    // cannot pass unnoticed.
    ASSERT_FALSE(userfn::resolvedCompiler(settings).isEmpty())
        << "Free Pascal (package fp-compiler) is missing";
    const FormulaSurface s = draw(defaultFormulaLines());
    ASSERT_TRUE(s.ok()) << s.messages.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(s.table.nx(), 40);
    // The step is 8 / 40 = 0.2 and the first sample lies one step after -4, so sample 20 is -4 +
    // 20 * 0.2 = 0 and sample 40 is the end value 4.
    EXPECT_DOUBLE_EQ(s.table.x(20), 0.0);
    EXPECT_DOUBLE_EQ(s.table.y(20), 0.0);
    EXPECT_NEAR(s.table.z(20, 20), 0.398942280401433, 1e-15);
    // z(4, -4) = exp(-16) / sqrt(2 pi) (R: dnorm(4)*dnorm(4)*sqrt(2*pi)).
    EXPECT_NEAR(s.table.z(40, 40), 4.4895039227874893e-08, 1e-20);
}

// 1/(x - x) built by Free Pascal is not finite anywhere: nothing to draw.
TEST_F(FormulaChainTest, AFormulaWithoutAFiniteValueBuiltByFreePascal) {
    settings.compilerPath = QStringLiteral("/usr/bin/fpc");
    settings.compileSeconds = 60;
    ASSERT_FALSE(userfn::resolvedCompiler(settings).isEmpty())
        << "Free Pascal (package fp-compiler) is missing";
    const FormulaSurface s = draw({QStringLiteral("Result:=1/(x-x);")});
    // A floating point division by zero counts as a non-finite sample, unlike the integer division
    // above, which ends the call. All 1600 samples are computed, and the refusal comes from
    // finding none that is finite.
    EXPECT_EQ(s.messages, QStringList{kNoFiniteValueText});
    EXPECT_TRUE(s.table.isEmpty());
}
