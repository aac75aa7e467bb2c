// The calculator's rules: selection, the placement of results, the two-bank
// operations, the messages and their order.

#include "matrixcalc/core/BankCalculator.h"
#include "BankFixtures.h"
#include "matrixcalc/core/CalculatorTexts.h"
#include "shared/core/HandoffChannel.h"
#include "shared/testing/TempRoot.h"

#include <gtest/gtest.h>

namespace tabulo::matrixcalc {
namespace {

using testing::bankGrid;
using testing::body;
using testing::loadSelected;

// Each test gets its own temporary directory and a newly opened calculator, so banks filled by one
// test are not seen by the next.
class BankCalculatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        root.mkdir(QStringLiteral("Data"));
        calc = BankCalculator(root.path() + QLatin1Char('/'));
        EXPECT_TRUE(calc.open().isEmpty());
    }
    // The hand-off channel is reached through instance() and outlives the fixture, so a matrix put
    // there by loadSelected must not remain for the next test.
    void TearDown() override { HandoffChannel::instance().clear(); }

    // Every bank occupied but A and B.
    void occupyFrom(int first) {
        // The description alone marks a bank as taken; its grid stays as it was. With first = 2
        // only bank A is left out, with first = 5 banks A to D are.
        for (int k = first; k <= BankCalculator::kBankCount; ++k)
            calc.setDescription(k, QStringLiteral("taken"));
    }

    tabulo::testing::TempRoot root;
    BankCalculator calc;
};

// Banks are numbered from 1. An unused grid is 2 x 2: the name row, the name column and one body
// cell.
TEST_F(BankCalculatorTest, OpensWithBankASelectedAndEveryBankFree) {
    EXPECT_EQ(calc.selectedBank(), 1);
    EXPECT_EQ(calc.currentLetter(), QStringLiteral("A"));
    EXPECT_EQ(calc.instruction(), kDoInputData);
    EXPECT_EQ(calc.caption(), QStringLiteral("2D-Numerical Calculations, File: "));
    EXPECT_EQ(calc.pendingOperation(), BankCalculator::NoOperation);
    EXPECT_EQ(calc.cur(), calc.bank(1).grid);
    for (int k = 1; k <= BankCalculator::kBankCount; ++k) {
        EXPECT_TRUE(calc.bank(k).isFree()) << k;
        EXPECT_EQ(calc.bank(k).grid.colCount(), 2);
        EXPECT_EQ(calc.bank(k).grid.rowCount(), 2);
    }
}

TEST_F(BankCalculatorTest, SelectionCopiesTheBankAndNamesItInTheCaption) {
    loadSelected(calc, bankGrid({{"1", "2"}}));
    EXPECT_EQ(calc.instruction(), kSelectBankAndOperation);
    calc.setDescription(3, QStringLiteral("mine"));
    EXPECT_TRUE(calc.select(3).isEmpty());
    EXPECT_EQ(calc.currentLetter(), QStringLiteral("C"));
    EXPECT_EQ(calc.previousLetter(), QStringLiteral("A"));
    EXPECT_EQ(calc.cur(), calc.bank(3).grid);
    EXPECT_EQ(calc.caption(), QStringLiteral("2D-Numerical Calculations, File: mine"));
    // Selecting another bank leaves the instruction alone; bank A with all
    // banks free brings " Do input data " back.
    EXPECT_EQ(calc.instruction(), kSelectBankAndOperation);
    // Emptying the descriptions is enough to free both banks, although bank A still holds the grid
    // loaded above.
    calc.setDescription(1, QString());
    calc.setDescription(3, QString());
    calc.select(1);
    EXPECT_EQ(calc.instruction(), kDoInputData);
}

TEST_F(BankCalculatorTest, ATypedDescriptionOccupiesTheBank) {
    loadSelected(calc, bankGrid({{"1"}}));
    calc.setDescription(2, QStringLiteral("typed"));
    // Bank B has only a description and an untouched grid, yet the copy skips it and lands in C.
    EXPECT_TRUE(calc.copy().isEmpty());
    EXPECT_EQ(calc.selectedBank(), 3);
    EXPECT_EQ(calc.bank(3).description, QStringLiteral("CopyFrom A"));
    EXPECT_EQ(calc.bank(3).grid, calc.bank(1).grid); // every cell, names and (0,0) included
    EXPECT_EQ(calc.bank(2).grid, TextTable(2, 2));
}

TEST_F(BankCalculatorTest, PlusThenTransposeAddsTheTranspose) {
    loadSelected(calc, bankGrid({{"1", "2"}, {"3", "4"}}));
    calc.armOperation(BankCalculator::Addition);
    EXPECT_EQ(calc.instruction(), kSelectSecondBank);
    // A click on the selected bank does nothing; the operation keeps waiting.
    EXPECT_TRUE(calc.select(1).isEmpty());
    EXPECT_EQ(calc.pendingOperation(), BankCalculator::Addition);
    EXPECT_EQ(calc.instruction(), kSelectSecondBank);

    // The transpose goes to bank B and becomes the selected bank, which completes the waiting
    // addition with B as second operand. The sum then takes the next free bank, C. The
    // off-diagonal cells are 2 + 3 = 5 and 3 + 2 = 5, the diagonal ones 1 + 1 = 2 and 4 + 4 = 8.
    EXPECT_TRUE(calc.transpose().isEmpty());
    EXPECT_EQ(calc.bank(2).description, QStringLiteral("Transposition of A"));
    EXPECT_EQ(calc.bank(3).description, QStringLiteral("A+B"));
    EXPECT_EQ(body(calc.bank(3).grid), (std::vector<QStringList>{{"2", "5"}, {"5", "8"}}));
    EXPECT_EQ(calc.pendingOperation(), BankCalculator::NoOperation);
    EXPECT_EQ(calc.instruction(), kSelectBankAndOperation);
    // The result bank is selected, the caption names the second operand.
    EXPECT_EQ(calc.selectedBank(), 3);
    EXPECT_EQ(calc.caption(), QStringLiteral("2D-Numerical Calculations, File: Transposition of A"));
}

TEST_F(BankCalculatorTest, TwoBankOperationsCheckTheirOperands) {
    loadSelected(calc, bankGrid({{"1", "2"}, {"3", "4"}, {"5", "6"}})); // 3 x 2 in A
    calc.select(2);
    loadSelected(calc, bankGrid({{"1", "0", "2"}, {"0", "1", "3"}})); // 2 x 3 in B
    calc.select(1);
    calc.armOperation(BankCalculator::Addition);
    // 3 x 2 and 2 x 3 differ in size, so no sum is placed, but the click still moves the selection
    // to B.
    EXPECT_EQ(calc.select(2), QStringList{kNotCompatible});
    EXPECT_TRUE(calc.bank(3).isFree());
    EXPECT_EQ(calc.selectedBank(), 2);

    // Bank A has to be selected again before arming, because the bank selected at that moment is
    // the first operand.
    calc.select(1);
    calc.armOperation(BankCalculator::Multiplication);
    EXPECT_TRUE(calc.select(2).isEmpty());
    const TextTable& product = calc.bank(3).grid;
    EXPECT_EQ(calc.bank(3).description, QStringLiteral("A*B"));
    // The inner sizes agree (2 and 2), so the product is 3 x 3; its last cell is 5 * 2 + 6 * 3 =
    // 28.
    EXPECT_EQ(body(product), (std::vector<QStringList>{{"1", "2", "8"}, {"3", "4", "18"}, {"5", "6", "28"}}));
    // Cells are addressed by column first, then row, so (3, 0) is the name of the third column.
    EXPECT_EQ(product.cell(3, 0), calc.bank(2).grid.cell(3, 0)); // column names of the second bank
    EXPECT_EQ(product.cell(0, 3), calc.bank(1).grid.cell(0, 3)); // row names of the first
}

TEST_F(BankCalculatorTest, FullBanksLeaveOnlyTheOperationsOnTheSelectedBank) {
    loadSelected(calc, bankGrid({{"1", "2", "3"}, {"4", "5", "6"}}));
    occupyFrom(2);
    const TextTable before = calc.bank(10).grid;
    EXPECT_EQ(calc.copy(), QStringList{kAllBanksFull});
    // The check's message comes first, then the search for a free bank.
    EXPECT_EQ(calc.invert(), (QStringList{kNotQuadratic, kAllBanksFull}));
    EXPECT_EQ(calc.diagonalise(), (QStringList{kNotQuadratic, kAllBanksFull}));
    EXPECT_EQ(calc.bank(10).grid, before);

    // These operations rewrite the selected bank and therefore need no free one. In a 2 x 3 unit
    // body the ones stand at (1, 1) and (2, 2), and the third column is all zeros.
    EXPECT_TRUE(calc.unitMatrix().isEmpty());
    EXPECT_EQ(calc.bank(1).description, QStringLiteral("UnoMat from A"));
    EXPECT_EQ(body(calc.bank(1).grid), (std::vector<QStringList>{{"1", "0", "0"}, {"0", "1", "0"}}));
    EXPECT_TRUE(calc.zeroMatrix().isEmpty());
    EXPECT_EQ(body(calc.bank(1).grid), (std::vector<QStringList>{{"0", "0", "0"}, {"0", "0", "0"}}));
    // Clearing removes the description and also shrinks the grid back to its 2 x 2 starting size.
    EXPECT_TRUE(calc.clear().isEmpty());
    EXPECT_TRUE(calc.bank(1).isFree());
    EXPECT_EQ(calc.bank(1).grid, TextTable(2, 2));
}

// The bank's grid rewritten in place is the operand of the next operation.
TEST_F(BankCalculatorTest, OperandFollowsTheSelectedBankWhenItIsRewritten) {
    loadSelected(calc, bankGrid({{"1", "2", "3"}, {"4", "5", "6"}}));
    calc.zeroMatrix();
    // The operand must be refreshed after the rewrite; a stale one would make the transpose below
    // show 1 to 6 instead of zeros.
    EXPECT_EQ(calc.cur(), calc.bank(1).grid);
    calc.transpose();
    EXPECT_EQ(body(calc.bank(2).grid), (std::vector<QStringList>{{"0", "0"}, {"0", "0"}, {"0", "0"}}));

    // A result placed into the selected bank (it was the first free one).
    calc.select(1);
    // With its description gone, bank A is the first free bank while its grid is still the
    // operand, so source and target are the same bank. The 2 x 3 body becomes 3 x 2, and the
    // column count with names falls from 4 to 3.
    calc.setDescription(1, QString());
    calc.transpose();
    EXPECT_EQ(calc.selectedBank(), 1);
    EXPECT_EQ(calc.bank(1).description, QStringLiteral("Transposition of A"));
    EXPECT_EQ(calc.cur(), calc.bank(1).grid);
    EXPECT_EQ(calc.cur().colCount(), 3);
}

TEST_F(BankCalculatorTest, FailedOperationsLeaveTheTargetFreeAndUntouched) {
    // The second row is twice the first: 1 * 4 - 2 * 2 = 0.
    loadSelected(calc, bankGrid({{"1", "2"}, {"2", "4"}}));
    EXPECT_EQ(calc.invert(), QStringList{kSingular});
    EXPECT_TRUE(calc.bank(2).isFree());
    EXPECT_EQ(calc.bank(2).grid, TextTable(2, 2));
    EXPECT_EQ(calc.selectedBank(), 1);

    // Bank C takes the bad grid, so B stays the first free bank and would receive any result.
    calc.select(3);
    loadSelected(calc, bankGrid({{"1", "x"}, {"2", "4"}}));
    EXPECT_EQ(calc.square(), QStringList{QStringLiteral("'x' is not a valid floating point value")});
    EXPECT_TRUE(calc.bank(2).isFree());
    EXPECT_EQ(calc.bank(2).grid, TextTable(2, 2));
}

TEST_F(BankCalculatorTest, DiagPlacesVectorsThenValues) {
    loadSelected(calc, bankGrid({{"2", "1"}, {"1", "2"}}));
    EXPECT_TRUE(calc.diagonalise().isEmpty());
    EXPECT_EQ(calc.bank(2).description, QStringLiteral("Diag(v) of A"));
    // Bank B was selected in between, so the previous letter names bank A.
    EXPECT_EQ(calc.bank(3).description, QStringLiteral("Diag(l) of A"));
    EXPECT_EQ(calc.selectedBank(), 3);
    EXPECT_EQ(calc.cur(), calc.bank(3).grid);

    // One free bank: the vectors are placed and selected, then the message.
    calc.select(1);
    // A, B and C are occupied by now, so this leaves D alone for the vectors and nothing for the
    // values.
    occupyFrom(5);
    EXPECT_EQ(calc.diagonalise(), QStringList{kAllBanksFull});
    EXPECT_EQ(calc.bank(4).description, QStringLiteral("Diag(v) of A"));
    EXPECT_EQ(calc.selectedBank(), 4);
}

TEST_F(BankCalculatorTest, InverOfAGridWithoutBodyDoesNothing) {
    loadSelected(calc, TextTable(1, 1));
    occupyFrom(2);
    // A 1 x 1 table has just the corner cell. The empty answer shows that the call ends before the
    // search for a free bank, which would report kAllBanksFull here.
    EXPECT_TRUE(calc.invert().isEmpty());
}

TEST_F(BankCalculatorTest, ConstantMultiplies) {
    loadSelected(calc, bankGrid({{"2", "-4"}}));
    calc.beginConstant();
    EXPECT_EQ(calc.instruction(), kSetConstant);
    // Starts as true so that the refusal below has to write false into it.
    bool accepted = true;
    EXPECT_EQ(calc.enterConstant(QStringLiteral("2,5"), &accepted),
              QStringList{QStringLiteral("'2,5' is not a valid floating point value")});
    EXPECT_FALSE(accepted);
    EXPECT_TRUE(calc.bank(2).isFree());
    // The second entry needs no new beginConstant(): a refused text leaves the calculator waiting
    // for the constant.
    EXPECT_TRUE(calc.enterConstant(QStringLiteral("2.5"), &accepted).isEmpty());
    EXPECT_TRUE(accepted);
    EXPECT_EQ(calc.bank(2).description, QStringLiteral("Const*El of A"));
    EXPECT_EQ(body(calc.bank(2).grid), (std::vector<QStringList>{{"5", "-10"}}));
    EXPECT_EQ(calc.instruction(), kSelectBankAndOperation);
}

} // namespace
} // namespace tabulo::matrixcalc
