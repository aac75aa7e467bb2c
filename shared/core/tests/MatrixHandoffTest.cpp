// Handing matrices between the program and its modules.
#include "shared/core/MatrixHandoff.h"
#include "shared/core/HandoffChannel.h"
#include "shared/core/TextHelpers.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"

#include <gtest/gtest.h>

#include <QFile>

namespace tabulo {
namespace {

using testing::ScriptedUiServices;
using testing::TempRoot;

// Builds a grid whose cells tell where they stand: column 0 and row 0 hold the names, and body
// cell (c, r) holds r * 1000 + c. So (1, 2) is "2001" and (2, 1) is "1002", and a swapped or
// shifted field shows up at once. Needs at least one column and one row, because the corner is set
// unconditionally.
TextTable sample(int cols, int rows) {
    TextTable t(cols, rows);
    t.setCell(0, 0, "Vexa");
    for (int c = 1; c < cols; ++c)
        t.setCell(c, 0, QString("col%1").arg(c));
    for (int r = 1; r < rows; ++r) {
        t.setCell(0, r, QString("row%1").arg(r));
        for (int c = 1; c < cols; ++c)
            t.setCell(c, r, QString::number(r * 1000 + c));
    }
    return t;
}

// Gives each test its own program folder and an empty channel. No call takes ui as an argument;
// the tests read from it the messages and the busy depth that a transfer leaves behind.
class HandoffTest : public ::testing::Test {
protected:
    // The working file lives at Data/@PracSoub below progDir, so the folder has to exist before a
    // PutMatrix that needs the file. The trailing slash belongs to the form in which progDir is
    // passed. The channel is one shared instance, so text from an earlier test would otherwise
    // still be there to take.
    void SetUp() override {
        root.mkdir("Data");
        progDir = root.path() + "/";
        HandoffChannel::instance().clear();
    }
    void TearDown() override { HandoffChannel::instance().clear(); }
    ScriptedUiServices ui;
    TempRoot root;
    QString progDir;
};

// At 100 rows the switch to the working file falls between 495 and 496 columns. By the layout
// checked in HandoffTextLayout, the text for 495 x 100 would be 281 + 494 * 20 + 99 * 20 + 494 *
// 99 * 10 = 501201 characters.
TEST_F(HandoffTest, SizeRuleChoosesChannelOrWorkingFile) {
    struct Case {
        int cols, rows;
        bool file;
    } cases[] = {{496, 100, true}, {495, 100, false}, {3, 3, false}};
    // Each round must leave both carriers empty. A working file left over from the first case
    // would be read in preference to the channel text of the next one.
    for (const auto& c : cases) {
        const TextTable t = sample(c.cols, c.rows);
        ASSERT_TRUE(PutMatrix(progDir, "/d/m.dat", t));
        EXPECT_EQ(QFile::exists(workingFilePath(progDir)), c.file) << c.cols;
        EXPECT_EQ(HandoffChannel::instance().hasText(), !c.file) << c.cols;
        QString name;
        TextTable back;
        ASSERT_TRUE(GetMatrix(name, progDir, back));
        EXPECT_EQ(name, "/d/m.dat");
        EXPECT_FALSE(QFile::exists(workingFilePath(progDir))) << "the reader deletes the working file";
        EXPECT_FALSE(HandoffChannel::instance().hasText());
        if (c.file) {
            EXPECT_EQ(back, t) << "the working file carries every cell uncut";
        } else {
            // The two carriers differ in what they keep: the text pads names with blanks to their
            // field width, while body cells come back without padding. The file returns names and
            // cells as they were.
            EXPECT_EQ(back.cell(0, 1), QString("row1").leftJustified(20)) << "names come back 20 wide";
            EXPECT_EQ(back.cell(1, 2), "2001");
        }
    }
}

// A matrix that goes through the working file reaches a reader in this
// process as the sender's cells, not as a second copy read from the file;
// a working file that someone replaced after it was written is read as it is.
TEST_F(HandoffTest, AMatrixThroughTheWorkingFileIsTakenWithoutACopy) {
    // 600 x 100 is above the size limit, so this goes through the file.
    const TextTable sent = sample(600, 100);
    ASSERT_TRUE(PutMatrix(progDir, "/d/large.dat", sent));
    ASSERT_TRUE(QFile::exists(workingFilePath(progDir)));
    QString name;
    TextTable back;
    ASSERT_TRUE(GetMatrix(name, progDir, back));
    EXPECT_EQ(name, "/d/large.dat");
    EXPECT_TRUE(back.sharesCellsWith(sent));
    EXPECT_FALSE(QFile::exists(workingFilePath(progDir)));
    // The cells are shared only until one side writes: setCell has to give the receiver its own
    // copy first, or the sender's "1001" would change too.
    back.setCell(1, 1, "edited");
    EXPECT_EQ(sent.cell(1, 1), "1001") << "the receiver's edit stays its own";
    EXPECT_FALSE(GetMatrix(name, progDir, back)) << "taken once";

    // The sender's cells are still at hand in this process when the file is overwritten, so the
    // reader has to notice that the file is no longer the one PutMatrix wrote and prefer its
    // content.
    ASSERT_TRUE(PutMatrix(progDir, "/d/large.dat", sent));
    root.writeBytes("Data/@PracSoub", "/other.dat\r\n2\r\n2\r\nVexa\r\nc\r\nr\r\n7\r\n");
    ASSERT_TRUE(GetMatrix(name, progDir, back));
    EXPECT_EQ(name, "/other.dat");
    EXPECT_EQ(back.cell(1, 1), "7");
    EXPECT_FALSE(back.sharesCellsWith(sent));

    // Clearing has to drop the cells kept in memory as well as the file; either one left behind
    // could still be delivered.
    ASSERT_TRUE(PutMatrix(progDir, "/d/large.dat", sent));
    ClearHandoff(progDir);
    EXPECT_FALSE(GetMatrix(name, progDir, back)) << "a cleared hand-off keeps nothing";
}

// The header is 281 characters: the 6 of "#Vexa#", a 255-character name field filled up with "=",
// and two counts of 10 each. For a 2 x 2 table there follow one column name and one row name of 20
// each and one body cell of 10.
TEST_F(HandoffTest, HandoffTextLayout) {
    TextTable t(2, 2);
    t.setCell(1, 0, "a name of twenty-five ch");
    t.setCell(0, 1, "short");
    t.setCell(1, 1, "123456789012");
    const QString text = buildHandoffText("C:/x=y.dat", t);
    EXPECT_EQ(text.size(), 281 + 10 + 20 + 20);
    EXPECT_TRUE(text.startsWith("#Vexa#C:/x=y.dat===="));
    // The counts start at 6 + 255 = 261, left-justified and filled with blanks.
    EXPECT_EQ(text.mid(261, 20), "2         2         ");

    ASSERT_TRUE(PutMatrix(progDir, "C:/x=y.dat", t));
    QString name;
    TextTable back;
    ASSERT_TRUE(GetMatrix(name, progDir, back));
    EXPECT_EQ(name, "C:/x=y.dat") << "an = inside the name survives";
    EXPECT_EQ(back.cell(1, 1), "1.23457E11") << "a long number is re-formatted, not cut";
    EXPECT_EQ(back.cell(1, 0), "a name of twenty-fiv");
    EXPECT_EQ(back.cell(0, 1), "short               ");
    // The corner has no field in the text and was never set here; the reader fills it in itself.
    EXPECT_EQ(back.cell(0, 0), "Vexa");
}

// The 2 x 2 table and short name keep this on the channel, since the working file would carry the
// cells uncut. The 10-character limit is inclusive: "0123456789" fits and keeps its leading zero,
// whereas the 11 digits of "12345678901" are rewritten as "1.23457E10".
TEST_F(HandoffTest, LongBodyCellsKeepTheirValue) {
    // What a cell longer than its 10 characters becomes on the way to a
    // module and back: a number keeps its magnitude (the next save writes
    // what comes back), text is cut.
    struct Case {
        QString cell, back;
    } cases[] = {
        {"-1.23456E-05", "-1.235E-05"},
        {"12345678901", "1.23457E10"},
        {"  -0.000123456789  ", "-1.2346E-4"},
        {"3.14159265358979", "3.14159265"},
        {"a long text cell", "alongtex"}, // cut to 10, then its blanks go
        {"1.2.3.4.5.6.7", "1.2.3.4.5."},
        {"1,23456789012", "1,23456789"}, // a comma is no number: cut like text
        {"0123456789", "0123456789"},
    };
    for (const auto& c : cases) {
        TextTable t(2, 2);
        t.setCell(1, 1, c.cell);
        ASSERT_TRUE(PutMatrix(progDir, "/d/m.dat", t));
        QString name;
        TextTable back;
        ASSERT_TRUE(GetMatrix(name, progDir, back));
        EXPECT_EQ(back.cell(1, 1), c.back) << c.cell.toStdString();
    }
}

// The hand-off text's fields count characters: a character of two UTF-16
// units (an emoji) at a field's last place comes back whole, one beyond it
// is left out whole, and the fields after it stay in their places.
TEST_F(HandoffTest, FieldsCountCharacters) {
    // One character but two QChars, so 19 letters plus the emoji have a QString size of 21 and
    // still fill a 20-character field exactly. Counting by size() would split the pair or shift
    // what follows.
    const QString emoji = QStringLiteral("😀");
    const struct {
        const char* what;
        QString cell, back;
    } cases[] = {
        {"column name, last place", QString(19, 'a') + emoji + "bcd", QString(19, 'a') + emoji},
        {"column name, beyond", QString(20, 'a') + emoji, QString(20, 'a')},
        {"row name, last place", QString(19, 'r') + emoji, QString(19, 'r') + emoji},
        {"cell, last place", QString(9, 'v') + emoji + "w", QString(9, 'v') + emoji},
        {"cell, beyond", QString(10, 'v') + emoji, QString(10, 'v')},
    };
    const QString fileName = "/" + QString(253, 'n') + emoji; // 255 characters: the whole field
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TextTable t = sample(3, 3);
        // The label decides where the text goes: "column name" at (1, 0), "row name" at (0, 1),
        // and "cell" at (1, 1). A new case has to keep to this wording.
        const bool name = QString(c.what).contains("name");
        const int col = name && QString(c.what).startsWith("row") ? 0 : 1;
        const int row = name && col == 1 ? 0 : 1;
        t.setCell(col, row, c.cell);
        // The name has 255 characters but 256 UTF-16 units; a size rule that counted units would
        // send it through the file, where no field widths apply.
        ASSERT_FALSE(handoffNeedsWorkingFile(fileName, t));
        ASSERT_TRUE(PutMatrix(progDir, fileName, t));
        QString back;
        TextTable table;
        ASSERT_TRUE(GetMatrix(back, progDir, table));
        EXPECT_EQ(back, fileName);
        // Names are expected filled to 20 characters, not 20 units, hence padRightTo; body cells
        // carry no padding.
        EXPECT_EQ(table.cell(col, row), name ? padRightTo(c.back, 20) : c.back);
        EXPECT_EQ(table.cell(2, 2), "2002") << "the fields after it stay in their places";
        EXPECT_EQ(table.cell(2, 0), padRightTo("col2", 20));
    }
    EXPECT_TRUE(ui.messages.empty());
}

// Covers a plain word, a path with a blank inside, and an empty name. The "stale" start value
// shows that an empty name is also written to the output rather than skipped.
TEST_F(HandoffTest, NamesKeptExactly) {
    for (const QString& n : {QString("New"), QString("/home/u/Data/NumerBank 1"), QString()}) {
        ASSERT_TRUE(PutMatrix(progDir, n, sample(3, 3)));
        QString name = "stale";
        TextTable back;
        ASSERT_TRUE(GetMatrix(name, progDir, back));
        EXPECT_EQ(name, n);
    }
}

// Success with an empty table is distinct from false, which means there was nothing to take. The
// receiver's 2 x 2 table has to be replaced, not left as it was.
TEST_F(HandoffTest, EmptyGridIsAValidHandoffOfNothing) {
    ASSERT_TRUE(PutMatrix(progDir, "", TextTable()));
    QString name = "x";
    TextTable back = sample(2, 2);
    EXPECT_TRUE(GetMatrix(name, progDir, back));
    EXPECT_EQ(name, "");
    EXPECT_TRUE(back.isEmpty());
    EXPECT_FALSE(back.hasValidData());
    EXPECT_TRUE(ui.messages.empty());
}

// The table is tiny, but the name has 1 + 300 + 4 = 305 characters and the text's name field holds
// 255, so the name alone forces the file.
TEST_F(HandoffTest, LongNameGoesThroughTheWorkingFile) {
    const QString longName = "/" + QString(300, 'n') + ".dat";
    ASSERT_TRUE(PutMatrix(progDir, longName, sample(3, 3)));
    EXPECT_TRUE(QFile::exists(workingFilePath(progDir)));
    QString name;
    TextTable back;
    ASSERT_TRUE(GetMatrix(name, progDir, back));
    EXPECT_EQ(name, longName);
}

TEST_F(HandoffTest, TheWorkingFileCarriesNameAndCellsExactly) {
    // What comes back from the working file is what went: the name is the
    // path a later "Save to File" writes, and a name that came back shorter
    // could fit the hand-off text on the next trip, which cuts the cells.
    // Windows-1250 stays the working file's encoding wherever it reads back
    // as written.
    const QString longPath = "/" + QString(253, 'n');
    // longPath has 254 characters, so each name built on it passes 255 and forces the file even
    // for a 3 x 3 table; the case with the short name gets there by its 496 x 100 size. For the
    // name that begins with U+FEFF, the reader may strip only the file's own mark and must keep
    // the one in the name.
    struct Case {
        const char* what;
        QString name;
        QString cell;
        int cols = 3, rows = 3;
        bool utf8 = false; // written as UTF-8 after a byte-order mark
    } cases[] = {
        {"a name of 256 characters that ends in a surrogate pair", longPath + QStringLiteral("n\U0001F600"),
         "a long text cell", 3, 3, true},
        {"a long name with a character Windows-1250 lacks", longPath + QStringLiteral("Espa\u00f1a.dat"), "1",
         3, 3, true},
        {"a long name that starts with U+FEFF", QChar(0xFEFF) + longPath + "ab", "1", 3, 3, true},
        {"a large matrix with a cell Windows-1250 lacks", "/d/m.dat", QStringLiteral("\u6570"), 496, 100,
         true},
        // Read as UTF-8, "Ă©" would be one character and put the "#" on
        // character 11, where the reader looks for a marker.
        {"a cell whose Windows-1250 bytes read as UTF-8", longPath + "xyz",
         QStringLiteral("\u0102\u00a9").repeated(5) + "abcde#", 3, 3, true},
        {"Czech text", longPath + QStringLiteral("\u0160\u00e1rka"), QStringLiteral("\u0160\u00cd\u0164"), 3,
         3, false},
    };
    for (const auto& c : cases) {
        TextTable t = sample(c.cols, c.rows);
        t.setCell(1, 1, c.cell);
        // The row name is longer than the 20 characters of the text's field, so a trip by the
        // wrong carrier would show as a cut name.
        t.setCell(0, 1, c.cell + " as a row name longer than 20");
        ASSERT_TRUE(PutMatrix(progDir, c.name, t)) << c.what;
        ASSERT_TRUE(QFile::exists(workingFilePath(progDir))) << c.what;
        // The bytes must be looked at before GetMatrix, which deletes the file.
        EXPECT_EQ(root.readBytes("Data/@PracSoub").startsWith("\xEF\xBB\xBF"), c.utf8) << c.what;
        QString once;
        TextTable first;
        ASSERT_TRUE(GetMatrix(once, progDir, first)) << c.what;
        EXPECT_EQ(once.toStdString(), c.name.toStdString()) << c.what;
        EXPECT_TRUE(first == t) << c.what;

        // Sends on exactly what was received, as a module passing a matrix back would. Had the
        // name come back at 255 characters or fewer, this trip could go by text and cut the cells.
        ASSERT_TRUE(PutMatrix(progDir, once, first)) << c.what;
        QString twice;
        TextTable second;
        ASSERT_TRUE(GetMatrix(twice, progDir, second)) << c.what;
        EXPECT_EQ(twice.toStdString(), once.toStdString()) << c.what;
        EXPECT_TRUE(second == first) << c.what << ": a second trip changes nothing";
    }
    EXPECT_TRUE(ui.messages.empty());
}

// Text without the "#Vexa#" start is dropped silently: the name is emptied, the table stays, and
// no message appears. Text that has the marker but is broken is reported instead, as the damaged
// cases show.
TEST_F(HandoffTest, OtherTextIsNotAHandoffButIsTakenOffTheChannel) {
    HandoffChannel::instance().put("hello");
    TextTable table = sample(3, 3);
    const TextTable before = table;
    QString name = "x";
    EXPECT_FALSE(GetMatrix(name, progDir, table));
    EXPECT_EQ(name, "");
    EXPECT_EQ(table, before);
    EXPECT_FALSE(HandoffChannel::instance().hasText());
    EXPECT_TRUE(ui.messages.empty());
}

// The channel is filled directly because PutMatrix fills only one carrier at a time and could not
// set up this state.
TEST_F(HandoffTest, WorkingFileWinsWhenBothArePresent) {
    HandoffChannel::instance().put(buildHandoffText("/a.dat", sample(3, 3)));
    root.writeBytes("Data/@PracSoub", "/b.dat\r\n2\r\n2\r\nVexa\r\nc\r\nr\r\n7\r\n");
    QString name;
    TextTable table;
    ASSERT_TRUE(GetMatrix(name, progDir, table));
    EXPECT_EQ(name, "/b.dat");
    EXPECT_EQ(table.colCount(), 2);
    EXPECT_EQ(table.cell(1, 1), "7");
}

// In the wrapping case the full length is 281 + 10 * ((c + 1) * (r + 1) - 4), whose second part is
// 2^64 + 994. In 64 bits that leaves 994, and 281 + 994 equals the 1275 characters given, so
// comparing lengths alone would accept it; the counts need a bound before they are multiplied. The
// file claiming 100000 x 100000 cells likewise has to fail without touching the caller's table.
TEST_F(HandoffTest, DamagedHandoffsAreReportedOnceAndLeaveTheTable) {
    struct Case {
        const char* name;
        QString channel;
        QByteArray file;
    } cases[] = {
        {"short text", "#Vexa#abc", {}},
        {"bad counts", "#Vexa#" + QString(255, '=') + "x         2         ", {}},
        {"huge counts", "#Vexa#" + QString(255, '=') + "999999999 999999999 ", {}},
        // 10 * 1559333926 * 1182988694 wraps to exactly 1275 - 281 in 64 bits.
        {"counts whose product wraps",
         ("#Vexa#" + QString(255, '=') + "15593339261182988694").leftJustified(1275, 'x'),
         {}},
        {"no columns but rows", "#Vexa#" + QString(255, '=') + "0         5         " + QString(80, ' '), {}},
        {"file of rows but no columns", {}, "/n\r\n2147483647\r\n0\r\n"},
        {"file of no rows", {}, "/n\r\n0\r\n3\r\n"},
        {"length mismatch", buildHandoffText("/a", sample(3, 3)).chopped(5), {}},
        {"file counts not numbers", {}, "/n\r\nx\r\n2\r\n"},
        {"file shorter than counts", {}, "/n\r\n100000\r\n100000\r\na\r\n"},
    };
    for (const auto& c : cases) {
        // Messages add up in ui, so they are cleared for the count of one to hold per case.
        ui.messages.clear();
        if (!c.channel.isEmpty()) HandoffChannel::instance().put(c.channel);
        if (!c.file.isEmpty()) root.writeBytes("Data/@PracSoub", c.file);
        TextTable table = sample(2, 2);
        const TextTable before = table;
        QString name;
        EXPECT_FALSE(GetMatrix(name, progDir, table)) << c.name;
        EXPECT_EQ(table, before) << c.name;
        EXPECT_EQ(ui.messages.size(), 1u) << c.name;
        EXPECT_FALSE(QFile::exists(workingFilePath(progDir))) << c.name << ": a bad working file is removed";
    }
}

// The dimensions are not kept: 0 x 5 arrives as 0 x 0, though the name does come through.
// 2147483647 is the largest int, so adding one to it in int arithmetic would overflow, and 0 x
// 20000 checks that a large count without cells causes no trouble.
TEST_F(HandoffTest, ATableWithAnEmptyDimensionComesBackEmpty) {
    // It holds no cells either way; it goes as the empty table, which the
    // receiver takes, and which goes out again.
    for (const auto& [cols, rows] : {std::pair{0, 5}, {3, 0}, {0, 0}, {0, 20000}, {2147483647, 0}}) {
        ASSERT_TRUE(PutMatrix(progDir, "/d/e.dat", TextTable(cols, rows))) << cols << " x " << rows;
        QString name;
        TextTable back = sample(2, 2);
        ASSERT_TRUE(GetMatrix(name, progDir, back)) << cols << " x " << rows;
        EXPECT_EQ(back.colCount(), 0) << cols << " x " << rows;
        EXPECT_EQ(back.rowCount(), 0) << cols << " x " << rows;
        EXPECT_EQ(name, "/d/e.dat");
        // The received empty table must itself be sendable, under the name it came with.
        EXPECT_TRUE(PutMatrix(progDir, name, back));
        ClearHandoff(progDir);
    }
    EXPECT_TRUE(ui.messages.empty());
}

// A leftover working file has to go when the new matrix travels by channel, because GetMatrix
// prefers the file and would hand out "/old" instead of "/new.dat".
TEST_F(HandoffTest, PutEmptiesTheChannelFirstAndClearHandoffEmptiesBoth) {
    root.writeBytes("Data/@PracSoub", "/old\r\n1\r\n1\r\nVexa\r\n");
    ASSERT_TRUE(PutMatrix(progDir, "/new.dat", sample(2, 2)));
    EXPECT_FALSE(QFile::exists(workingFilePath(progDir)));
    ClearHandoff(progDir);
    QString name;
    TextTable t;
    EXPECT_FALSE(GetMatrix(name, progDir, t));
    EXPECT_EQ(ui.busyDepth, 0) << "the wait cursor is restored";
}

} // namespace
} // namespace tabulo
