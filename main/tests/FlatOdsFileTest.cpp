// The flat ODF spreadsheet: round trips of grids, the reader on small
// fixtures shaped as LibreOffice writes them, damaged files, and the rules of
// reading a sheet back into the matrix.
#include "main/core/FlatOdsFile.h"
#include "main/core/SpreadsheetRules.h"
#include "shared/testing/TempRoot.h"

#include <QFile>
#include <gtest/gtest.h>

namespace tabulo {
namespace {

using testing::TempRoot;

QString fixture(const char* name) {
    return TempRoot::sourceDir() + QStringLiteral("/main/tests/data/fods/") + QString::fromLatin1(name);
}

TextTable grid(const QList<QStringList>& rows) {
    TextTable t;
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            t.setCell(c, r, rows[r][c]);
    return t;
}

TextTable sheetBlock(const SheetCells& sheet) {
    const SheetBlock b = filledBlockAroundA1(sheet);
    TextTable t(b.cols, b.rows);
    ExcelToGrid(sheet, t);
    return t;
}

TEST(FlatOdsFileTest, GridComesBackAsNumbersInGeneralFormAndTextAsItWas) {
    TempRoot root;
    const TextTable in = grid({
        {QStringLiteral("Vexa"), QStringLiteral("col1                "), QStringLiteral("  lead"),
         QStringLiteral("SÍŤ <&> \"q\"")},
        {QStringLiteral("row1"), QStringLiteral("1.50"), QStringLiteral("-2E-5"), QStringLiteral("1,5")},
        {QStringLiteral("row 2"), QString(), QStringLiteral(" 12 "), QStringLiteral("a  b\tc\nd")},
        {QStringLiteral("1"), QStringLiteral("0.1"), QStringLiteral("1234567890123456789"),
         QStringLiteral("NAN")},
    });
    const QString path = root.path(QStringLiteral("x.fods"));
    const FodsResult written = writeFods(path, in, QStringLiteral("Tabulo export/import Excel  /d/x.xls"));
    ASSERT_TRUE(written.ok) << written.error.toStdString();
    EXPECT_TRUE(
        root.readBytes(QStringLiteral("x.fods")).contains("<dc:title>Tabulo export/import Excel  /d/x.xls"));

    SheetCells sheet;
    const FodsResult read = readFods(path, sheet);
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    const TextTable back = sheetBlock(sheet);
    EXPECT_EQ(back, sheetRoundTrip(in));
    // Numbers come back in the general form, text exactly, blanks included.
    EXPECT_EQ(back.cell(1, 1), QStringLiteral("1.5"));
    EXPECT_EQ(back.cell(2, 1), QStringLiteral("-2E-5"));
    EXPECT_EQ(back.cell(2, 2), QStringLiteral("12"));
    EXPECT_EQ(back.cell(2, 3), QStringLiteral("1.23456789012346E18"));
    EXPECT_EQ(back.cell(1, 0), in.cell(1, 0));
    EXPECT_EQ(back.cell(2, 0), in.cell(2, 0));
    EXPECT_EQ(back.cell(3, 0), in.cell(3, 0));
    EXPECT_EQ(back.cell(3, 1), QStringLiteral("1,5"));
    EXPECT_EQ(back.cell(3, 2), in.cell(3, 2));
    EXPECT_EQ(back.cell(3, 3), QStringLiteral("NAN")); // text, not a number
    EXPECT_EQ(back.cell(1, 2), QString());
}

TEST(FlatOdsFileTest, ReaderFollowsRepeatsCoveredCellsAndValueTypes) {
    SheetCells sheet;
    const FodsResult read = readFods(fixture("features.fods"), sheet);
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    EXPECT_EQ(sheet.rowCount(), 9); // trailing empty rows are not kept
    const TextTable expected = grid({
        {QStringLiteral("Vexa"), QStringLiteral("x"), QStringLiteral("y axis"), QStringLiteral("z")},
        {QStringLiteral("r1"), QStringLiteral("1.5"), QStringLiteral("0.25"), QStringLiteral("3")},
        {QStringLiteral("r2"), QStringLiteral("2"), QStringLiteral("2"),
         QStringLiteral("  two  spaces\tend")},
        {QStringLiteral("rr"), QStringLiteral("7"), QStringLiteral("0.008"), QStringLiteral("-9")},
        {QStringLiteral("rr"), QStringLiteral("7"), QStringLiteral("0.008"), QStringLiteral("-9")},
        {QStringLiteral("merged"), QString(), QStringLiteral("03/05/24"), QStringLiteral("TRUE")},
    });
    // The block ends at the empty rows; the second table is not read.
    EXPECT_EQ(sheetBlock(sheet), expected);
    EXPECT_EQ(sheet.cell(0, 8), QStringLiteral("line1\nline2"));
}

TEST(FlatOdsFileTest, BlockAroundA1GrowsThroughDiagonalNeighboursAndStopsAtEmptyLines) {
    struct Case {
        QList<QStringList> cells;
        int cols;
        int rows;
    };
    const QString x = QStringLiteral("x");
    const Case cases[] = {
        {{{}}, 1, 1},                                     // empty sheet
        {{{QString(), QString()}, {QString(), x}}, 2, 2}, // only B2: a diagonal neighbour of A1
        {{{x, x, QString(), x}}, 2, 1},                   // an empty column ends the block
        {{{x}, {x}, {}, {x}}, 1, 2},                      // an empty row too
        {{{x, QString(), QString()}, {x, x, QString()}, {QString(), QString(), x}}, 3, 3}, // staircase
    };
    for (const Case& c : cases) {
        SheetCells sheet;
        for (const QStringList& row : c.cells)
            sheet.rows().emplace_back(row.begin(), row.end());
        const SheetBlock b = filledBlockAroundA1(sheet);
        EXPECT_EQ(b.cols, c.cols) << c.cells.size();
        EXPECT_EQ(b.rows, c.rows) << c.cells.size();
    }
}

TEST(FlatOdsFileTest, DamagedOrForeignFilesAreRefusedWithAReason) {
    TempRoot root;
    const QByteArray good = [] {
        QFile f(fixture("one-row.fods"));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"cut.fods", good.left(good.size() / 2), "damaged"},
        {"text.fods", "1;2;3\r\n", "damaged"},
        {"content.fods", "<?xml version=\"1.0\"?><html/>", "no flat OpenDocument spreadsheet"},
        {"writer.fods",
         "<?xml version=\"1.0\"?><office:document "
         "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
         "office:mimetype=\"application/vnd.oasis.opendocument.text\"/>",
         "no spreadsheet"},
        {"nosheet.fods",
         "<?xml version=\"1.0\"?><office:document "
         "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\"><office:body/></office:document>",
         "no sheet"},
    };
    for (const Case& c : cases) {
        SheetCells sheet;
        sheet.rows().push_back({QStringLiteral("stale")});
        const FodsResult r = readFods(root.writeBytes(QString::fromLatin1(c.name), c.bytes), sheet);
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_TRUE(r.error.contains(QString::fromLatin1(c.reason)))
            << c.name << ": " << r.error.toStdString();
        EXPECT_EQ(sheet.rowCount(), 0) << c.name;
    }
    SheetCells sheet;
    EXPECT_FALSE(readFods(root.path(QStringLiteral("missing.fods")), sheet).ok);
}

// A one-table document around `rows` (row elements), with the prefixes
// bound as given.
QByteArray document(const char* rows, const char* prefixes = "office", const char* table = "table",
                    const char* text = "text") {
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- made by hand -->\n<") + prefixes +
           ":document xmlns:" + prefixes +
           "=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" xmlns:" + table +
           "=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" xmlns:" + text +
           "=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><" + prefixes + ":body><" + prefixes +
           ":spreadsheet><" + table + ":table>" + rows + "</" + table + ":table></" + prefixes +
           ":spreadsheet></" + prefixes + ":body></" + prefixes + ":document>";
}

TEST(FlatOdsFileTest, XmlIsReadByItsNamespacesReferencesAndSections) {
    TempRoot root;
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* a1; // "" with `error` set: the read fails
        const char* error = "";
    };
    const Case cases[] = {
        {"references",
         document("<table:table-row><table:table-cell><text:p>a&amp;b &lt;c&gt; &#x53;&#205;&#x164;"
                  "</text:p></table:table-cell></table:table-row>"),
         "a&b <c> SÍŤ"},
        {"other prefixes",
         document("<t:table-row><t:table-cell o:value-type='float' o:value='2.50'/></t:table-row>", "o", "t",
                  "x"),
         "2.5"},
        {"cdata and comments",
         document(
             "<table:table-row><?pi x?><table:table-cell><text:p><![CDATA[1 < 2]]><!-- no --> ok</text:p>"
             "</table:table-cell></table:table-row>"),
         "1 < 2 ok"},
        {"foreign cell",
         document("<table:table-row><x:table-cell xmlns:x='urn:other'><text:p>no</text:p></x:table-cell>"
                  "<table:table-cell><text:p>yes</text:p></table:table-cell></table:table-row>"),
         "yes"},
        {"doctype", "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY a \"b\">]><x/>", "", "document type"},
        {"mismatched end",
         document(
             "<table:table-row><table:table-cell><text:p>a</text:span></table:table-cell></table:table-row>"),
         "", "does not match"},
        {"unknown entity",
         document("<table:table-row><table:table-cell><text:p>a&nbsp;b</text:p></table:table-cell></"
                  "table:table-row>"),
         "", "reference"},
    };
    for (const Case& c : cases) {
        SheetCells sheet;
        const FodsResult r = readFods(root.writeBytes(QString::fromLatin1(c.name), c.bytes), sheet);
        if (*c.error) {
            EXPECT_FALSE(r.ok) << c.name;
            EXPECT_TRUE(r.error.contains(QString::fromLatin1(c.error)))
                << c.name << ": " << r.error.toStdString();
            continue;
        }
        ASSERT_TRUE(r.ok) << c.name << ": " << r.error.toStdString();
        EXPECT_EQ(sheet.cell(0, 0), QString::fromUtf8(c.a1)) << c.name;
    }
}

TEST(FlatOdsFileTest, RepeatsThatDescribeMoreCellsThanMemoryHoldsAreRefused) {
    TempRoot root;
    // One filled cell repeated over every column of every row.
    const QByteArray bytes =
        "<?xml version=\"1.0\"?><office:document "
        "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:spreadsheet>"
        "<table:table><table:table-row table:number-rows-repeated=\"1048576\">"
        "<table:table-cell table:number-columns-repeated=\"16384\" office:value-type=\"float\" "
        "office:value=\"1\"/></table:table-row></table:table></office:spreadsheet></office:body>"
        "</office:document>";
    SheetCells sheet;
    const FodsResult r = readFods(root.writeBytes(QStringLiteral("huge.fods"), bytes), sheet);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QStringLiteral("more than"))) << r.error.toStdString();
}

// A row of `cells` (cell elements), repeated `rows` times.
QByteArray row(const QByteArray& cells, const QByteArray& rows = "1") {
    return "<table:table-row table:number-rows-repeated=\"" + rows + "\">" + cells + "</table:table-row>";
}

QByteArray textCell(const QByteArray& paragraph, const QByteArray& columns = "1") {
    return "<table:table-cell table:number-columns-repeated=\"" + columns + "\"><text:p>" + paragraph +
           "</text:p></table:table-cell>";
}

// A short file can describe far more text than memory holds: runs of blanks
// (text:s), long texts repeated over many cells, counts beyond INT_MAX.
TEST(FlatOdsFileTest, TextThatAFileMultipliesIsBounded) {
    TempRoot root;
    const QByteArray run = "<text:s text:c=\"65535\"/>";
    const QByteArray longText = "x" + QByteArray(254, 'y'); // the longest a cell keeps
    struct Case {
        const char* name;
        QByteArray rows;
        const char* error;   // "" when the read succeeds
        int a1Size;          // then: the size of A1's text
        const char* warning; // and the start of the warning
    };
    const Case cases[] = {
        {"blank runs in one cell (1.4 KB)", row(textCell("a" + run.repeated(60) + "b")), "", 255,
         "1 cells of the sheet held more than 255 characters"},
        {"blank runs in 400 cells (0.6 MB, 1.5 G characters)",
         row(textCell("a" + run.repeated(60)).repeated(400)), "", 255, "400 cells"},
        {"a line break and a tab past the limit", row(textCell(longText + "<text:line-break/><text:tab/>")),
         "", 255, "1 cells"},
        {"a long string value",
         row("<table:table-cell office:value-type=\"string\" office:string-value=\"" + QByteArray(300, 'v') +
             "\"/>"),
         "", 255, "1 cells"},
        {"the longest text kept whole", row(textCell(longText)), "", 255, ""},
        {"long texts over many cells", row(textCell(longText, "2048"), "1024"),
         "The sheet holds more than 268435456 characters of text", 0, ""},
        {"rows repeated beyond INT_MAX", row(textCell("a"), "4294967297") + row(textCell("b")),
         "The sheet repeats a row or cell more than 2147483647 times", 0, ""},
        {"cells repeated beyond INT_MAX", row(textCell("a", "99999999999")),
         "The sheet repeats a row or cell more than 2147483647 times", 0, ""},
        {"a repeat that is no number stays 1", row(textCell("a", "many"), "-5"), "", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SheetCells sheet;
        const FodsResult r = readFods(root.writeBytes(QStringLiteral("t.fods"), document(c.rows)), sheet);
        if (*c.error) {
            EXPECT_FALSE(r.ok);
            EXPECT_EQ(r.error.section(": ", -1), QString::fromLatin1(c.error));
            EXPECT_EQ(sheet.rowCount(), 0);
            continue;
        }
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(sheet.cell(0, 0).size(), c.a1Size);
        if (*c.warning) {
            EXPECT_TRUE(r.warning.startsWith(QString::fromLatin1(c.warning))) << r.warning.toStdString();
        } else {
            EXPECT_TRUE(r.warning.isEmpty()) << r.warning.toStdString();
        }
    }
}

// A cell keeps 255 characters, not UTF-16 units: an emoji (two units) at the
// last place is kept whole, one beyond it is left out whole, in a paragraph
// and in a string value alike.
TEST(FlatOdsFileTest, TheCellLimitCountsCharacters) {
    TempRoot root;
    const QByteArray emoji = "\xF0\x9F\x98\x80";
    const QString kept = QString(254, QLatin1Char('x')) + QStringLiteral("😀");
    const QByteArray stringCell = "<table:table-cell office:value-type=\"string\" office:string-value=\"";
    const struct {
        const char* what;
        QByteArray rows;
        QString a1;
        bool cut;
    } cases[] = {
        {"paragraph, last place", row(textCell(QByteArray(254, 'x') + emoji + "z")), kept, true},
        {"paragraph, beyond", row(textCell(QByteArray(255, 'x') + emoji)), QString(255, QLatin1Char('x')),
         true},
        {"paragraph, exactly", row(textCell(QByteArray(254, 'x') + emoji)), kept, false},
        {"string value, last place", row(stringCell + QByteArray(254, 'x') + emoji + "z\"/>"), kept, true},
        {"string value, beyond", row(stringCell + QByteArray(255, 'x') + emoji + "\"/>"),
         QString(255, QLatin1Char('x')), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SheetCells sheet;
        const FodsResult r = readFods(root.writeBytes(QStringLiteral("e.fods"), document(c.rows)), sheet);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(sheet.cell(0, 0), c.a1);
        EXPECT_TRUE(sheet.cell(0, 0).isValidUtf16());
        EXPECT_EQ(r.warning.isEmpty(), !c.cut) << r.warning.toStdString();
    }
}

TEST(FlatOdsFileTest, WriteToAFolderThatIsNotThereFails) {
    TempRoot root;
    const FodsResult r = writeFods(root.path(QStringLiteral("no/such/folder/x.fods")),
                                   grid({{QStringLiteral("a")}}), QString());
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.startsWith(QStringLiteral("Cannot write "))) << r.error.toStdString();
}

TEST(SpreadsheetRulesTest, CellNamesFollowTheColumnTable) {
    const std::pair<int, const char*> cases[] = {{-3, "A7"},  {0, "A7"},    {1, "A7"},    {26, "Z7"},
                                                 {27, "AA7"}, {52, "AZ7"},  {53, "BA7"},  {78, "BZ7"},
                                                 {79, "CA7"}, {702, "ZZ7"}, {703, "ZZ7"}, {16384, "ZZ7"}};
    for (const auto& [column, name] : cases)
        EXPECT_EQ(ExcelCellName(7, column), QString::fromLatin1(name)) << column;
    EXPECT_EQ(ExcelCellName(1048576, 2), QStringLiteral("B1048576"));
}

TEST(SpreadsheetRulesTest, NamesDropFourCharactersOfTheExtension) {
    const std::pair<const char*, const char*> toDat[] = {
        {"/d/book.xlsx", "/d/bookx.dat"},
        {"/d/book.xls", "/d/book.dat"},
        {"/d.e/book", "/d.e/book.dat"}, // a dotted folder is no extension
        {"/d/a.b.xls", "/d/a.b.dat"},
    };
    for (const auto& [from, to] : toDat)
        EXPECT_EQ(withFourCharacterExtension(QString::fromLatin1(from), QStringLiteral(".dat")),
                  QString::fromLatin1(to));
    EXPECT_EQ(exportCaption(QStringLiteral("/d/x.dat")),
              QStringLiteral("Tabulo export/import Excel  /d/x.xls"));
    EXPECT_EQ(exportCaption(QStringLiteral("New")), QStringLiteral("Tabulo export/import Excel  New.xls"));
    EXPECT_EQ(exchangeFileName(QStringLiteral("/d.e/x.dat")), QStringLiteral("x.fods"));
    EXPECT_EQ(exchangeFileName(QString()), QStringLiteral("Tabulo.fods"));
}

TEST(SpreadsheetRulesTest, UnnamedRowsAndColumnsGetTheirNumbers) {
    TextTable t =
        grid({{QStringLiteral("Vexa"), QString(), QStringLiteral(" "), QStringLiteral("c")},
              {QStringLiteral("   "), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")},
              {QStringLiteral("b"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")}});
    numberUnnamedRowsAndColumns(t);
    EXPECT_EQ(t.cell(1, 0), QStringLiteral("1"));
    EXPECT_EQ(t.cell(2, 0), QStringLiteral(" ")); // a column name of blanks is a name
    EXPECT_EQ(t.cell(0, 1), QStringLiteral("1")); // a row name of blanks is none
    EXPECT_EQ(t.cell(0, 2), QStringLiteral("b"));
    EXPECT_EQ(t.cell(0, 0), QStringLiteral("Vexa"));
}

} // namespace
} // namespace tabulo
