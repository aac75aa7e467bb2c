// Reading and writing matrix text files and their ".csv" form.
#include "shared/core/MatrixFile.h"
#include "shared/core/Cp1250Codec.h"
#include "shared/core/TextFile.h"
#include "shared/core/TextHelpers.h"
#include "shared/core/tests/MatrixFileLines.h"
#include "shared/testing/KeptText.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"

#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

namespace tabulo {
namespace {

using testing::ScriptedUiServices;
using testing::TempRoot;
using testing::crlf;
using testing::oneColumnFile;

// Runs in a child process: reads `path` with an address space that ends
// 24 MB above what the process uses, and exits with 0 when the read failed
// with the out-of-memory message and left nothing.
[[noreturn]] void readWithLittleMemory(const QString& path) {
    QFile statm("/proc/self/statm");
    statm.open(QIODevice::ReadOnly);
    const rlim_t used = rlim_t(statm.readAll().split(' ').value(0).toULongLong()) * sysconf(_SC_PAGESIZE);
    const rlimit limit{used + (12u << 20), used + (12u << 20)};
    setrlimit(RLIMIT_AS, &limit);
    TextTable t, l;
    MatrixReadOptions quiet;
    quiet.quiet = true;
    const MatrixReadResult r =
        path.endsWith(".csv") ? ReadCsvFile(path, t, quiet) : ReadMatrixFile(path, t, l, nullptr, quiet);
    const bool said = r.fatal && r.error == "Not enough memory to read " + path && t.isEmpty();
    std::fprintf(stderr, "%s\n", qPrintable(r.error));
    std::_Exit(said ? 0 : 1);
}

QString csvFixture(const char* name) {
    return TempRoot::sourceDir() + QStringLiteral("/shared/core/tests/data/csv/") + QString::fromLatin1(name);
}

class MatrixFileTest : public ::testing::Test {
protected:
    ScriptedUiServices ui;
    TempRoot root;
    TextTable table;
    TextTable lines;
};

TEST_F(MatrixFileTest, ValueFieldForms) {
    struct Case {
        QString line;
        bool ok;
        QString cell;
    } cases[] = {
        {"     1,5  #", true, "1.5"}, {"  1 234   #", true, "1234"},     {"          #", true, ""},
        {"1.5#", false, ""},          {"  -2.5E-03#", true, "-2.5E-03"}, {"       abc#", true, "abc"},
    };
    for (const auto& c : cases) {
        ui.messages.clear();
        const QString path = root.writeBytes("v.dat", crlf(oneColumnFile(c.line, "         1#")));
        const auto r = ReadMatrixFile(path, table, lines);
        EXPECT_EQ(r.ok, c.ok) << c.line.toStdString();
        EXPECT_EQ(table.cell(1, 1), c.cell) << c.line.toStdString();
        EXPECT_EQ(table.cell(1, 2), "1");
        EXPECT_EQ(table.cell(0, 0), "Vexa");
        EXPECT_EQ(table.cell(1, 0), "Mass                ") << "names are padded to 20";
    }
}

TEST_F(MatrixFileTest, FileOfThreeLinesNamesTheRowsAndLeavesValuesEmpty) {
    const auto r = ReadMatrixFile(root.writeBytes("t.dat", "t\r\n2\r\n3\r\n"), table, lines);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(table.colCount(), 3);
    EXPECT_EQ(table.rowCount(), 4);
    EXPECT_EQ(table.cell(0, 3), "3");
    EXPECT_EQ(table.cell(2, 2), "");
}

TEST_F(MatrixFileTest, OnlyTheFirstTwoBadMarkersAreShownAndOkStaysFalseWithALineSection) {
    QStringList file = {"t", "1", "5", "Col"};
    for (int i = 0; i < 5; ++i)
        file << "       1.0";
    for (int i = 0; i < 5; ++i)
        file << QString("R%1").arg(i).leftJustified(20) + "#";
    const auto r1 = ReadMatrixFile(root.writeBytes("bad.dat", crlf(file)), table, lines);
    EXPECT_FALSE(r1.ok);
    EXPECT_EQ(r1.problemCount, 5);
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].text, "Column Col                     Row 1        1.0");
    ui.messages.clear();
    // A quiet read shows nothing but keeps the first message for its caller.
    MatrixReadOptions quiet;
    quiet.quiet = true;
    const auto q = ReadMatrixFile(root.path("bad.dat"), table, lines, nullptr, quiet);
    EXPECT_FALSE(q.ok);
    EXPECT_FALSE(q.fatal);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(q.firstProblem, "Column Col                     Row 1        1.0");
    file << "LINE"
         << "         1#"
         << "       2.5#";
    const auto r2 = ReadMatrixFile(root.writeBytes("bad2.dat", crlf(file)), table, lines);
    EXPECT_FALSE(r2.ok);
    EXPECT_EQ(lines.cell(1, 1), "2.5");
    EXPECT_EQ(ui.messages.size(), 2u);
}

TEST_F(MatrixFileTest, RowNameWithoutMarkerIsReportedWithItsRow) {
    QStringList file = oneColumnFile("         1#", "         2#");
    file[7] = "B";
    EXPECT_FALSE(ReadMatrixFile(root.writeBytes("r.dat", crlf(file)), table, lines).ok);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Row 2   B");
}

TEST_F(MatrixFileTest, LineSectionBlocksAndNewLineHeaders) {
    QStringList file = oneColumnFile("         1#", "         2#");
    file << "LINE"
         << "         2#"
         << "  1,5 #"
         << "   3 #"
         << "NewLine   #"
         << "first block         #" // count text "firstblock": not a number
        ;
    // A count that is not a number stops the read: nothing half-loaded remains.
    const auto bad = ReadMatrixFile(root.writeBytes("l.plt", crlf(file)), table, lines);
    EXPECT_TRUE(bad.fatal);
    EXPECT_EQ(table.colCount(), 0);
    EXPECT_EQ(lines.colCount(), 0);

    file.removeLast();
    file << "         1          #"
         << "7#";
    const auto r = ReadMatrixFile(root.writeBytes("l2.plt", crlf(file)), table, lines);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(lines.cell(0, 0), "LINE");
    EXPECT_EQ(lines.colCount(), 4) << "three headers, the NewLine one consumes block 2";
    EXPECT_EQ(lines.rowCount(), 3);
    EXPECT_EQ(lines.cell(1, 0), "2");
    EXPECT_EQ(lines.cell(1, 1), "1.5");
    EXPECT_EQ(lines.cell(1, 2), "3");
    EXPECT_EQ(lines.cell(2, 0), "");
    EXPECT_EQ(lines.cell(3, 0), "1");
    EXPECT_EQ(lines.cell(3, 1), "7");
}

TEST_F(MatrixFileTest, LineBlockCountBeyondTheFileReadsWhatIsThereAndAllocatesNothingMore) {
    QStringList file = oneColumnFile("         1#", "         2#");
    file << "LINE"
         << "2000000000#"
         << "       1.5#"
         << "       2.5#";
    const auto r = ReadMatrixFile(root.writeBytes("huge.plt", crlf(file)), table, lines);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.fatal);
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(lines.rowCount(), 3);
    EXPECT_EQ(lines.cell(1, 2), "2.5");
}

// A biplot's LINE section has hundreds of thousands of short blocks and may
// have one long one: each block keeps only its own cells, so the table holds
// no more than the section's lines (as a rectangle of 16-byte cells this one
// would take 32 MB). Labels beyond Latin-1 come back as they were read.
TEST_F(MatrixFileTest, ALineSectionHoldsNoMoreThanItsLines) {
    const auto section = [](const QByteArray& label, const QByteArray& lineEnd) {
        QByteArray bytes = "LINE" + lineEnd + "      1000#" + lineEnd;
        bytes += QByteArray("  12.5 #" + lineEnd).repeated(1000);
        for (int b = 0; b < 2000; ++b)
            bytes += "         3#" + lineEnd + "X#" + lineEnd + "  7,25  #" + lineEnd + label + lineEnd;
        return bytes;
    };
    const struct {
        const char* what;
        QByteArray head, section;
        QString label;
    } cases[] = {
        {"Windows-1250", "t\r\n0\r\n0\r\n", section("TEXT S\xcd\x8d #", "\r\n"),
         QStringLiteral("TEXTS\u00cd\u0164")},
        {"UTF-8 after a mark, beyond the BMP", "\xef\xbb\xbft\n0\n0\n",
         section(QStringLiteral("TEXT \U0001F600 #").toUtf8(), "\n"), QStringLiteral("TEXT\U0001F600")},
        {"ASCII", "t\r\n0\r\n0\r\n", section("TEXT nm902 #", "\r\n"), "TEXTnm902"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LineTable blocks;
        MatrixReadOptions options;
        options.lineTableSpareRows = 6;
        const QString path = root.writeBytes("biplot.plt", c.head + c.section);
        ASSERT_TRUE(ReadMatrixFile(path, table, blocks, nullptr, options).ok);
        EXPECT_EQ(blocks.colCount(), 2002);
        EXPECT_EQ(blocks.rowCount(), 1001 + 6);
        EXPECT_EQ(blocks.firstLabelRow(), 1001);
        EXPECT_EQ(blocks.cell(0, 0), "LINE");
        EXPECT_EQ(blocks.cell(1, 0), "1000");
        EXPECT_EQ(blocks.cell(1, 1000), "12.5");
        EXPECT_EQ(blocks.number(1, 1000), 12.5);
        for (int b : {2, 1000, 2001}) {
            EXPECT_EQ(blocks.cell(b, 0), "3");
            EXPECT_EQ(blocks.cell(b, 1), "X");
            EXPECT_EQ(blocks.number(b, 2), 7.25);
            EXPECT_EQ(blocks.cell(b, 3), c.label);
            EXPECT_EQ(blocks.cellView(b, 3).toString(), c.label);
            EXPECT_FALSE(blocks.number(b, 3));
            EXPECT_EQ(blocks.cell(b, 4), "") << "beyond its block";
        }
        EXPECT_EQ(blocks.cell(2002, 0), "") << "beyond the blocks";
        EXPECT_LE(blocks.storageBytes(), size_t(c.section.size()));
        // The rectangular form holds the same cells.
        ASSERT_TRUE(ReadMatrixFile(path, table, lines, nullptr, options).ok);
        EXPECT_EQ(lines, blocks.toTextTable());
        EXPECT_EQ(lines.cell(2001, 3), c.label);
        EXPECT_EQ(lines.rowCount(), 1007);
    }
}

// The rows below the longest block take the plot windows' labels; nothing
// written there reaches a block's own rows, and a copy's labels are its own.
TEST_F(MatrixFileTest, LabelRowsOfALineTable) {
    LineTable l;
    l.start(6);
    for (const QStringList& block :
         {QStringList{"3", "X", "1", "TEXTa"}, QStringList{}, QStringList{"1", "Y"}}) {
        l.appendBlock();
        for (const QString& cell : block)
            l.appendCell(QStringView(cell));
    }
    ASSERT_EQ(l.firstLabelRow(), 4);
    ASSERT_EQ(l.rowCount(), 10);
    const LineTable before = l;
    l.setLabelCell(3, 4, "423");
    l.setLabelCell(1, 9, "last");
    l.setLabelCell(1, 3, "inside a block");
    l.setLabelCell(1, 10, "below the table");
    l.setLabelCell(4, 4, "no such block");
    EXPECT_EQ(l.cell(3, 4), "423");
    EXPECT_EQ(l.number(3, 4), 423);
    EXPECT_EQ(l.cell(1, 9), "last");
    EXPECT_EQ(l.cell(1, 3), "TEXTa");
    EXPECT_EQ(l.cell(1, 10), "");
    EXPECT_EQ(l.labelledBlocks(), (std::vector<int>{1, 3}));
    EXPECT_EQ(l.toTextTable().cell(1, 9), "last");
    EXPECT_EQ(before.cell(3, 4), "") << "the copy made before keeps no label";
    l.setLabelCell(1, 9, "");
    EXPECT_EQ(l.labelledBlocks(), std::vector<int>{3});
    l.clearLabels();
    EXPECT_TRUE(l.labelledBlocks().empty());
    EXPECT_EQ(l.cell(3, 4), "");
    EXPECT_EQ(l.cell(3, 1), "Y");
}

TEST_F(MatrixFileTest, CallerCanWordTheProblemMessages) {
    QStringList seen;
    MatrixReadOptions options;
    options.reportProblem = [&](int code, const QString&, int row, const QString& text) {
        seen << QString("%1/%2/%3").arg(code).arg(row).arg(text);
    };
    ReadMatrixFile(root.writeBytes("p.dat", crlf(oneColumnFile("1.5#", "         2#"))), table, lines,
                   nullptr, options);
    EXPECT_EQ(seen, QStringList({"1/1/1.5#"}));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(MatrixFileTest, LineEndConventionsAndMissingFinalLineEndLoseNothing) {
    const QByteArray body = "t|1|2|Mass|         1#|       2.5#|A                   #|B                   #";
    for (const char* eol : {"\r\n", "\n", "\r"}) {
        QByteArray bytes = body;
        bytes.replace("|", eol);
        const auto r = ReadMatrixFile(root.writeBytes("e.dat", bytes), table, lines);
        EXPECT_TRUE(r.ok) << eol;
        EXPECT_EQ(table.cell(1, 2), "2.5");
        EXPECT_EQ(table.cell(0, 2), "B                   ");
    }
}

TEST_F(MatrixFileTest, MalformedFilesFailCleanlyWithOneMessage) {
    struct Case {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"count not a number", "t\r\nabc\r\n3\r\n"},
        {"rows not a number", "t\r\n2\r\nx\r\n"},
        {"negative count", "t\r\n-2\r\n3\r\n"},
        {"absurd counts", "t\r\n2000000000\r\n2000000000\r\n"},
        {"binary garbage", QByteArray("\x00\xff\xfe\r\n\x01\x02\x03garbage\r\n\x00\x00", 19)},
    };
    for (const auto& c : cases) {
        table = TextTable(3, 3);
        table.setCell(1, 1, "earlier");
        ui.messages.clear();
        const auto r = ReadMatrixFile(root.writeBytes("m.dat", c.bytes), table, lines);
        EXPECT_FALSE(r.ok) << c.name;
        EXPECT_TRUE(r.fatal) << c.name;
        EXPECT_EQ(ui.messages.size(), 1u) << c.name;
        EXPECT_TRUE(table.isEmpty()) << c.name << ": no cell of the earlier matrix survives";
    }
    ui.messages.clear();
    const auto missing = ReadMatrixFile(root.path("none.dat"), table, lines);
    EXPECT_TRUE(missing.fatal);
    EXPECT_EQ(ui.messages.size(), 1u);
}

// A ";"-separated file picked where a matrix file is read (a module's
// NewData): the count that is no number is named with the file and with
// what the window reads.
TEST_F(MatrixFileTest, ASemicolonFilePickedAsAMatrixFileIsNamedWithTheReason) {
    const QString reads =
        "\nThis window reads matrix files (\".dat\"), whose lines 2 and 3 hold the numbers of columns and "
        "rows; %1 is not one.";
    const QString csvHint =
        "\nA \";\"-separated \".csv\" file is opened with Data > Open File in the main window.";
    const struct {
        QString path;
        QString message;
    } cases[] = {
        {csvFixture("r_write_csv2_no_quotes.csv"),
         "'AARONSON,L' is not a valid integer value" + reads + csvHint},
        {root.writeBytes("counts.dat", "t\r\n2\r\nthree\r\n"),
         "'three' is not a valid integer value" + reads},
    };
    for (const auto& c : cases) {
        ui.messages.clear();
        const MatrixReadResult r = ReadMatrixFile(c.path, table, lines);
        EXPECT_TRUE(r.fatal);
        EXPECT_EQ(ui.messageTexts(), QStringList{c.message.arg(c.path)});
        EXPECT_EQ(r.error, c.message.arg(c.path));
    }
}

TEST_F(MatrixFileTest, NoTableLargerThanItsFileCanFill) {
    // Every LINE header line is a block and the LINE table is as long as the
    // longest block; a ".csv" table is as wide as its widest line. A few
    // kilobytes of such lines must not ask for gigabytes.
    QByteArray lineBomb = "t\n0\n0\nLINE\n6800      #\n";
    lineBomb += QByteArray("#\n").repeated(6800) + QByteArray("\n").repeated(13600);
    QByteArray manyShortBlocks = "t\n0\n0\nLINE\n      5000#\n" + QByteArray("1#\n").repeated(5000);
    for (int b = 0; b < 300; ++b)
        manyShortBlocks += "         2#\n1#\n2#\n";
    const QByteArray csvBomb = QByteArray(9500, ';') + QByteArray(9500, '\n');
    const QByteArray raggedCsv =
        "x" + QByteArray(";c").repeated(49) + "\n" + QByteArray("r;1\n").repeated(1000);
    const struct {
        const char* what;
        QString file;
        QByteArray bytes;
        bool fatal, ok;
        int lineColumns; // for the matrix form
        QString message; // the start of the last message
    } cases[] = {
        {"LINE headers next to one long block", "bomb.plt", lineBomb, false, false, 0, "The LINE section of"},
        {"300 short blocks and one long", "blocks.plt", manyShortBlocks, false, true, 302, ""},
        {"one wide line among empty ones", "bomb.csv", csvBomb, true, false, 0, "The table in"},
        {"a wide head and short rows", "ragged.csv", raggedCsv, false, true, 0, ""},
    };
    for (const auto& c : cases) {
        ui.messages.clear();
        const QString path = root.writeBytes(c.file, c.bytes);
        const bool csv = c.file.endsWith(".csv");
        const MatrixReadResult r = csv ? ReadCsvFile(path, table) : ReadMatrixFile(path, table, lines);
        EXPECT_EQ(r.fatal, c.fatal) << c.what;
        EXPECT_EQ(r.ok, c.ok) << c.what;
        if (!csv) {
            EXPECT_EQ(lines.colCount(), c.lineColumns) << c.what;
        }
        if (c.message.isEmpty()) {
            EXPECT_TRUE(ui.messages.empty()) << c.what;
        } else {
            ASSERT_FALSE(ui.messages.empty()) << c.what;
            EXPECT_TRUE(ui.messages.back().text.startsWith(c.message))
                << ui.messages.back().text.toStdString();
            EXPECT_LE(ui.messages.size(), 3u) << c.what;
        }
    }
}

TEST_F(MatrixFileTest, EmptyFilesAndNulBytesAreReadErrors) {
    const struct {
        const char* what;
        QString file;
        QByteArray bytes;
        bool fatal;
        QString message;
    } cases[] = {
        {"empty matrix file", "e.dat", "", true, "The file %1 is empty."},
        {"empty csv", "e.csv", "", true, "The file %1 is empty."},
        {"NUL in a value", "v.dat", QByteArray("t\n1\n1\nx\n  \0\x01     7#\nA                   #\n", 42),
         false, "Column x                       Row 1   \\x00\\x01     7"},
        {"NUL in a row name", "r.dat", QByteArray("t\n1\n1\nx\n         7#\nA\0                  #\n", 42),
         false, "Row 1   A\\x00                  "},
        {"NUL in a column name", "c.dat",
         QByteArray("t\n1\n1\nx\0\n         7#\nA                   #\n", 43), false,
         "Column 1    Row 0 x\\x00                  "},
    };
    for (const auto& c : cases) {
        ui.messages.clear();
        const QString path = root.writeBytes(c.file, c.bytes);
        const MatrixReadResult r =
            c.file.endsWith(".csv") ? ReadCsvFile(path, table) : ReadMatrixFile(path, table, lines);
        EXPECT_EQ(r.fatal, c.fatal) << c.what;
        EXPECT_FALSE(r.ok) << c.what;
        const QString message = c.message.contains("%1") ? c.message.arg(path) : c.message;
        EXPECT_EQ(ui.messageTexts(), QStringList{message}) << c.what;
        for (int row = 0; row < table.rowCount(); ++row)
            for (int col = 0; col < table.colCount(); ++col)
                EXPECT_FALSE(table.cell(col, row).contains(QChar(0))) << c.what;
    }
}

TEST_F(MatrixFileTest, OutOfMemoryIsAReadErrorWithItsMessage) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "address space limits and AddressSanitizer do not mix";
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    GTEST_SKIP() << "address space limits and AddressSanitizer do not mix";
#endif
#endif
    // 2000 rows of 400 columns (10 MB), read in a child process whose
    // address space ends 12 MB above what it uses (the table alone takes
    // 16 bytes a cell): the read runs out of memory, says so and leaves
    // nothing.
    QByteArray dat = "t\r\n400\r\n2000\r\n";
    const QByteArray column = QByteArray("name\r\n") + QByteArray("    1.2345#\r\n").repeated(2000);
    dat += column.repeated(400) + QByteArray("row                 #\r\n").repeated(2000);
    const QString datPath = root.writeBytes("big.dat", dat);
    const QString csvPath =
        root.writeBytes("big.csv", ("r" + QByteArray(";1.2345").repeated(400) + "\r\n").repeated(2000));
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const QString& path : {datPath, csvPath}) {
        EXPECT_EXIT(readWithLittleMemory(path), ::testing::ExitedWithCode(0), "Not enough memory to read")
            << path.toStdString();
    }
}

TEST_F(MatrixFileTest, TruncatedFileKeepsNoCellOfTheEarlierMatrix) {
    table = TextTable(4, 4);
    table.setCell(2, 2, "old");
    const auto r =
        ReadMatrixFile(root.writeBytes("t.dat", "t\r\n3\r\n3\r\nA\r\n         1#\r\n"), table, lines);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(table.cell(1, 1), "1");
    EXPECT_EQ(table.cell(2, 2), "");
}

TEST_F(MatrixFileTest, WriterFormsAndNumbersKeepTheirMagnitude) {
    TextTable t(3, 3);
    t.setCell(0, 0, "Vexa");
    t.setCell(1, 0, "a column name longer than twenty");
    t.setCell(2, 0, "B");
    t.setCell(0, 1, "row1");
    t.setCell(0, 2, "row2");
    t.setCell(1, 1, "3,14");
    t.setCell(1, 2, "12345678901");
    t.setCell(2, 1, "averyverylongtext");
    t.setCell(2, 2, "");
    const QString path = root.path("w.dat");
    ASSERT_TRUE(WriteMatrixFile(path, t, path));
    const QList<QByteArray> written = root.readBytes("w.dat").split('\n');
    EXPECT_EQ(written[0], path.toLatin1() + "\r");
    EXPECT_EQ(written[1], "2\r");
    EXPECT_EQ(written[3], "a column name longer\r");
    EXPECT_EQ(written[4], "      3.14#\r");
    EXPECT_EQ(written[5], "1.23457E10#\r") << "a number is re-formatted to fit, never cut";
    EXPECT_EQ(written[7], "averyveryl#\r") << "text is cut";
    EXPECT_EQ(written[8], "          #\r");
    EXPECT_EQ(written[9], "row1                #\r");

    const auto r = ReadMatrixFile(path, table, lines);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(table.cell(1, 1), "3.14");
    EXPECT_EQ(table.cell(1, 2), "1.23457E10");
}

TEST_F(MatrixFileTest, PlotAndSimilarityExtrasSurviveASave) {
    QStringList plt = oneColumnFile("         1#", "         2#");
    plt[0] = "My plot &&T";
    plt[1] = "1                  0.0       10.0";
    plt << "LINE"
        << "         1#"
        << "         5#";
    QStringList sim = oneColumnFile("         1#", "         2#");
    sim << "/data/ridvec/x.riv"
        << "2"
        << "1"
        << "0"
        << "0"
        << "   1.00000"
        << "   1.00000"
        << "   1.00000"
        << "         2";
    for (const auto& [name, file] : {std::pair{"a.plt", plt}, std::pair{"a.sim", sim}}) {
        MatrixFileExtras extras;
        ASSERT_TRUE(ReadMatrixFile(root.writeBytes(name, crlf(file)), table, lines, &extras).ok);
        const QString out = root.path(QString("copy-") + name);
        ASSERT_TRUE(WriteMatrixFile(out, table, file[0], &extras));
        EXPECT_EQ(root.readBytes(QString("copy-") + name), crlf(file)) << name;
    }
}

TEST_F(MatrixFileTest, CsvForms) {
    struct Case {
        const char* name;
        QByteArray bytes;
        int cols, rows;
        QString cell21; // cell (2,1)
    } cases[] = {
        {"plain", "x;a;b\r\nr1;1;2\r\n", 3, 2, "2"},
        {"empty line is a row of one empty cell", "x;a;b\r\n\r\nr1;1;2", 3, 3, ""},
        {"trailing ; adds a column", "x;a;b;\r\nr1;1;2;\r\n", 4, 2, "2"},
        {"last line without line end", "x;a;b\r\nr1;1;2", 3, 2, "2"},
        {"LF only", "x;a;b\nr1;1;2\n", 3, 2, "2"},
        {"a number that fits keeps its digits", "x;a;b\r\nr1;1;12345\r\n", 3, 2, "12345"},
        {"blanks go", "x;a;b\r\nr1;1; 0.0005 \r\n", 3, 2, "0.0005"},
        {"a longer number keeps the digits that fit", "x;a;b\r\nr1;1;1234.5678901\r\n", 3, 2, "1234.56789"},
        {"tiny is zero", "x;a;b\r\nr1;1;1e-40\r\n", 3, 2, "0"},
        {"a comma in the names", "x;Length, cm;b\r\nr, 1;1;2\r\n", 3, 2, "2"},
        {"a quoted name with a comma", "\"\";\"a,b\";\"c\"\r\nr1;1;2\r\n", 3, 2, "2"},
    };
    for (const auto& c : cases) {
        const auto r = ReadCsvFile(root.writeBytes("c.csv", c.bytes), table);
        EXPECT_TRUE(r.ok) << c.name;
        EXPECT_EQ(table.colCount(), c.cols) << c.name;
        EXPECT_EQ(table.rowCount(), c.rows) << c.name;
        EXPECT_EQ(table.cell(0, 0), "Vexa") << c.name;
        EXPECT_EQ(table.cell(2, 1), c.cell21) << c.name;
    }
    EXPECT_TRUE(ui.messages.empty());
    ReadCsvFile(root.writeBytes("t.csv", "x;a\r\nr1;hello\r\n"), table);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, "Text in data area,\ris not Vexa format");
    EXPECT_EQ(table.cell(1, 1), "hello");

    const auto bad = ReadCsvFile(root.writeBytes("b.csv", "x;a\r\nr1;1,5\r\n"), table);
    EXPECT_TRUE(bad.fatal) << "a decimal comma is not a number";
    EXPECT_TRUE(table.isEmpty());
}

// ".csv" files as R, LibreOffice Calc and the Windows package write them: a
// comma file is refused by its first line, also where a quoted name holds a
// ";" (read as a ";" file, it made a wrong table that "Save to File" then
// wrote over); a ";" file with "," in its names reads; UTF-8 without a
// byte-order mark (R's write.csv2, Calc's export) reads as UTF-8 and
// Windows-1250 as before; decimal commas are refused with the reason.
TEST_F(MatrixFileTest, CsvFilesOfOtherPrograms) {
    const QString commaFile = QStringLiteral("The first line of %1 separates its cells by \",\": the cells "
                                             "of a \".csv\" file must be separated by "
                                             "\";\". The file was not read.");
    const struct {
        const char* file;
        QString message;   // of a refused file (%1 its path)
        QStringList names; // of a read one: row 0, then column 0, from cell 1
        QString lastCell;
    } cases[] = {
        {"r_write_csv_semicolon_in_row_name.csv", commaFile, {}, {}},
        {"r_write_csv_semicolon_in_column_name.csv", commaFile, {}, {}},
        {"r_write_csv2_czech_german_greek.csv",
         {},
         {"\"Délka\"", "\"Größe\"", "\"μήκος\"", "\"Žéný\"", "\"中\""},
         "6"},
        {"calc_export_semicolon_utf8.csv",
         {},
         {"Délka (cm)", "Größe", "μήκος", "Šířka", "Žluťoučký kůň", "中文"},
         "1.324185"},
        {"windows1250_czech.csv", {}, {"Šířka", "Délka, cm", "Číslo", "Žluťoučký kůň", "Střed"}, "6"},
        {"r_write_csv2_decimal_commas.csv",
         "'5,7' is not a valid floating point value\n%1: the decimal separator must be \".\"",
         {},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ui.messages.clear();
        const QString path = csvFixture(c.file);
        const MatrixReadResult r = ReadCsvFile(path, table);
        if (!c.message.isEmpty()) {
            EXPECT_TRUE(r.fatal);
            EXPECT_TRUE(table.isEmpty());
            EXPECT_EQ(ui.messageTexts(), QStringList{c.message.arg(path)});
            continue;
        }
        ASSERT_TRUE(r.ok);
        EXPECT_TRUE(ui.messages.empty()) << ui.messageTexts().join(" | ").toStdString();
        QStringList names;
        for (int col = 1; col < table.colCount(); ++col)
            names << table.cell(col, 0);
        for (int row = 1; row < table.rowCount(); ++row)
            names << table.cell(0, row);
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(table.cell(table.colCount() - 1, table.rowCount() - 1), c.lastCell);
    }

    // No ";" on any line: today's refusal.
    ui.messages.clear();
    const QString tabs = root.writeBytes("tabs.csv", "x\ta\r\nr\t1\r\n");
    EXPECT_TRUE(ReadCsvFile(tabs, table).fatal);
    EXPECT_EQ(
        ui.messageTexts(),
        QStringList{"No line of " + tabs +
                    " holds a \";\": the cells of a \".csv\" file must be separated by \";\". The file was "
                    "not read."});
}

// A ".csv" the package writes reads back as written: Windows-1250 where that
// comes back by the rule of ".csv" files (valid UTF-8 is UTF-8), otherwise
// UTF-8 after a byte-order mark, also for Windows-1250 text whose bytes are
// valid UTF-8 ("Ă©" is C3 A9, "é").
TEST_F(MatrixFileTest, CsvWrittenReadsBackAsWritten) {
    for (const testing::KeptTextCase& c : testing::keptTextCases()) {
        SCOPED_TRACE(c.what);
        TextTable t(2, 2);
        t.setCell(0, 0, "Vexa");
        t.setCell(1, 0, c.text);
        t.setCell(0, 1, c.text);
        t.setCell(1, 1, "1.5");
        ASSERT_TRUE(WriteCsvFile(root.path("k.csv"), t));
        ASSERT_TRUE(ReadCsvFile(root.path("k.csv"), table).ok);
        EXPECT_EQ(table, t);
        const QByteArray bytes = root.readBytes("k.csv");
        EXPECT_EQ(bytes.startsWith(kUtf8ByteOrderMark), !c.cp1250 || c.bytesReadAsUtf8);
    }
}

// Every field cut counts characters: a character of two UTF-16 units (an
// emoji) at a field's last place is written and read whole, one beyond it
// is left out whole; the cell limit of a ".csv" likewise, and a cut cell is
// a warning of the read.
TEST_F(MatrixFileTest, FieldsAndCellLimitsCountCharacters) {
    const QString emoji = QStringLiteral("😀");
    TextTable t(2, 3);
    t.setCell(0, 0, "Vexa");
    t.setCell(1, 0, QString(19, 'a') + emoji + "bcd"); // 20th character
    t.setCell(0, 1, QString(20, 'r') + emoji);         // beyond
    t.setCell(0, 2, QString(19, 'r') + emoji);         // fills the field
    t.setCell(1, 1, QString(9, 'v') + emoji + "w");    // 10th character of a value
    t.setCell(1, 2, QString(10, 'v') + emoji);         // beyond
    const QString path = root.path("e.dat");
    ASSERT_TRUE(WriteMatrixFile(path, t, path));
    ASSERT_TRUE(ReadMatrixFile(path, table, lines).ok);
    EXPECT_EQ(table.cell(1, 0), QString(19, 'a') + emoji);
    EXPECT_EQ(table.cell(0, 1), QString(20, 'r'));
    EXPECT_EQ(table.cell(0, 2), QString(19, 'r') + emoji);
    EXPECT_EQ(table.cell(1, 1), QString(9, 'v') + emoji);
    EXPECT_EQ(table.cell(1, 2), QString(10, 'v'));

    // The ";" file keeps 255 characters of a cell.
    const QString longest = QString(254, 'x') + emoji;
    const QByteArray csv = ("Vexa;" + longest + "y;" + QString(255, 'z') + emoji + "\r\nr;1;2\r\n").toUtf8();
    ui.messages.clear();
    const QString csvPath = root.writeBytes("long.csv", csv);
    const MatrixReadResult r = ReadCsvFile(csvPath, table);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(table.cell(1, 0), longest);
    EXPECT_EQ(table.cell(2, 0), QString(255, 'z'));
    const QString cut = "2 cells of " + csvPath + " held more than 255 characters; their texts were cut";
    EXPECT_EQ(r.warnings, QStringList{cut});
    EXPECT_EQ(ui.messageTexts(), QStringList{cut});
}

TEST_F(MatrixFileTest, CsvRoundTrip) {
    TextTable t(3, 2);
    t.setCell(0, 0, "Vexa");
    t.setCell(1, 0, "a");
    t.setCell(2, 0, "b");
    t.setCell(0, 1, "r");
    t.setCell(1, 1, "1.5");
    t.setCell(2, 1, "-2");
    ASSERT_TRUE(WriteCsvFile(root.path("o.csv"), t));
    EXPECT_EQ(root.readBytes("o.csv"), QByteArray("Vexa;a;b\r\nr;1.5;-2\r\n"));
    ASSERT_TRUE(ReadCsvFile(root.path("o.csv"), table).ok);
    EXPECT_EQ(table, t);
}

TEST_F(MatrixFileTest, ATableHoldsLittleMoreThanItsFile) {
    // 50 columns of 400 values with Czech names (read as Windows-1250 and
    // kept beyond Latin-1): every cell was once a string of its own, eleven
    // times the file's size.
    QByteArray dat = "t\r\n50\r\n400\r\n";
    for (int c = 1; c <= 50; ++c) {
        dat += "S\xcd\x8d " + QByteArray::number(c).leftJustified(16) + "\r\n";
        for (int r = 1; r <= 400; ++r)
            dat += QByteArray::number(r * 0.25 - c, 'f', 3).rightJustified(10) + "#\r\n";
    }
    for (int r = 1; r <= 400; ++r)
        dat += QByteArray("row ").append(QByteArray::number(r)).leftJustified(20) + "#\r\n";
    ASSERT_TRUE(ReadMatrixFile(root.writeBytes("m.dat", dat), table, lines).ok);
    EXPECT_EQ(table.cell(3, 0), QStringLiteral("S\u00cd\u0164 3               "));
    EXPECT_EQ(table.number(2, 4), 4 * 0.25 - 2);
    EXPECT_LT(table.storageBytes(), size_t(dat.size()) * 3 / 2);
}

// The cells of a matrix that came back from a spreadsheet, one at a time
// against the cell as it went out: a value that came back unchanged keeps
// the text it went out with; any other number keeps the spreadsheet's text
// where it fits the 10-character field and else as many digits as the field
// holds (never rounded to the five digits of FormatNumber10: R's
// pls::gasoline spectra differ in their fourth to sixth digits).
TEST_F(MatrixFileTest, NormalizeNumericCellsKeepsDigitsAndUnchangedTexts) {
    struct Case {
        QString before, cell, after;
        bool text;
    } cases[] = {
        {"0.119886", "0.119886", "0.119886", false}, // unchanged, six digits
        {"1.324185", "1.324185", "1.324185", false},
        {"1.500E+03", "1500", "1.500E+03", false}, // the same value in another form
        {"1.50", "1.5", "1.50", false},
        {"1.324185", "1.324186", "1.324186", false}, // changed, fits
        {"5", "1234.5", "1234.5", false},
        {"5", " 2.5 ", "2.5", false},
        {"5", "0.0005", "0.0005", false},
        {"5", "+12", "+12", false},
        {"5", "-1e-40", "0", false},
        {"5", "0.123456789012", "0.12345679", false}, // changed, too long: the digits that fit
        {"5", "12345678901", "1.23457E10", false},
        {"", "", "", false},
        {"", "   ", "   ", false},
        {"", "abc", "abc", true},
        {"", "1.5 kg", "1.5 kg", true},
    };
    for (const auto& c : cases) {
        ui.messages.clear();
        TextTable before(2, 2);
        before.setCell(1, 1, c.before);
        TextTable t(2, 2);
        t.setCell(0, 0, "Vexa");
        t.setCell(1, 0, "1,5"); // names are no body cells
        t.setCell(0, 1, "0.0005");
        t.setCell(1, 1, c.cell);
        bool ok = false;
        EXPECT_EQ(NormalizeNumericCells(t, &ok, &before), c.text) << c.cell.toStdString();
        EXPECT_TRUE(ok);
        EXPECT_EQ(t.cell(1, 1), c.after) << c.cell.toStdString();
        EXPECT_EQ(t.cell(1, 0), "1,5");
        EXPECT_EQ(t.cell(0, 1), "0.0005");
        EXPECT_EQ(ui.messageTexts(),
                  c.text ? QStringList{"Text in data area,\ris not Vexa format"} : QStringList{});
    }

    // Two text cells give one warning; a cell that passes the character test
    // but is no number stops the work, keeping what was done so far.
    ui.messages.clear();
    TextTable t(4, 2);
    t.setCell(1, 1, "a");
    t.setCell(2, 1, "b");
    t.setCell(3, 1, "1500.123456789");
    EXPECT_TRUE(NormalizeNumericCells(t));
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(t.cell(3, 1), "1500.12346");

    ui.messages.clear();
    TextTable stop(4, 2);
    stop.setCell(1, 1, "1500.123456789");
    stop.setCell(2, 1, "1,5");
    stop.setCell(3, 1, "2500.123456789");
    bool ok = true;
    NormalizeNumericCells(stop, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(stop.cell(1, 1), "1500.12346");
    EXPECT_EQ(stop.cell(2, 1), "1,5");
    EXPECT_EQ(stop.cell(3, 1), "2500.123456789");
    EXPECT_EQ(ui.messageTexts(),
              QStringList{"'1,5' is not a valid floating point value\nThe decimal separator must be \".\""});
}

TEST_F(MatrixFileTest, DataListingLayout) {
    TextTable t(3, 2);
    t.setCell(0, 0, "Vexa");
    t.setCell(1, 0, "Mass");
    t.setCell(2, 0, "Height");
    t.setCell(0, 1, "Obj");
    t.setCell(1, 1, "1.5");
    t.setCell(2, 1, "2");
    ASSERT_TRUE(ListData(root.path("TempDat.txt"), t, "/d/x.dat"));
    const QStringList got = QString::fromLatin1(root.readBytes("TempDat.txt")).split("\r\n");
    EXPECT_EQ(got[5], QString(32, ' ') + "DATA LISTING");
    EXPECT_EQ(got[9], "File Name:/d/x.dat");
    EXPECT_EQ(got[13], "    1  " + QString("Mass").leftJustified(20) + QString(9, ' ') + "    1  " +
                           QString("Obj").leftJustified(20));
    EXPECT_EQ(got[14], "    2  " + QString("Height").leftJustified(20));
    EXPECT_EQ(got[15], QString(27, ' '));
    EXPECT_EQ(got[21], "   " + QString("1").rightJustified(13) + QString("2").rightJustified(13));
    EXPECT_EQ(got[23], "      1" + QString("1.5").rightJustified(13) + QString("2").rightJustified(13));
}

// The listing names the data file, the columns and the rows in fields of
// 20 characters: names Windows-1250 cannot carry come back whole from the
// results viewer's reader, and a character of two UTF-16 units counts once.
TEST_F(MatrixFileTest, DataListingKeepsTheUsersNames) {
    for (const testing::KeptTextCase& c : testing::keptTextCases()) {
        SCOPED_TRACE(c.what);
        TextTable t(2, 3);
        t.setCell(0, 0, "Vexa");
        t.setCell(1, 0, c.text);
        t.setCell(0, 1, c.text);
        t.setCell(0, 2, QString(20, 'a') + QStringLiteral("🌸"));
        t.setCell(1, 1, "1.5");
        const QString file = "/d/" + c.text + "/x.dat";
        ASSERT_TRUE(ListData(root.path("TempDat.txt"), t, file));
        const QStringList got = readTextLines(root.path("TempDat.txt")).lines;
        EXPECT_EQ(got.value(9), "File Name:" + file);
        EXPECT_EQ(got.value(13),
                  "    1  " + padRightTo(c.text, 20) + QString(9, ' ') + "    1  " + padRightTo(c.text, 20));
        EXPECT_EQ(got.value(14), QString(27, ' ') + QString(9, ' ') + "    2  " + QString(20, 'a'));
        testing::expectEncodingFor(root.readBytes("TempDat.txt"), c, "TempDat.txt");
    }
}

} // namespace
} // namespace tabulo
