// The picture description file: the new picture as saved, the round trip,
// the reader's sign and "Rezerva" rules, the table rules, malformed files and
// the default-axis file.
#include "presentation/core/PictureFile.h"

#include "shared/core/TextFile.h"
#include "shared/testing/TempRoot.h"

#include <gtest/gtest.h>

#include <functional>

namespace tabulo::presentation {
namespace {

using testing::TempRoot;

// EXPECT rather than ASSERT, because an ASSERT macro needs a function that returns void. After a
// failed read the test goes on with whatever lines the result holds.
QStringList fileLines(const QString& path) {
    const TextReadResult r = readTextLines(path);
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    return r.lines;
}

// Must return void for ASSERT_TRUE to compile. A failure there leaves only this helper, so the
// calling test still runs on.
void putLines(const QString& path, const QStringList& lines) {
    QString error;
    ASSERT_TRUE(writeTextLines(path, lines, &error)) << error.toStdString();
}

// A new picture with a short function-line table, so edited files stay small.
PictureDocument smallPicture() {
    PictureDocument d = newPicture();
    // Row 0 is the heading row, so a row count of 3 leaves two stored rows, 30 lines in the file
    // instead of the 150000 of a new picture.
    d.edit(PictureTable::FunctionLines).setRowCount(3);
    return d;
}

PictureReadResult readBack(const QString& path, const PictureHeader& base = {}) {
    return readPictureDescription(path, base);
}

// Index (0-based) of the first line of each table in a written file.
struct Layout {
    int bitmaps, points, lines, functionLines, shapes, texts;
};
// Walks the tables in file order by their own two count lines, so it needs an undamaged file whose
// counts are right. The text table comes last and its start is noted before its size is used, so
// RTF of several lines doesn't upset the result.
Layout layoutOf(const QStringList& l) {
    Layout a{};
    // Header lines are 0-based here, so the first table starts at exactly the header's line count.
    int at = kHeaderLineCount;
    const auto skip = [&](bool text) {
        // Each table opens with its column count and then its row count, one to a line.
        const int cols = l[at].toInt(), rows = l[at + 1].toInt();
        const int start = at;
        // The row count includes the heading row, which is not stored. Points with 7 columns and
        // 10 rows take 2 + 9 * 7 = 65 lines. The column count may carry a sign, hence abs.
        at += 2 + (rows - 1) * (text ? 8 : std::abs(cols));
        return start;
    };
    // The order of these calls is the order of the tables in the file. Each call moves the shared
    // position on, so they can't be swapped.
    a.bitmaps = skip(false);
    a.points = skip(false);
    a.lines = skip(false);
    a.functionLines = skip(false);
    a.shapes = skip(false);
    a.texts = skip(true);
    return a;
}

TEST(PictureFile, NewPictureSavedAtOnce) {
    TempRoot root;
    const QString path = root.path("IntPresent.prs");
    // The writer reports through its return text: empty means success, anything else is the error.
    ASSERT_EQ(writePictureFile(path, newPicture()), "");
    const QStringList l = fileLines(path);
    EXPECT_EQ(l.size(), 150751);
    // The first header line holds the path the file was saved under.
    EXPECT_EQ(l[0], path);
    const Layout a = layoutOf(l);
    EXPECT_EQ(l[a.bitmaps + 1], "3");
    EXPECT_EQ(l[a.points + 1], "10");
    EXPECT_EQ(l[a.lines + 1], "10");
    EXPECT_EQ(l[a.functionLines + 1], "10001");
    EXPECT_EQ(l[a.shapes + 1], "10");
    EXPECT_EQ(l[a.texts + 1], "50");
    // Each text row: cells 0 to 3, the (empty) RTF, the marker, cells 5 and 6.
    EXPECT_EQ(l.mid(a.texts + 2, 8), (QStringList{"1", "", "", "", "", "#Konec#", "1", ""}));
    // Header lines with their forms and sign rules.
    EXPECT_EQ(l.mid(1, 16), (QStringList{"0", "0", "0", "0", "0", "0", "10", "12", "88", "0", "10", "12",
                                         "88", "16777215", "16777215", "0#0"}));
    EXPECT_EQ(l.mid(29, 14), (QStringList{"5", "5", "False", "False", "2", "2", "3", "3", "8", "0", "Arial",
                                          "100", "False", "False"}));
    // CR LF after every line.
    EXPECT_TRUE(root.readBytes("IntPresent.prs").endsWith("\r\n#Konec#\r\n1\r\n\r\n"));
}

TEST(PictureFile, RoundTripGivesTheSamePicture) {
    TempRoot root;
    const QString path = root.path("IntPresent.prs");
    PictureDocument d = smallPicture();
    PictureHeader& h = d.header;
    h.bitmapCount = 1;
    h.functionLineCount = 1;
    h.shapeCount = 1;
    h.textCount = 2;
    // The limits mix a tiny exponent, many digits, a whole number and a fraction, since the header
    // is later compared as a whole and the text form must bring each value back.
    h.xMin = -1.5e-7;
    h.xMax = 123456.789;
    h.yMin = -3;
    h.yMax = 0.25;
    h.frameColour = 255;
    h.axisFontColour = 0xFF0000;
    h.carried18 = 7;
    h.marksCross = true;
    h.endMarks = false;
    h.xInterMarks = true;
    // Inside the range 2 to 10 that the reader enforces. A value outside it would come back
    // changed and break the comparison.
    h.yInterCount = 4;
    h.xDigits = -2;
    // Letters beyond ASCII check that the text encoding works both ways.
    h.axisFontName = QStringLiteral("Times New Roman ČŘ");
    h.textSizePercent = 150;
    h.boxMode = false;
    h.yExponent = true;
    TextTable& lines = d.edit(PictureTable::Lines);
    for (int r = 1; r <= 3; ++r) {
        lines.setCell(1, r, QStringLiteral("2"));
        lines.setCell(2, r, QString::number(r));
        lines.setCell(3, r, QStringLiteral("0.5"));
    }
    // The reader works this count out again from the numbers in column 1. Three rows all numbered
    // 2 give 2, which is neither the number of rows nor the number of different lines, so a reader
    // counting either would fail here.
    h.lineCount = 2;
    TextTable& points = d.edit(PictureTable::Points);
    const QStringList point{"P1", "1", "2", "1", "5", "3", "1"};
    for (int c = 0; c < 7; ++c)
        points.setCell(c, 1, point[c]);
    // Row 1 has all seven cells filled, so the reader counts it as one point. The count set here
    // has to agree with the table.
    d.pointCount = 1;
    // The line break inside the cell spreads it over two file lines. The reader has to collect
    // lines up to the marker and join them again with CR LF.
    d.edit(PictureTable::Texts).setCell(4, 1, QStringLiteral("{\\rtf1\\ansi x\\par\r\n}"));
    d.edit(PictureTable::Texts).setCell(4, 2, QStringLiteral("{\\rtf1 \\'e8 Ž}"));
    d.edit(PictureTable::Shapes).setCell(1, 1, QStringLiteral("1"));
    d.edit(PictureTable::Bitmaps).setCell(2, 1, QStringLiteral("3.5"));

    ASSERT_EQ(writePictureFile(path, d), "");
    const PictureReadResult r = readBack(path);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    // Compares the whole header, so it also covers the flags kept in signs and the recomputed line
    // count.
    EXPECT_EQ(r.document.header, h);
    EXPECT_EQ(r.document.pointCount, 1);
    for (int t = 0; t < kPictureTableCount; ++t) {
        const auto table = static_cast<PictureTable>(t);
        // Row 0 is not stored; the reader gives the grids the headings of a
        // new picture, which this one has.
        TextTable expected = d.table(table);
        // The reader's own rules: the point table ends one row after the last
        // point; shapes without border or pen read "1".
        if (table == PictureTable::Points) expected.setRowCount(3);
        if (table == PictureTable::Shapes)
            for (int row = 1; row < expected.rowCount(); ++row)
                for (int c : {9, 10})
                    if (expected.cell(c, row).isEmpty()) expected.setCell(c, row, QStringLiteral("1"));
        // The table's index is added to the failure message, since the loop would otherwise not
        // tell which table differs.
        EXPECT_EQ(r.document.table(table), expected) << t;
    }
    // The RTF with its line break comes back as one cell.
    EXPECT_EQ(r.document.table(PictureTable::Texts).cell(4, 1), "{\\rtf1\\ansi x\\par\r\n}");
}

// Header lines of a written file replaced by `changes` (1-based line numbers).
QString withHeader(const TempRoot& root, const std::vector<std::pair<int, QString>>& changes) {
    const QString path = root.path("IntPresent.prs");
    // Starts from a complete valid file, so a test changes just the header lines it names and the
    // tables still read.
    EXPECT_EQ(writePictureFile(path, smallPicture()), "");
    QStringList l = fileLines(path);
    for (const auto& [n, text] : changes)
        l[n - 1] = text;
    putLines(path, l);
    return path;
}

// A text whose Windows-1250 bytes a UTF-8 reading would take (see
// Codec.AFileTheRuleWouldMisreadIsWrittenInUtf8) comes back as written.
TEST(PictureFile, TextsWhoseBytesLookLikeUtf8ReadBackAsWritten) {
    TempRoot root;
    const QString path = root.path("IntPresent.prs");
    PictureDocument d = newPicture();
    // In Windows-1250 the first two characters are the bytes C3 and A9, which together are also
    // valid UTF-8 for one other letter. A reader that guessed UTF-8 from the bytes would return a
    // different name.
    const QString name = QStringLiteral("\u0102\u00a9abcdefghi#");
    d.edit(PictureTable::Points).setCell(0, 1, name);
    ASSERT_EQ(writePictureFile(path, d), QString());
    const PictureReadResult r = readPictureDescription(path, PictureHeader{});
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    EXPECT_EQ(r.document.table(PictureTable::Points).cell(0, 1), name);
}

TEST(PictureFile, HeaderReadingRules) {
    // The base values differ from those a new picture writes: size 300 against 100, style 2
    // against 0, exponents on against "False". A value that survives can therefore only have come
    // from the base.
    PictureHeader base;
    base.axisFontColour = 0x00FF00;
    base.axisFontStyle = 2;
    base.axisFontName = QStringLiteral("Courier New");
    base.textSizePercent = 300;
    base.boxMode = false;
    base.xExponent = true;
    base.yExponent = true;
    // Each case edits a few header lines of a fresh file and then checks the header that was read.
    // Header lines the case doesn't edit hold the new picture's values.
    const struct {
        const char* what;
        std::vector<std::pair<int, QString>> lines;
        std::function<void(const PictureHeader&)> check;
    } cases[] = {
        {"line 17 without #: frame white, font colour kept",
         {{17, "16777215"}},
         [](const PictureHeader& h) {
             // 16777215 is 0xFFFFFF. Without a "#" the number is the frame colour alone, and the
             // font colour stays that of the base instead of turning to the file's usual 0.
             EXPECT_EQ(h.frameColour, 0xFFFFFFu);
             EXPECT_EQ(h.axisFontColour, 0x00FF00u);
         }},
        {"line 17 with both colours",
         {{17, "255#65280"}},
         [](const PictureHeader& h) {
             // With a "#" the line is split: the left number is the frame colour, the right one
             // the font colour.
             EXPECT_EQ(h.frameColour, 255u);
             EXPECT_EQ(h.axisFontColour, 65280u);
         }},
        {"line 30 -7: seven marks, marks in and out",
         {{30, "-7"}},
         [](const PictureHeader& h) {
             // The minus is a separate flag and the count is the number without it, so -7 still
             // means seven divisions.
             EXPECT_EQ(h.xDivisions, 7);
             EXPECT_TRUE(h.marksCross);
         }},
        {"line 31 -7: least mark unticked",
         {{31, "-7"}},
         [](const PictureHeader& h) {
             EXPECT_EQ(h.yDivisions, 7);
             EXPECT_FALSE(h.endMarks);
         }},
        {"line 31 7: least mark ticked",
         {{31, "7"}},
         [](const PictureHeader& h) {
             EXPECT_EQ(h.yDivisions, 7);
             EXPECT_TRUE(h.endMarks);
         }},
        {"line 41 -150: 150 %, open axes",
         {{41, "-150"}},
         [](const PictureHeader& h) {
             EXPECT_EQ(h.textSizePercent, 150);
             // The box is off because of the minus. The size is stored as the positive 150.
             EXPECT_FALSE(h.boxMode);
         }},
        {"Rezerva in 39 to 43 keeps every value",
         {{39, "Rezerva"}, {40, "Rezerva"}, {41, "Rezerva"}, {42, "Rezerva"}, {43, "Rezerva"}},
         [](const PictureHeader& h) {
             // The written file had "0", "Arial", "100", "False" and "False" here. Replacing them
             // with the word leaves the base's values in place, including boxMode, which has no
             // sign to read any more.
             EXPECT_EQ(h.axisFontStyle, 2);
             EXPECT_EQ(h.axisFontName, "Courier New");
             EXPECT_EQ(h.textSizePercent, 300);
             EXPECT_FALSE(h.boxMode);
             EXPECT_TRUE(h.xExponent);
             EXPECT_TRUE(h.yExponent);
         }},
        {"lower-case true switches the inserted marks off",
         {{32, "true"}, {33, "True"}},
         [](const PictureHeader& h) {
             // The match is exact as to case: "True" switches on, "true" does not. For these two
             // lines a text that isn't recognised means off, not "keep the base".
             EXPECT_FALSE(h.xInterMarks);
             EXPECT_TRUE(h.yInterMarks);
         }},
        {"other text in 42 leaves the box",
         {{42, "yes"}, {43, "False"}},
         [](const PictureHeader& h) {
             EXPECT_TRUE(h.xExponent);
             EXPECT_FALSE(h.yExponent);
         }},
        {"integers: blanks before, anything after",
         {{9, "  15 percent"}, {20, "3#"}},
         [](const PictureHeader& h) {
             // Reading skips leading blanks and stops at the first character that can't belong to
             // the number: "  15 percent" gives 15 and "3#" gives 3. With no digits at all it is
             // an error, as the malformed cases show.
             EXPECT_EQ(h.frameLeftPercent, 15);
             EXPECT_EQ(h.framePenWidth, 3);
         }},
        {"inserted-mark counts come into the spins' range 2 to 10: an export's 0, a runaway count",
         {{34, "0"}, {35, "2000000000"}},
         [](const PictureHeader& h) {
             // Out-of-range counts are moved to the nearer end and not refused: 0 becomes 2 and
             // 2000000000 becomes 10.
             EXPECT_EQ(h.xInterCount, 2);
             EXPECT_EQ(h.yInterCount, 10);
         }},
        {"inserted-mark counts inside the range are kept",
         {{34, "7"}, {35, "-2147483648"}},
         [](const PictureHeader& h) {
             EXPECT_EQ(h.xInterCount, 7);
             // The lowest 32-bit integer still parses and lands on the lower end, 2.
             EXPECT_EQ(h.yInterCount, 2);
         }},
        {"a plot's export: 12 and 88, black frame alone",
         {{1, "From Plot x.plt"}, {17, "0"}, {30, "4"}, {31, "1"}, {36, "2"}, {38, "9"}, {41, "Rezerva"}},
         [](const PictureHeader& h) {
             EXPECT_EQ(h.frameColour, 0u);
             EXPECT_EQ(h.axisFontColour, 0x00FF00u);
             EXPECT_EQ(h.xDivisions, 4);
             EXPECT_EQ(h.yDivisions, 1);
             EXPECT_EQ(h.axisFontSize, 9);
             EXPECT_EQ(h.textSizePercent, 300);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempRoot root;
        const PictureReadResult r = readBack(withHeader(root, c.lines), base);
        // A failed read ends the whole test, so later cases are not run. The trace text above
        // names the case.
        ASSERT_TRUE(r.ok()) << r.error.toStdString();
        c.check(r.document.header);
    }
}

TEST(PictureFile, TheWriterRestoresTheSigns) {
    TempRoot root;
    // Colours are Integers: a system colour (high bit set) is negative.
    const QString path = withHeader(root, {{30, "-7"},
                                           {31, "-7"},
                                           {41, "-150"},
                                           {15, "-2147483648"},
                                           {17, "-16777208#-16777201"},
                                           {25, "-16777201"}});
    const PictureReadResult r = readBack(path);
    ASSERT_TRUE(r.ok());
    // Writes over the file just read, so the lines checked below come from the writer and not from
    // the edits above.
    ASSERT_EQ(writePictureFile(path, r.document), "");
    const QStringList l = fileLines(path);
    EXPECT_EQ(l[29], "-7");
    EXPECT_EQ(l[30], "-7");
    EXPECT_EQ(l[40], "-150");
    EXPECT_EQ(l[14], "-2147483648");
    // As unsigned 32-bit values the two colours are 0xFF000008 and 0xFF00000F. They must be
    // written as signed numbers again, with the minus kept on both sides of the "#".
    EXPECT_EQ(l[16], "-16777208#-16777201");
    EXPECT_EQ(l[24], "-16777201");
    // And the file written reads again.
    const PictureReadResult again = readBack(path);
    ASSERT_TRUE(again.ok()) << again.error.toStdString();
    EXPECT_EQ(again.document.header, r.document.header);
}

TEST(PictureFile, TableRules) {
    TempRoot root;
    const QString path = root.path("IntPresent.prs");
    PictureDocument d = smallPicture();
    // Points: rows 1 and 3 complete, row 2 without its size; rows 5 and 6
    // complete after the incomplete row 4.
    TextTable& p = d.edit(PictureTable::Points);
    const QStringList full{"A B", "1", "2", "1", "5", "3", "1"};
    for (int r : {1, 2, 3, 5, 6})
        for (int c = 0; c < 7; ++c)
            p.setCell(c, r, full[c]);
    // An empty cell makes row 2 incomplete, so it is not counted as a point although its other
    // cells are filled.
    p.setCell(4, 2, QString());
    // Lines numbered 1, 1 and 3 (with x).
    TextTable& l = d.edit(PictureTable::Lines);
    for (const auto& [row, n] : {std::pair{1, "1"}, {2, "1"}, {3, "3"}}) {
        l.setCell(1, row, QString::fromLatin1(n));
        l.setCell(2, row, QStringLiteral("0"));
    }
    d.header.lineCount = 1; // recomputed on reading
    // Shapes: row 2 with fill style -3, row 3 without border and pen.
    TextTable& s = d.edit(PictureTable::Shapes);
    s.setCell(5, 2, QStringLiteral("-3"));
    s.setCell(9, 3, QString());
    s.setCell(10, 3, QString());
    ASSERT_EQ(writePictureFile(path, d), "");

    // A marker before a function-line row and before the shape table's
    // column count; the line table's column count negative.
    QStringList lines = fileLines(path);
    const Layout a = layoutOf(lines);
    // The sign marks a reversed x axis, while the number still gives the width of 12 columns.
    lines[a.lines] = "-12";
    // The positions were taken before any edit, so insertions go from the back to the front:
    // shapes, then function lines, then the bitmap rows. Changing an earlier table first would
    // shift the later positions.
    lines.insert(a.shapes, "#Konec#");
    // Two count lines and the 15 cells of row 1 come before this position.
    lines.insert(a.functionLines + 2 + 15, "#Konec#"); // before row 2
    // A plot's export has a bitmap table of 7 columns and no rows.
    lines[a.bitmaps] = "7";
    // A row count of 1 is the heading row alone, so the table has no stored rows and the cells
    // that followed have to go as well.
    lines[a.bitmaps + 1] = "1";
    lines.erase(lines.begin() + a.bitmaps + 2, lines.begin() + a.points);
    putLines(path, lines);

    const PictureReadResult r = readBack(path);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    const PictureDocument& g = r.document;
    EXPECT_EQ(g.table(PictureTable::Bitmaps).colCount(), 17); // room for every cell of a later object
    // Rows 1, 3, 5 and 6 are complete. Gaps don't stop the count.
    EXPECT_EQ(g.pointCount, 4);
    EXPECT_EQ(g.table(PictureTable::Points).rowCount(),
              7); // rows up to the last complete one, 6, and one more
    EXPECT_EQ(g.table(PictureTable::Points).cell(0, 1), "AB"); // names lose their blanks
    EXPECT_EQ(g.header.lineCount, 3);
    EXPECT_TRUE(g.reversedX);
    EXPECT_EQ(g.table(PictureTable::Lines).colCount(), 12);
    EXPECT_EQ(g.table(PictureTable::FunctionLines).rowCount(), 3);
    EXPECT_EQ(g.table(PictureTable::FunctionLines).cell(0, 2), "2"); // the marker was passed over
    // The table holds the fill style without its sign. That a minus was found is kept once for the
    // whole document, in shapeSignFlag.
    EXPECT_EQ(g.table(PictureTable::Shapes).cell(5, 2), "3");
    EXPECT_TRUE(g.shapeSignFlag);
    EXPECT_EQ(g.table(PictureTable::Shapes).cell(9, 3), "1");
    EXPECT_EQ(g.table(PictureTable::Shapes).cell(10, 3), "1");

    // Saving writes 12 columns and row 1's fill style negated, the table
    // keeps its value, and two saves write the same file.
    ASSERT_EQ(writePictureFile(path, g), "");
    // Keeps the raw bytes, not the lines, so the second save is compared down to its line ends.
    const QByteArray first = root.readBytes("IntPresent.prs");
    const QStringList saved = fileLines(path);
    const Layout b = layoutOf(saved);
    EXPECT_EQ(saved[b.lines], "12");
    // Row 1 starts after the two count lines, and its cell 5 is five lines further on.
    EXPECT_EQ(saved[b.shapes + 2 + 5], "-1");
    EXPECT_EQ(g.table(PictureTable::Shapes).cell(5, 1), "1");
    ASSERT_EQ(writePictureFile(path, g), "");
    EXPECT_EQ(root.readBytes("IntPresent.prs"), first);
}

TEST(PictureFile, TextTableRules) {
    TempRoot root;
    const QString path = root.path("IntPresent.prs");
    PictureDocument d = smallPicture();
    TextTable& t = d.edit(PictureTable::Texts);
    t.setRowCount(3);
    t.setCell(0, 1, QStringLiteral("Body"));
    t.setCell(4, 1, QStringLiteral("{\\rtf1\r\nline two\r\nline three}"));
    // Cleared so that the "1" read back later can't have come from this document.
    t.setCell(5, 1, QString());
    ASSERT_EQ(writePictureFile(path, d), "");
    QStringList l = fileLines(path);
    const Layout a = layoutOf(l);
    // Column count 5: rows end with the marker, no cells 5 and 6.
    l[a.texts] = "5";
    // Row 1 takes 10 lines (its RTF 3), row 2 eight.
    l.removeAt(a.texts + 18); // row 2's cells 5, 6
    // Removing a line moves the next one up, so the same index is removed twice. Row 2 goes first,
    // because cutting row 1 would shift it.
    l.removeAt(a.texts + 18);
    l.removeAt(a.texts + 10); // row 1's cells 5, 6
    l.removeAt(a.texts + 10);
    putLines(path, l);
    const PictureReadResult r = readBack(path);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    const TextTable& g = r.document.table(PictureTable::Texts);
    // The table gets its full seven columns even though the file declares five.
    EXPECT_EQ(g.colCount(), 7);
    EXPECT_EQ(g.rowCount(), 3);
    EXPECT_EQ(g.cell(4, 1), "{\\rtf1\r\nline two\r\nline three}");
    // Cell 5 isn't in the file now, so the reader supplies "1".
    EXPECT_EQ(g.cell(5, 1), "1");
    // Row 2 must start on the line right after row 1's marker. A reader still expecting cells 5
    // and 6 would have taken this line for one of them.
    EXPECT_EQ(g.cell(0, 2), "2");
    EXPECT_TRUE(r.document.pointNamesShown);

    // A last RTF without its marker ends with the file; the row stays.
    l.removeLast();
    // The marker has just been taken off, so the last line is row 2's RTF.
    l.last() = "{\\rtf1 unfinished";
    putLines(path, l);
    const PictureReadResult cut = readBack(path);
    ASSERT_TRUE(cut.ok()) << cut.error.toStdString();
    EXPECT_EQ(cut.document.table(PictureTable::Texts).cell(4, 2), "{\\rtf1 unfinished");
}

// The limits are tested from both sides: 250001 rows are refused for their number, while 250000
// get past that check and fail only when the lines run out. A negative column count is refused for
// shapes, though the line table accepts one.
TEST(PictureFile, MalformedFilesAreRefusedWithTheirMessage) {
    const struct {
        const char* what;
        std::function<void(QStringList&, const Layout&)> damage;
        QString message; // exact, or a prefix when it ends with "*"
    } cases[] = {
        {"a real with a decimal comma", [](QStringList& l, const Layout&) { l[6] = "1,5"; },
         "'1,5' is not a valid floating point value"},
        {"a count that is no number", [](QStringList& l, const Layout&) { l[1] = "many"; },
         "'many' is not a valid integer value"},
        {"an empty integer line", [](QStringList& l, const Layout&) { l[8] = ""; },
         "'' is not a valid integer value"},
        {"a bad font colour", [](QStringList& l, const Layout&) { l[16] = "0#red"; },
         "'red' is not a valid integer value"},
        {"a negative object count", [](QStringList& l, const Layout&) { l[5] = "-1"; },
         "The picture file declares a negative number of objects*"},
        {"65 columns", [](QStringList& l, const Layout& a) { l[a.points] = "65"; },
         "The picture file declares a table of 65 columns*"},
        {"a negative column count outside the line table",
         [](QStringList& l, const Layout& a) { l[a.shapes] = "-11"; },
         "The picture file declares a table of -11*"},
        {"250 001 rows", [](QStringList& l, const Layout& a) { l[a.functionLines + 1] = "250001"; },
         "The picture file declares a table*"},
        {"a row count beyond the file", [](QStringList& l, const Layout& a) { l[a.shapes + 1] = "250000"; },
         "Read beyond end of file"},
        {"a bad line number",
         [](QStringList& l, const Layout& a) {
             // Row 1 begins two lines after the table's start, so these are its cells 1 and 2, the
             // line's number and its x.
             l[a.lines + 2 + 1] = "x";
             l[a.lines + 2 + 2] = "1";
         },
         "'x' is not a valid integer value"},
        {"the file ends in the header", [](QStringList& l, const Layout&) { l = l.mid(0, 30); },
         "Read beyond end of file"},
        {"the file ends before the shapes",
         [](QStringList& l, const Layout& a) { l = l.mid(0, a.shapes + 1); }, "Read beyond end of file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempRoot root;
        const QString path = root.path("IntPresent.prs");
        ASSERT_EQ(writePictureFile(path, smallPicture()), "");
        QStringList l = fileLines(path);
        // The positions are worked out from the intact list before the damage is done, so a case
        // may cut the list or spoil a count.
        c.damage(l, layoutOf(l));
        putLines(path, l);
        const PictureReadResult r = readBack(path);
        ASSERT_FALSE(r.ok());
        // The star is dropped and just the start of the message compared, so such a case says
        // nothing about how the message ends.
        if (c.message.endsWith('*'))
            EXPECT_TRUE(r.error.startsWith(c.message.chopped(1))) << r.error.toStdString();
        else
            EXPECT_EQ(r.error, c.message);
    }
    TempRoot root;
    // A file that isn't there is also reported through the result.
    EXPECT_FALSE(readBack(root.path("missing.prs")).ok());
}

TEST(PictureFile, DefaultAxisKeepsCountsAndLimits) {
    TempRoot root;
    const QString path = root.path("PresentDefault.prs");
    PictureHeader saved;
    // The counts and limits set in saved are there to be ignored: 9 bitmaps and xMin -100 must not
    // reach the current picture.
    saved.bitmapCount = 9;
    saved.xMin = -100;
    saved.frameLeftPercent = 20;
    saved.frameColour = 255;
    saved.axisFontColour = 0xFF;
    saved.framePenWidth = 4;
    saved.marksCross = true;
    saved.xDivisions = 8;
    saved.endMarks = false;
    saved.yDigits = 1;
    saved.axisFontName = QStringLiteral("Courier New");
    saved.textSizePercent = 200;
    saved.boxMode = false;
    ASSERT_EQ(writeDefaultAxisFile(path, saved), "");
    // The file is the header alone, 43 lines with no tables after it.
    EXPECT_EQ(fileLines(path).size(), 43);
    EXPECT_EQ(fileLines(path)[0], path);

    PictureHeader current;
    current.bitmapCount = 2;
    current.textCount = 5;
    current.xMin = 1;
    current.xMax = 2;
    current.yMin = 3;
    current.yMax = 4;
    // Changes the header passed in and returns an empty text on success.
    ASSERT_EQ(readDefaultAxisFile(path, current), "");
    // Everything comes from the saved header except the object counts and the four axis limits,
    // which are put back to the current picture's values below.
    PictureHeader expected = saved;
    expected.bitmapCount = 2;
    expected.lineCount = 0;
    expected.textCount = 5;
    expected.xMin = 1;
    expected.xMax = 2;
    expected.yMin = 3;
    expected.yMax = 4;
    EXPECT_EQ(current, expected);

    PictureHeader unchanged = current;
    EXPECT_FALSE(readDefaultAxisFile(root.path("none.prs"), current).isEmpty());
    // A failed read must leave the caller's header exactly as it was.
    EXPECT_EQ(current, unchanged);
}

} // namespace
} // namespace tabulo::presentation
