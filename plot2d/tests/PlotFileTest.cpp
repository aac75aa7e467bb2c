/*
 * Exercises ReadPlotFile from end to end: each case builds the text of a small plot file, writes
 * it into a temporary folder, reads it back and checks the returned status, the filled PlotFile
 * and the messages shown. Fixture supplies a well-formed file, so a case changes just the part it
 * is about. The ScriptedUiServices object is never handed to the reader, yet it collects the
 * reader's messages, so it has to exist before the read. Cases that loop over a table share one
 * such object and clear its messages wherever they count them per case.
 */
#include "plot2d/core/PlotFile.h"
#include "plot2d/core/PlotModel.h"

#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace tabulo;
using namespace tabulo::plot2d;
using tabulo::testing::ScriptedUiServices;
using tabulo::testing::TempRoot;

namespace {

// Ten characters of value put the "#" at character 11, where the reader expects the marker of a
// value line: "30" becomes eight blanks, "30" and "#".
QString field10(const QString& v) {
    return v.rightJustified(10, QLatin1Char(' ')) + QLatin1Char('#');
}
// Row names are padded on the right instead, which puts their "#" at character 21.
QString name20(const QString& v) {
    return v.leftJustified(20, QLatin1Char(' ')) + QLatin1Char('#');
}

// A small ".plt": title, line 2, two columns of three rows, row names, and
// whatever tail (a LINE section) the case adds.
struct Fixture {
    // With no marker sequence in it, the default title leaves all three marker flags off.
    QString title = QStringLiteral("plot");
    // The column count fills the first ten characters; axis ranges, when a case wants them, follow
    // from character 11.
    QString line2 = QStringLiteral("         2");
    // Both columns need exactly three entries, because write() puts a fixed row count of 3 in the
    // file; a longer or shorter list would shift every line after it.
    QStringList column1 = {field10("1"), field10("2"), field10("3")};
    QStringList column2 = {field10("10"), field10("20"), field10("30")};
    bool rowNames = true;
    QStringList tail;

    QString write(const TempRoot& root, const QString& name = QStringLiteral("f.plt")) const {
        QStringList lines{title, line2, QStringLiteral("3"), QStringLiteral("x")};
        lines << column1 << QStringLiteral("y") << column2;
        // Without row names the file stops after the last y value. A tail should then stay empty,
        // since its lines would stand where the names belong.
        if (rowNames) lines << name20("a") << name20("b") << name20("c");
        lines << tail;
        // The last line gets its own CR LF, so an uncut fixture never ends in the middle of a
        // line. The returned path goes straight to the reader.
        return root.writeBytes(name, lines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n");
    }
};

// Four fields of 20 characters follow the count: x minimum at 11 to 30, x maximum at 31 to 50,
// then the y pair up to 90. An empty argument becomes 20 blanks, which keeps the later fields in
// their places.
QString axisFields(const QString& xMin, const QString& xMax, const QString& yMin, const QString& yMax) {
    auto f = [](const QString& s) { return s.leftJustified(20, QLatin1Char(' ')); };
    return QStringLiteral("         2") + f(xMin) + f(xMax) + f(yMin) + f(yMax);
}

} // namespace

TEST(ReadPlotFile, TitleMarkers) {
    TempRoot root;
    ScriptedUiServices ui;
    // Three sequences switch the flags, wherever they stand in the title: "#$&" points, "&$#"
    // spokes, "$&#" circles. The fourth title runs them together without a separator and must
    // still set all three.
    const struct {
        QString title;
        PlotReader reader;
        bool points, spokes, circles;
    } cases[] = {
        {"scores #$& and $&#", PlotReader::PlotWindow, true, false, true},
        {"&$# loadings", PlotReader::PlotWindow, false, true, false},
        {"plain", PlotReader::PlotWindow, false, false, false},
        {"#$&&$#$&#", PlotReader::PlotWindow, true, true, true},
        {"#$& $&#", PlotReader::ImplicitWindow, false, false, true}, // no point marker there
    };
    for (const auto& c : cases) {
        Fixture fx;
        fx.title = c.title;
        PlotFile f;
        ASSERT_TRUE(ReadPlotFile(fx.write(root), f, c.reader).ok) << c.title.toStdString();
        EXPECT_EQ(f.markerPoints, c.points) << c.title.toStdString();
        EXPECT_EQ(f.markerSpokes, c.spokes) << c.title.toStdString();
        EXPECT_EQ(f.markerCircles, c.circles) << c.title.toStdString();
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST(ReadPlotFile, FixedAxisRanges) {
    TempRoot root;
    ScriptedUiServices ui;
    // An axis is fixed only when both of its fields are filled; blanks around a number are
    // ignored. Equal limits such as -1 and -1 still count as a fixed range, so the reader does not
    // reject a range of zero width.
    const struct {
        QString line2;
        bool fixedX, fixedY;
        double xMin, xMax, yMin, yMax;
    } cases[] = {
        {axisFields("  -1", "1  ", "", ""), true, false, -1, 1, 0, 0},
        {axisFields("", "", "0.5", " 7.25 "), false, true, 0, 0, 0.5, 7.25},
        {axisFields("", "3", "0", "1"), false, true, 0, 0, 0, 1}, // one x field blank
        {axisFields("-1", "-1", "", ""), true, false, -1, -1, 0, 0},
        {QStringLiteral("         2"), false, false, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        Fixture fx;
        fx.line2 = c.line2;
        PlotFile f;
        ASSERT_TRUE(ReadPlotFile(fx.write(root), f).ok);
        EXPECT_EQ(f.fixedXRange, c.fixedX) << c.line2.toStdString();
        EXPECT_EQ(f.fixedYRange, c.fixedY) << c.line2.toStdString();
        // For an axis that is not fixed, the zeros in the table are only fillers and nothing is
        // said about the limits in the PlotFile.
        if (c.fixedX) {
            EXPECT_EQ(f.fixedXMin, c.xMin);
            EXPECT_EQ(f.fixedXMax, c.xMax);
        }
        if (c.fixedY) {
            EXPECT_EQ(f.fixedYMin, c.yMin);
            EXPECT_EQ(f.fixedYMax, c.yMax);
        }
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST(ReadPlotFile, RangeFieldThatIsNotANumberFailsTheLoadWithAMessage) {
    TempRoot root;
    ScriptedUiServices ui;
    Fixture fx;
    // The decimal comma that value cells accept is refused in a range field, and here the load
    // stops as fatal instead of reading on.
    fx.line2 = axisFields("-1", "1,5", "", "");
    PlotFile f;
    const PlotReadResult r = ReadPlotFile(fx.write(root), f);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.fatal);
    ASSERT_EQ(ui.messages.size(), 1u);
    // The message quotes the whole field as it stands in the file, so "1,5" appears with the 17
    // blanks that fill it up to 20 characters.
    EXPECT_TRUE(ui.messages[0].text.startsWith("'1,5                 ' is not a valid floating point value"));
    EXPECT_EQ(ui.messages[0].icon, MsgIcon::Error);
}

TEST(ReadPlotFile, ValueCells) {
    TempRoot root;
    ScriptedUiServices ui;
    Fixture fx;
    // All three lines have "#" at character 11, so only the contents differ: a decimal comma, a
    // lone minus sign and a blank cell.
    fx.column1 = {QStringLiteral("   12,5   #"), QStringLiteral("    -     #"),
                  QStringLiteral("          #")};
    PlotFile f;
    ASSERT_TRUE(ReadPlotFile(fx.write(root), f).ok);
    // Cells are addressed by column, then row. Row 0 holds the column names, padded to 20
    // characters, and column 0 the row names, so the values start at (1, 1).
    EXPECT_EQ(f.data.cell(0, 0), "Vexa");
    EXPECT_EQ(f.data.cell(1, 0), "x                   ");
    // The comma is stored as a dot, so code that parses the cell later sees one decimal sign.
    EXPECT_EQ(f.data.cell(1, 1), "12.5");
    EXPECT_EQ(f.data.cell(1, 2), "-");
    EXPECT_EQ(f.data.cell(1, 3), "");
    // Neither the lone "-" nor the blank cell counts as a non-numeric cell, which is why no
    // warning appears.
    EXPECT_EQ(f.nonNumericCells, 0);
    EXPECT_TRUE(ui.messages.empty());

    // Loading for plotting makes the lone "-" a missing value.
    PlotModel m;
    m.file = f;
    resetAfterLoad(m, {0, 0, 600, 600});
    EXPECT_EQ(m.file.data.cell(1, 2), "");
}

TEST(ReadPlotFile, MarkerProblemsShowTwoMessagesAndClearOk) {
    TempRoot root;
    ScriptedUiServices ui;
    Fixture fx;
    // Four problems in file order: "#" too early, no "#" at all, then in the second column a "*"
    // in the marker's place and again no "#".
    fx.column1 = {QStringLiteral("1.5#"), QStringLiteral("         2"), field10("3")};
    fx.column2 = {QStringLiteral("        10*"), field10("20"), QStringLiteral("30")};
    PlotFile f;
    const PlotReadResult r = ReadPlotFile(fx.write(root), f);
    EXPECT_FALSE(r.ok);
    // Not fatal, because reading goes on past a bad line: the bad cell stays empty and the third
    // value of the same column is still stored.
    EXPECT_FALSE(r.fatal);
    EXPECT_EQ(ui.messages.size(), 2u) << "the third and fourth problems are counted silently";
    EXPECT_EQ(f.data.cell(1, 1), "");
    EXPECT_EQ(f.data.cell(1, 3), "3");

    // A well-formed LINE section after the data error does not make it good.
    fx.tail = {QStringLiteral("LINE"), QStringLiteral("         1#"), QStringLiteral("X#")};
    ui.messages.clear();
    EXPECT_FALSE(ReadPlotFile(fx.write(root), f).ok);
}

TEST(ReadPlotFile, ProblemMessagesAreWordedAsThePlotWindowsWordThem) {
    // Code 1 has three blanks before the text read, code 2 as well.
    TempRoot root;
    ScriptedUiServices ui;
    // Each case holds a single problem, so the list of messages can be compared whole; a follow-up
    // message caused by the first problem would fail the test. Blanks in the expected texts are
    // part of the wording.
    const struct {
        const char* what;
        QStringList column1, tail;
        QString message;
    } cases[] = {
        {"value without marker",
         {QStringLiteral("1.5#"), field10("2"), field10("3")},
         {},
         "Column x                       Row 1   1.5#"},
        {"LINE line without marker",
         {field10("1"), field10("2"), field10("3")},
         {"LINE", "         2#", "X#", "zz"},
         "Column 1    Row 2   zz"},
        {"LINE header without marker",
         {field10("1"), field10("2"), field10("3")},
         {"LINE", "3#"},
         "Row 1   3#"},
    };
    for (const auto& c : cases) {
        ui.messages.clear();
        Fixture fx;
        fx.column1 = c.column1;
        fx.tail = c.tail;
        PlotFile f;
        EXPECT_FALSE(ReadPlotFile(fx.write(root), f).ok) << c.what;
        EXPECT_EQ(ui.messageTexts(), QStringList{c.message}) << c.what;
    }
}

TEST(ReadPlotFile, NegativeLineCountLeavesAnEmptyBlockAndThePointsShow) {
    TempRoot root;
    ScriptedUiServices ui;
    // A negative count means that no lines belong to the block, so the next line is read as the
    // next header. In the second case blocks 2 and 3 are both negative: the warning names the
    // first and gives the total.
    const struct {
        QStringList tail;
        int emptyBlock;
        QString warning;
    } cases[] = {
        {{"LINE", "-3        #", "         1#", "X#"},
         1,
         "LINE block 1 has a negative count.\nSuch blocks are left empty."},
        {{"LINE", "         1#", "X#", "        -1#", "     -2000#"},
         2,
         "LINE block 2 has a negative count.\n2 LINE blocks have negative counts.\nSuch blocks are left "
         "empty."},
    };
    for (const auto& c : cases) {
        ui.messages.clear();
        Fixture fx;
        fx.tail = c.tail;
        PlotFile f;
        const PlotReadResult r = ReadPlotFile(fx.write(root), f);
        EXPECT_TRUE(r.ok) << "the columns are offered for plotting";
        EXPECT_EQ(f.data.cell(2, 3), "30");
        EXPECT_EQ(f.lineTable.cell(c.emptyBlock, 1), "");
        // The longest block has one line, "X"; negative counts do not lower the maximum.
        EXPECT_EQ(f.lineMaxCount, 1);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].icon, MsgIcon::Warning);
        EXPECT_EQ(ui.messages[0].text, c.warning);
    }
}

TEST(ReadPlotFile, FileEndingAfterTheValues) {
    TempRoot root;
    ScriptedUiServices ui;
    Fixture fx;
    fx.rowNames = false;
    PlotFile f;
    ASSERT_TRUE(ReadPlotFile(fx.write(root), f).ok);
    // Missing row names are replaced by the row numbers, so the rows can still be told apart.
    EXPECT_EQ(f.data.cell(0, 1), "1");
    EXPECT_EQ(f.data.cell(0, 3), "3");
    // The top left cell of the line table reads "LINE" once a section has been read, so it tells
    // whether the file had one.
    EXPECT_NE(f.lineTable.cell(0, 0), "LINE");
    EXPECT_EQ(f.lineMaxCount, 0);
}

// A file cut short (a copy that stopped, a download cut off) is one problem
// that names the file and the place where it ends, wherever it ends.
TEST(ReadPlotFile, AFileThatEndsEarlyIsNamedWithThePlaceItEnds) {
    TempRoot root;
    ScriptedUiServices ui;
    Fixture fx;
    fx.tail = {QStringLiteral("LINE"), QStringLiteral("         3#"), "X#", "1#", "2#"};
    // The complete file is written once and read back as bytes, so every cut below is a true
    // prefix of the same file.
    fx.write(root, QStringLiteral("whole.plt"));
    const QByteArray whole = root.readBytes(QStringLiteral("whole.plt"));
    // The end of line `n` (counted from 1), and a few characters more.
    const auto afterLine = [&](int n, int more = 0) {
        // Each step moves past one CR LF. `n` must not exceed the number of lines, since a failed
        // search returns -1 and the count would start again near the front.
        qsizetype at = 0;
        for (int i = 0; i < n; ++i)
            at = whole.indexOf("\r\n", at) + 2;
        return whole.left(at + more);
    };
    const struct {
        const char* what;
        QByteArray bytes;
        QString where, part; // "" for a file read without a problem
    } cases[] = {
        {"after the first value of x", afterLine(5), "Column x    Row 2", "its values (2 columns of 3 rows)"},
        {"in the second value of x", afterLine(5, 4), "Column x    Row 2",
         "its values (2 columns of 3 rows)"},
        {"before the second column", afterLine(7), "Column 2", "its values (2 columns of 3 rows)"},
        {"after the first row name", afterLine(12), "Row 2", "its 3 row names"},
        {"in a LINE block", afterLine(17), "LINE block 1    Row 2", "the block's 3 lines"},
        {"after the values: names 1 to 3", afterLine(11), "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ui.messages.clear();
        const QString path = root.writeBytes(QStringLiteral("cut.plt"), c.bytes);
        PlotFile f;
        const PlotReadResult r = ReadPlotFile(path, f);
        if (c.where.isEmpty()) {
            EXPECT_TRUE(r.ok);
            EXPECT_TRUE(ui.messages.empty()) << ui.messageTexts().join("|").toStdString();
            continue;
        }
        EXPECT_FALSE(r.ok);
        // Joining the texts checks the wording and the number of messages at once: a second
        // message would add a "|" and fail the comparison.
        EXPECT_EQ(ui.messageTexts().join("|"),
                  c.where + ": the file " + path + " ends here, before the end of " + c.part + ".")
            << ui.messageTexts().join("|").toStdString();
    }
}

TEST(ReadPlotFile, LineSectionRules) {
    TempRoot root;
    ScriptedUiServices ui;
    Fixture fx;
    // A block's count covers every line after its header, the name line included: "X" is row 1 and
    // the final "0" row 9. A "NewLine" header has no lines of its own but still uses up a block
    // number.
    fx.tail = {
        QStringLiteral("LINE"),
        QStringLiteral("9         #"), // block 1: "#" at 11
        QStringLiteral("X #"),
        QStringLiteral(" 1 #"),
        QStringLiteral(" 2 #"),
        QStringLiteral("4#"),
        QStringLiteral("  -1000  #"),
        QStringLiteral("1,5#"),
        QStringLiteral("NewLine#"),
        QStringLiteral("TEXT big label here #"),
        QStringLiteral("0#"),
        QStringLiteral("NewLine   #"),           // block 2: skipped silently
        QStringLiteral("9                   #"), // block 3: "#" at 21
        QStringLiteral("Y#"),
        QStringLiteral("1#"),
        QStringLiteral("2#"),
        QStringLiteral("4#"),
        QStringLiteral("1000#"),
        QStringLiteral("2#"),
        QStringLiteral("NewLine#"),
        QStringLiteral("TEXT#"),
        QStringLiteral("0#"),
        QStringLiteral("NewLine   #"), // block 4: a last NewLine header is fine
    };
    PlotFile f;
    const PlotReadResult r = ReadPlotFile(fx.write(root), f);
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(ui.messages.empty());
    const LineTable& l = f.lineTable;
    EXPECT_EQ(l.cell(0, 0), "LINE");
    // Column 0 holds the "LINE" mark, and the four blocks take columns 1 to 4, the skipped ones
    // included.
    EXPECT_EQ(l.colCount(), 5);
    EXPECT_EQ(f.lineMaxCount, 9);
    // The table keeps seven rows beyond the longest block, here 16 in all.
    EXPECT_EQ(l.rowCount(), 9 + 7);
    EXPECT_EQ(l.cell(1, 0), "9");
    EXPECT_EQ(l.cell(1, 1), "X");
    EXPECT_EQ(l.cell(1, 2), "1");
    EXPECT_EQ(l.cell(1, 5), "-1000");
    EXPECT_EQ(l.cell(1, 6), "1.5");
    // Blanks inside a text line are dropped as well, not only those at its ends.
    EXPECT_EQ(l.cell(1, 8), "TEXTbiglabelhere");
    EXPECT_EQ(l.cell(2, 0), "") << "a skipped NewLine header keeps its column empty";
    EXPECT_EQ(l.cell(2, 1), "");
    EXPECT_EQ(l.cell(3, 0), "9");
    EXPECT_EQ(l.cell(3, 5), "1000");

    // A header with "#" neither at 11 nor at 21 is an error naming row 1.
    fx.tail = {QStringLiteral("LINE"), QStringLiteral("3#"), QStringLiteral("9         #"),
               QStringLiteral("X#")};
    ui.messages.clear();
    EXPECT_FALSE(ReadPlotFile(fx.write(root), f).ok);
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.messages[0].text, "Row 1   3#");
}

TEST(ReadPlotFile, CellsThatAreNotNumbersAreReportedOncePerLoad) {
    TempRoot root;
    ScriptedUiServices ui;
    Fixture fx;
    fx.column1 = {field10("abc"), field10("2"), field10("1e999")};
    fx.tail = {QStringLiteral("LINE"), QStringLiteral("6         #"), QStringLiteral("X#"),
               QStringLiteral("1#"),   QStringLiteral("2#"),          QStringLiteral("0#"),
               QStringLiteral("zz#"),  QStringLiteral("TEXTok#")};
    const QString path = fx.write(root);
    PlotFile f;
    EXPECT_TRUE(ReadPlotFile(path, f).ok);
    // Counted are "abc", "1e999", which is too large for a double, and "zz" in the LINE block. The
    // block's name line and the TEXT line are not meant to be numbers and stay out of the count.
    EXPECT_EQ(f.nonNumericCells, 3);
    // Three cells give one warning, and the load still succeeds.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].icon, MsgIcon::Warning);
    EXPECT_TRUE(ui.messages[0].text.contains("\"abc\"")) << ui.messages[0].text.toStdString();
    EXPECT_TRUE(ui.messages[0].text.contains("missing values"));

    // The next load reports again, once.
    EXPECT_TRUE(ReadPlotFile(path, f).ok);
    EXPECT_EQ(ui.messages.size(), 2u);
}

TEST(ReadPlotFile, MissingFileShowsOneMessageAndLeavesNothing) {
    TempRoot root;
    ScriptedUiServices ui;
    PlotFile f;
    // Leftovers from an earlier load are planted first, because a failed read has to empty the
    // PlotFile and not leave old data that looks like the new file's.
    f.data.setCell(3, 3, QStringLiteral("stale"));
    f.markerPoints = true;
    const PlotReadResult r = ReadPlotFile(root.path(QStringLiteral("missing.plt")), f);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.fatal);
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(f.data.isEmpty());
    EXPECT_FALSE(f.markerPoints);
}

TEST(ReadPlotFile, LongLineBlocksAreReadWhole) {
    TempRoot root;
    ScriptedUiServices ui;
    const int n = 120000;
    Fixture fx;
    // Four lines come before the loop, the name and three values, hence n + 4. The loop's first
    // value lands in row 5 and its last, 119999, in row 120004.
    fx.tail = {
        QStringLiteral("LINE"), QString::number(n + 4).rightJustified(10) + "#", "X#", "1#", "2#", "0#"};
    for (int i = 0; i < n; ++i)
        fx.tail << QString::number(i) + "#";
    PlotFile f;
    ASSERT_TRUE(ReadPlotFile(fx.write(root), f).ok);
    EXPECT_EQ(f.lineMaxCount, n + 4);
    EXPECT_EQ(f.lineTable.cell(1, n + 4), QString::number(n - 1));
    EXPECT_EQ(f.lineTable.rowCount(), n + 4 + 7);
}

TEST(ReadPlotFile, BlockCountBeyondTheFileIsBounded) {
    TempRoot root;
    ScriptedUiServices ui;
    Fixture fx;
    // The header promises 900 lines, but only three follow it.
    fx.tail = {QStringLiteral("LINE"), QStringLiteral("       900#"), "X#", "1#", "2#"};
    PlotFile f;
    EXPECT_FALSE(ReadPlotFile(fx.write(root), f).ok) << "the missing lines are a problem";
    EXPECT_EQ(f.lineMaxCount, 3) << "bounded by the lines of the section";
    // The block's own count must be held to the same limit, or code that walks the block would run
    // far beyond the rows that were read.
    EXPECT_EQ(overlayBlockCount(f.lineTable, 1, f.lineMaxCount), 3);
}
