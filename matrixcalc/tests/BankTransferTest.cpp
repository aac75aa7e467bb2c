// Matrices in and out of the banks: matrix files, the hand-off and the data
// manager's exchange.

#include "BankFixtures.h"
#include "matrixcalc/core/BankCalculator.h"
#include "matrixcalc/core/CalculatorTexts.h"
#include "shared/core/HandoffChannel.h"
#include "shared/core/MatrixFile.h"
#include "shared/core/MatrixHandoff.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"

#include <gtest/gtest.h>

namespace tabulo::matrixcalc {
namespace {

using testing::bankGrid;
using testing::body;
using Rows = std::vector<QStringList>;

// A test starts with an opened calculator and bank 3 selected, so reads, saves and hand-overs act
// on bank(3) until another bank is selected.
class BankTransferTest : public ::testing::Test {
protected:
    void SetUp() override {
        root.mkdir(QStringLiteral("Data/2DNumCal"));
        calc = BankCalculator(root.path() + QLatin1Char('/'));
        calc.open();
        calc.select(3);
    }
    // The channel is one object for the whole process; a matrix left in it would still be there
    // for the next test.
    void TearDown() override { HandoffChannel::instance().clear(); }

    // The path also serves as the file's title. EXPECT is used because gtest's ASSERT macros
    // cannot leave a function that returns a value.
    QString writeMatrix(const QString& name, const TextTable& grid) {
        const QString path = root.path(QStringLiteral("Data/2DNumCal/") + name);
        EXPECT_TRUE(WriteMatrixFile(path, grid, path));
        return path;
    }

    tabulo::testing::ScriptedUiServices ui;
    tabulo::testing::TempRoot root;
    BankCalculator calc;
};

// The caption and the last file name take the full path, the description only the bare file name.
// The operand from cur() and the hand-off follow the bank.
TEST_F(BankTransferTest, ReadingAFileFillsTheBankAndHandsItOver) {
    const QString path = writeMatrix(QStringLiteral("ab.dat"), bankGrid({{"1", "2"}, {"3", "4"}}));
    EXPECT_TRUE(calc.readFile(path).isEmpty());
    EXPECT_EQ(calc.bank(3).description, QStringLiteral("ab.dat"));
    EXPECT_EQ(calc.caption(), QStringLiteral("2D-Numerical Calculations, File: ") + path);
    EXPECT_EQ(calc.instruction(), kSelectBankAndOperation);
    EXPECT_EQ(calc.lastFileName(), path);
    EXPECT_EQ(body(calc.bank(3).grid), (Rows{{"1", "2"}, {"3", "4"}}));
    EXPECT_EQ(calc.cur(), calc.bank(3).grid);
    QString name;
    TextTable handed;
    ASSERT_TRUE(GetMatrix(name, calc.progDir(), handed));
    EXPECT_EQ(name, path);
    EXPECT_EQ(body(handed), body(calc.bank(3).grid));
}

// The good file comes first so that there is a description and an operand to lose. One empty cell
// in the second file voids the whole grid: TextTable(2, 2) counts the name row and column, so one
// body cell is left, while description and operand stay those of ab.dat.
TEST_F(BankTransferTest, AFileWithAMissingCellLeavesAnEmptyGrid) {
    const QString good = writeMatrix(QStringLiteral("ab.dat"), bankGrid({{"1", "2"}}));
    calc.readFile(good);
    const TextTable operand = calc.cur();
    const QString gap = writeMatrix(QStringLiteral("gap.dat"), bankGrid({{"1", ""}, {"3", "4"}}));
    EXPECT_EQ(calc.readFile(gap), QStringList{kMissingData});
    EXPECT_EQ(calc.bank(3).grid, TextTable(2, 2));
    EXPECT_EQ(calc.bank(3).description, QStringLiteral("ab.dat"));
    EXPECT_EQ(calc.cur(), operand);
}

// Unlike a missing cell, a failed read keeps the grid as well. The returned list is not looked at;
// the message is counted in ui.messages.
TEST_F(BankTransferTest, AFileThatCannotBeReadChangesNothing) {
    const QString good = writeMatrix(QStringLiteral("ab.dat"), bankGrid({{"1", "2"}}));
    calc.readFile(good);
    const TextTable before = calc.bank(3).grid;
    calc.readFile(root.path(QStringLiteral("Data/2DNumCal/missing.dat")));
    EXPECT_EQ(calc.bank(3).grid, before);
    EXPECT_EQ(calc.bank(3).description, QStringLiteral("ab.dat"));
    EXPECT_EQ(ui.messages.size(), 1u); // the reader's own message
}

// Saving changes the bank too: 3.14159265 becomes 3.1416 in the file and in the cell, so later
// operations work with the rounded number.
TEST_F(BankTransferTest, SavingRoundsTheBankToItsStoredForm) {
    const QString source = writeMatrix(QStringLiteral("pi.dat"), bankGrid({{"3.14159265"}}));
    calc.readFile(source);
    const QString target = root.path(QStringLiteral("Data/2DNumCal/out.dat"));
    EXPECT_TRUE(calc.saveBank(target).isEmpty());
    const QByteArray file = root.readBytes(QStringLiteral("Data/2DNumCal/out.dat"));
    const QList<QByteArray> lines = file.split('\n');
    // ASSERT protects the indexing below. Splitting at the line feed leaves the carriage return at
    // the end of each line.
    ASSERT_GE(lines.size(), 6);
    EXPECT_EQ(lines[0], target.toLocal8Bit() + "\r");
    EXPECT_EQ(lines[1], "1\r");
    EXPECT_EQ(lines[2], "1\r");
    EXPECT_EQ(lines[3], "C1                  \r");
    // C1 is filled with blanks to 20 characters; the number is set right in 10, four blanks before
    // the six characters of 3.1416, and ends with #.
    EXPECT_EQ(lines[4], "    3.1416#\r");
    EXPECT_EQ(lines[5], "R1                  #\r");
    EXPECT_EQ(calc.bank(3).grid.cell(1, 1), QStringLiteral("3.1416"));
    EXPECT_EQ(calc.caption(), QStringLiteral("2D-Numerical Calculations, File: ") + target);
    QString name;
    TextTable handed;
    ASSERT_TRUE(GetMatrix(name, calc.progDir(), handed));
    EXPECT_EQ(name, target);
}

// A successful save would turn the first cell into 1.2346. It keeps its digits, so the bad second
// cell is found before the first is changed.
TEST_F(BankTransferTest, SavingACellThatIsNoNumberTouchesNothing) {
    const QString source = writeMatrix(QStringLiteral("t.dat"), bankGrid({{"1.23456789", "abc"}}));
    calc.readFile(source);
    // The read has handed its matrix over; emptying the channel lets the last check speak for the
    // save alone.
    HandoffChannel::instance().clear();
    const QString target = writeMatrix(QStringLiteral("keep.dat"), bankGrid({{"7"}}));
    const QByteArray before = root.readBytes(QStringLiteral("Data/2DNumCal/keep.dat"));
    EXPECT_EQ(calc.saveBank(target),
              QStringList{QStringLiteral("Row 1 (R1), column 2 (C2): 'abc' is not a valid "
                                         "floating point value. The bank was not saved: "
                                         "nothing was written.")});
    EXPECT_EQ(root.readBytes(QStringLiteral("Data/2DNumCal/keep.dat")), before);
    EXPECT_EQ(calc.bank(3).grid.cell(1, 1), QStringLiteral("1.23456789"));
    EXPECT_FALSE(HandoffChannel::instance().hasText());
}

// The name on disk keeps its line feed, only the title drops it. Written as it is, it would split
// the title and push the following lines down by one.
TEST_F(BankTransferTest, ALineEndInThePathStaysOutOfTheTitleLine) {
    calc.readFile(writeMatrix(QStringLiteral("ab.dat"), bankGrid({{"1"}})));
    const QString target = root.path(QStringLiteral("Data/2DNumCal/two\nlines.dat"));
    EXPECT_TRUE(calc.saveBank(target).isEmpty());
    const QByteArray file = root.readBytes(QStringLiteral("Data/2DNumCal/two\nlines.dat"));
    EXPECT_TRUE(
        file.startsWith(root.path(QStringLiteral("Data/2DNumCal/twolines.dat")).toLocal8Bit() + "\r\n"));
}

TEST_F(BankTransferTest, TakingTheHandOver) {
    // Nothing handed over: nothing changes.
    testing::loadSelected(calc, bankGrid({{"5"}}), QStringLiteral("/x/first.dat"));
    const TextTable before = calc.bank(3).grid;
    calc.select(1);
    calc.select(3);
    EXPECT_TRUE(calc.takeHandedOver().isEmpty());
    EXPECT_EQ(calc.bank(3).grid, before);
    EXPECT_EQ(calc.bank(3).description, QStringLiteral("first.dat"));
    EXPECT_EQ(calc.lastFileName(), QStringLiteral("/x/first.dat"));

    // A cell holding one blank counts as missing, just as an empty cell in a file does.
    EXPECT_EQ(testing::loadSelected(calc, bankGrid({{"1", " "}}), QStringLiteral("/x/gap.dat")),
              QStringList{kMissingData});
    EXPECT_EQ(calc.bank(3).grid, TextTable(2, 2));
    EXPECT_EQ(calc.bank(3).description, QStringLiteral("first.dat"));
}

TEST_F(BankTransferTest, DataManagerExchangesTheBankUnderItsBankName) {
    calc.select(2);
    testing::loadSelected(calc, bankGrid({{"1", "2"}}), QStringLiteral("/x/b.dat"));
    calc.handToDataManager();
    // The bank number is part of the hand-off name, so bank 2 gives NumerBank 2.
    const QString name = root.path(QStringLiteral("Data/NumerBank 2"));
    EXPECT_EQ(calc.lastFileName(), name);
    // What the data manager does: take the matrix, edit it, hand it back.
    QString taken;
    TextTable edited;
    ASSERT_TRUE(GetMatrix(taken, calc.progDir(), edited));
    EXPECT_EQ(taken, name);
    // The column comes first: column 2, row 1 held 2.
    edited.setCell(2, 1, QStringLiteral("20"));
    PutMatrix(calc.progDir(), taken, edited);

    // The cells and the operand follow the edited matrix; the description stays b.dat and the last
    // file name stays the bank's.
    calc.takeFromDataManager();
    EXPECT_EQ(calc.bank(2).grid.cell(2, 1), QStringLiteral("20"));
    EXPECT_EQ(calc.cur(), calc.bank(2).grid);
    EXPECT_EQ(calc.bank(2).description, QStringLiteral("b.dat"));
    EXPECT_EQ(calc.lastFileName(), name);
}

} // namespace
} // namespace tabulo::matrixcalc
