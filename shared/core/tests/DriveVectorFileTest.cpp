// Reading drive-vector files.
#include "shared/core/DriveVectorFile.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"

#include <gtest/gtest.h>

namespace tabulo {
namespace {

// The count line says 4, so the grid ends with 5 rows: the heading row and one per vector. Each
// line gives its first character as the symbol, and the label starts after one separator, which is
// why the five blanks behind x leave four in the cell. The fourth vector is the empty line,
// reported as symbol ''. Bad symbols make ok false but not fatal, and the rows stay.
TEST(DriveVectorFile, ReadsRolesAndLabels) {
    testing::ScriptedUiServices ui;
    testing::TempRoot root;
    const QString path = root.writeBytes(
        "v.riv", "/x/v.riv\r\n4\r\nx     1     Mass                \r\nm     2     Width\r\nX  3\r\n\r\n");
    TextTable grid(2, 1);
    const auto r = ReadDriveVectorFile(path, grid);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.fatal);
    EXPECT_EQ(grid.rowCount(), 5);
    EXPECT_EQ(grid.cell(0, 0), "Vexa");
    EXPECT_EQ(grid.cell(0, 1), "    1     Mass                ");
    EXPECT_EQ(grid.cell(1, 1), "x");
    EXPECT_EQ(grid.cell(1, 2), "m") << "the reader accepts m";
    EXPECT_EQ(grid.cell(1, 3), "") << "upper case X is a bad symbol";
    EXPECT_EQ(ui.messageTexts(), QStringList({"In column 3 of Drive vector is bad symbol 'X'",
                                              "In column 4 of Drive vector is bad symbol ''"}));
    EXPECT_EQ(ui.messages[0].buttons, MsgButtons(Yes));
}

TEST(DriveVectorFile, ManyBadRowsOpenThreeBoxes) {
    // A file with thousands of bad rows (or a binary file picked by
    // mistake): the first two as worded, then one box with the count.
    testing::ScriptedUiServices ui;
    testing::TempRoot root;
    QByteArray binary("p\r\n5000\r\n");
    // Row 1 holds two control bytes, yet only the first is the symbol, shown escaped. The other
    // rows cycle through A to T, none of them accepted, so all 5000 are bad: two are named and
    // 5000 - 2 = 4998 are counted.
    for (int i = 0; i < 5000; ++i)
        binary += (i == 0 ? QByteArray("\x01\x02", 2) : QByteArray(1, char('A' + i % 20))) + "\r\n";
    const struct {
        const char* what;
        QByteArray bytes;
        QStringList messages;
    } cases[] = {
        {"binary",
         binary,
         {"In column 1 of Drive vector is bad symbol '\\x01'",
          "In column 2 of Drive vector is bad symbol 'B'",
          "Drive vector has bad symbols in 4998 more columns"}},
        {"three bad rows",
         "p\r\n4\r\nq a\r\nx b\r\nQ c\r\nZ d\r\n",
         {"In column 1 of Drive vector is bad symbol 'q'", "In column 3 of Drive vector is bad symbol 'Q'",
          "Drive vector has bad symbols in 1 more columns"}},
    };
    for (const auto& c : cases) {
        // One scripted service records every case, so the list is emptied first or earlier boxes
        // would be compared too.
        ui.messages.clear();
        TextTable grid(2, 1);
        EXPECT_FALSE(ReadDriveVectorFile(root.writeBytes("b.riv", c.bytes), grid).ok) << c.what;
        EXPECT_EQ(ui.messageTexts(), c.messages) << c.what;
    }
}

// The first file promises a billion rows but holds two: one message, and a grid of 3 rows sized by
// what was found, not by the count.
TEST(DriveVectorFile, CountBeyondTheFileIsOneErrorAndBadCountsAreRejected) {
    testing::ScriptedUiServices ui;
    testing::TempRoot root;
    TextTable grid(2, 1);
    const auto shortFile = ReadDriveVectorFile(root.writeBytes("s.riv", "p\n1000000000\nx  a\ny  b\n"), grid);
    EXPECT_FALSE(shortFile.ok);
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.cell(1, 2), "y");

    // Text, a negative number and an absent count line are all fatal. The grid still holds the 3
    // rows of the short file at first, so a row count of 1 shows that old vectors are dropped and
    // only the heading row remains.
    for (const char* bytes : {"p\r\nabc\r\n", "p\r\n-3\r\n", "p\r\n"}) {
        ui.messages.clear();
        const auto r = ReadDriveVectorFile(root.writeBytes("b.riv", bytes), grid);
        EXPECT_TRUE(r.fatal) << bytes;
        EXPECT_EQ(ui.messages.size(), 1u) << bytes;
        EXPECT_EQ(grid.rowCount(), 1) << bytes;
    }
}

} // namespace
} // namespace tabulo
