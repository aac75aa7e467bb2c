// The operations on bank grids. Numbers are compared as the bank stores
// them (FormatNumber10, 5 significant digits); reference values from R 4.2.2
// as noted at each case.

#include "matrixcalc/core/BankOperations.h"
#include "BankFixtures.h"
#include "matrixcalc/core/CalculatorTexts.h"

#include <gtest/gtest.h>

namespace tabulo::matrixcalc {
namespace {

using testing::bankGrid;
using testing::body;
using Rows = std::vector<QStringList>;

TEST(BankOperations, StructuralOperationsKeepOrSwapTheNames) {
    // With names the grid has 4 columns and 3 rows, so the transposed one must have 3 columns and
    // 4 rows.
    TextTable m = bankGrid({{"1", "2", "3"}, {"4", "5", "6"}});
    const TextTable t = transposedBank(m);
    EXPECT_EQ(t.colCount(), 3);
    EXPECT_EQ(t.rowCount(), 4);
    EXPECT_EQ(t.cell(0, 0), kValidDataMarker);
    EXPECT_EQ(t.cell(1, 0), QStringLiteral("R1"));
    EXPECT_EQ(t.cell(0, 3), QStringLiteral("C3"));
    EXPECT_EQ(body(t), (Rows{{"1", "4"}, {"2", "5"}, {"3", "6"}}));

    // "UnoMat" and "ZeroMat" size the bank like the operand and keep the bank's names.
    TextTable bank = bankGrid({{"9"}});
    bank.setCell(0, 1, QStringLiteral("own"));
    const TextTable unit = unitMatrixLike(bank, m);
    EXPECT_EQ(body(unit), (Rows{{"1", "0", "0"}, {"0", "1", "0"}}));
    EXPECT_EQ(unit.cell(0, 1), QStringLiteral("own"));
    EXPECT_EQ(unit.cell(2, 0), QString());
    EXPECT_EQ(body(zeroMatrixLike(bank, m)), (Rows{{"0", "0", "0"}, {"0", "0", "0"}}));
}

TEST(BankOperations, ElementwiseOperations) {
    // The values cover each branch of the square root: -4 leaves an empty cell, -1e-40 lies
    // between -1e-35 and 0 and counts as zero, and 0 and 2 are ordinary roots. Squaring -1e-40
    // gives 1e-80, still well within the range of a double.
    const TextTable m = bankGrid({{"-4", "-1e-40", "0", "2"}});
    struct Case {
        const char* name;
        OperationResult result;
        QStringList expected;
    } cases[] = {
        {"sqr", squaredBank(m), {"16", "1.000E-80", "0.000E+00", "4"}},
        {"sqrt", squareRootBank(m), {"", "0.000E+00", "0.000E+00", "1.4142"}},
        {"ConstMult", constantTimesBank(m, 2.5), {"-10", "-2.500E-40", "0.000E+00", "5"}},
        // One row: the mean is the row itself.
        {"Centr", centredBank(m), {"0.000E+00", "0.000E+00", "0.000E+00", "0.000E+00"}},
    };
    for (const Case& c : cases) {
        // Stops before the grid of a failed operation is compared; the name tells which case it
        // was.
        ASSERT_TRUE(c.result.ok()) << c.name;
        EXPECT_EQ(body(c.result.grid), Rows{c.expected}) << c.name;
        EXPECT_EQ(c.result.grid.cell(1, 0), QStringLiteral("C1")) << c.name;
        EXPECT_EQ(c.result.grid.cell(0, 1), QStringLiteral("R1")) << c.name;
    }
}

TEST(BankOperations, StandardDividesByNMinusOne) {
    // R: scale(c(1, 2, 3)) gives -1, 0, 1; one row gives 0 / 0.
    EXPECT_EQ(body(standardisedBank(bankGrid({{"1"}, {"2"}, {"3"}})).grid),
              (Rows{{"-1"}, {"0.000E+00"}, {"1"}}));
    // The undefined result is no error here: it is stored as the text NAN, unlike the empty cell
    // that the square root leaves.
    EXPECT_EQ(body(standardisedBank(bankGrid({{"5", "7"}})).grid), (Rows{{"NAN", "NAN"}}));
}

TEST(BankOperations, ACellThatIsNoNumberStopsTheOperation) {
    // Two cells are bad: ' abc ' in row 1 and the empty one in row 2, column 1. The message names
    // the first, so the body is parsed row by row; going down the columns would meet the empty
    // cell first.
    const TextTable m = bankGrid({{"1", " abc "}, {"", "2"}});
    EXPECT_EQ(squaredBank(m).error, QStringLiteral("' abc ' is not a valid floating point value"));
    // The first operand is valid, so the message comes from parsing the second.
    EXPECT_EQ(sumOfBanks(bankGrid({{"1"}}), bankGrid({{""}})).error,
              QStringLiteral("'' is not a valid floating point value"));
    // Saving names the cell: the grid's row and column numbers and names.
    EXPECT_EQ(reformattedBank(m).error,
              QStringLiteral("Row 1 (R1), column 2 (C2): ' abc ' is not a valid floating point value"));
    TextTable unnamed = bankGrid({{"1", "2"}, {"3", ""}});
    // The padding after the name is dropped in the message, and a row name of blanks alone is left
    // out together with its brackets.
    unnamed.setCell(2, 0, QStringLiteral("height              "));
    unnamed.setCell(0, 2, QStringLiteral("   "));
    EXPECT_EQ(reformattedBank(unnamed).error,
              QStringLiteral("Row 2, column 2 (height): '' is not a valid floating point value"));
}

TEST(BankOperations, InversionAgreesWithRSolve) {
    // The row exchange case has zeros on its diagonal and can only be solved by pivoting away from
    // it. A 1 x 1 operand skips the pivot test, so zero gives INF instead of the singular message.
    // In the 3 x 3 case the determinant is 25 and the first cell 12 / 25 = 0.48; a missing
    // transposition would swap 0.04 and -0.16.
    struct Case {
        const char* name;
        TextTable operand;
        Rows inverse;
    } cases[] = {
        {"2x2", bankGrid({{"2", "1"}, {"1", "1"}}), {{"1", "-1"}, {"-1", "2"}}},
        {"row exchange", bankGrid({{"0", "1"}, {"1", "0"}}), {{"0.000E+00", "1"}, {"1", "0.000E+00"}}},
        {"identity", bankGrid({{"1", "0"}, {"0", "1"}}), {{"1", "0.000E+00"}, {"0.000E+00", "1"}}},
        // R: solve() of the 4 x 4 Pascal matrix and of the 3 x 3 below.
        {"Pascal 4x4",
         bankGrid(
             {{"1", "1", "1", "1"}, {"1", "2", "3", "4"}, {"1", "3", "6", "10"}, {"1", "4", "10", "20"}}),
         {{"4", "-6", "4", "-1"},
          {"-6", "14", "-11", "3"},
          {"4", "-11", "10", "-3"},
          {"-1", "3", "-3", "1"}}},
        {"1x1", bankGrid({{"4"}}), {{"0.25"}}},
        {"1x1 zero", bankGrid({{"0"}}), {{"INF"}}},
        // Not symmetric: the inverse of the matrix itself, not of its transpose.
        {"3x3",
         bankGrid({{"2", "0", "1"}, {"1", "3", "0"}, {"0", "1", "4"}}),
         {{"0.48", "0.04", "-0.12"}, {"-0.16", "0.32", "0.04"}, {"0.04", "-0.08", "0.24"}}},
    };
    for (const Case& c : cases) {
        const OperationResult r = inverseOfBank(c.operand);
        ASSERT_TRUE(r.ok()) << c.name << ": " << r.error.toStdString();
        EXPECT_EQ(body(r.grid), c.inverse) << c.name;
        EXPECT_EQ(r.grid.cell(0, 0), kValidDataMarker) << c.name;
        EXPECT_EQ(r.grid.cell(1, 0), QStringLiteral("C1")) << c.name;
        EXPECT_EQ(r.grid.cell(0, 1), QStringLiteral("R1")) << c.name;
    }
}

TEST(BankOperations, InversionRefusals) {
    // With 4 as the first pivot the remaining cell is 1 - 2 * 2 / 4 = 0, which is below the
    // threshold.
    EXPECT_EQ(inverseOfBank(bankGrid({{"1", "2"}, {"2", "4"}})).error, kSingular);
    // This matrix has an inverse in exact arithmetic, but the threshold of 1e-8 is absolute and
    // not scaled to the operand, so pivots of 1e-9 are refused.
    EXPECT_EQ(inverseOfBank(bankGrid({{"1e-9", "0"}, {"0", "1e-9"}})).error, kSingular);
    // Builds 2 times the unit matrix of order n, with the name cells left empty. Its inverse has
    // 0.5 on the diagonal, so a large case can be checked by two cells.
    const auto diagonal = [](int n) {
        TextTable t(n + 1, n + 1);
        for (int i = 1; i <= n; ++i)
            for (int j = 1; j <= n; ++j)
                t.setCell(j, i, i == j ? QStringLiteral("2") : QStringLiteral("0"));
        return t;
    };
    // 251 is one over kMaxInverseOrder and 250 is exactly on it, so the pair pins the limit from
    // both sides.
    EXPECT_EQ(inverseOfBank(diagonal(251)).error, kTooLarge);
    const OperationResult largest = inverseOfBank(diagonal(250));
    ASSERT_TRUE(largest.ok());
    EXPECT_EQ(largest.grid.cell(250, 250), QStringLiteral("0.5"));
    EXPECT_EQ(largest.grid.cell(1, 250), QStringLiteral("0.000E+00"));
}

TEST(BankOperations, DiagGivesVectorsUnderTheirValues) {
    const DiagResult d = diagonalisedBank(bankGrid({{"2", "1"}, {"1", "2"}}), QStringLiteral("kept"));
    ASSERT_TRUE(d.ok());
    // The eigenvectors have unit length: 1 / sqrt(2) = 0.70711. The signs are compared too, so a
    // change in the rotation's sign convention fails here.
    EXPECT_EQ(body(d.vectors), (Rows{{"0.70711", "-0.70711"}, {"0.70711", "0.70711"}}));
    EXPECT_EQ(d.vectors.cell(1, 0), QStringLiteral("3"));
    EXPECT_EQ(d.vectors.cell(2, 0), QStringLiteral("1"));
    EXPECT_EQ(d.vectors.cell(0, 1), QStringLiteral("C1")); // the operand's column names
    EXPECT_EQ(d.vectors.cell(0, 0), QStringLiteral("kept"));
    // The zeros beside the diagonal are the plain text 0, not a computed zero, which would read
    // 0.000E+00.
    EXPECT_EQ(body(d.values), (Rows{{"3", "0"}, {"0", "1"}}));
    EXPECT_EQ(d.values.cell(1, 0), QStringLiteral("Lambda1"));
    EXPECT_EQ(d.values.cell(0, 2), QStringLiteral("Lambda2"));
    EXPECT_EQ(d.values.cell(0, 0), QString());
}

TEST(BankOperations, DiagEigenvaluesAndTheirOrder) {
    // The text x9 is no number, so the first case also proves that cells above the diagonal are
    // not even parsed; its values are (7 + sqrt(5)) / 2 and (7 - sqrt(5)) / 2. The diagonal case
    // needs its vectors reordered along with the values. The last case shows that the order goes
    // by signed value, since -5 is larger in magnitude than 2.
    struct Case {
        const char* name;
        TextTable operand;
        QStringList values;
        Rows vectors;
    } cases[] = {
        // R: eigen(matrix(c(4, 1, 1, 3), 2)); the 9 above the diagonal is not read.
        {"lower triangle", bankGrid({{"4", "x9"}, {"1", "3"}}), {"4.618", "2.382"}, {}},
        {"diagonal",
         bankGrid({{"1", "0"}, {"0", "3"}}),
         {"3", "1"},
         {{"0.000E+00", "1"}, {"1", "0.000E+00"}}},
        {"negative last", bankGrid({{"-5", "0"}, {"0", "2"}}), {"2", "-5"}, {}},
    };
    for (const Case& c : cases) {
        const DiagResult d = diagonalisedBank(c.operand, QString());
        ASSERT_TRUE(d.ok()) << c.name << ": " << d.error.toStdString();
        EXPECT_EQ((QStringList{d.vectors.cell(1, 0), d.vectors.cell(2, 0)}), c.values) << c.name;
        // An empty list of vectors means that the case checks the eigenvalues alone.
        if (!c.vectors.empty()) {
            EXPECT_EQ(body(d.vectors), c.vectors) << c.name;
        }
    }
    // The square of 1e200 is beyond the range of a double; the operation must answer with its
    // message and not with unusable values.
    EXPECT_EQ(diagonalisedBank(bankGrid({{"1", "0"}, {"1e200", "1"}}), QString()).error, kNotConverging);
}

TEST(BankOperations, VarimaxAgreesWithRVarimax) {
    // R: varimax(L, eps = 1e-14) for the loadings below.
    const OperationResult r =
        varimaxOfBank(bankGrid({{"0.8", "0.3"}, {"0.7", "0.4"}, {"0.3", "0.8"}, {"0.2", "0.7"}}));
    ASSERT_TRUE(r.ok());
    // A rotation keeps each row's sum of squares, a quick check on these numbers: 0.8 and 0.3 give
    // 0.73, and so do 0.81486 and 0.25692 up to rounding.
    EXPECT_EQ(
        body(r.grid),
        (Rows{
            {"0.81486", "0.25692"}, {"0.72033", "0.36211"}, {"0.34222", "0.78287"}, {"0.23703", "0.68834"}}));
    EXPECT_EQ(r.grid.cell(2, 0), QStringLiteral("C2"));
    EXPECT_EQ(r.grid.cell(0, 4), QStringLiteral("R4"));

    // A single factor has no second column to rotate against, so the loadings come back merely
    // rounded to five digits.
    EXPECT_EQ(body(varimaxOfBank(bankGrid({{"0.51234567"}, {"-2"}})).grid), (Rows{{"0.51235"}, {"-2"}}));
    // Each variable already loads on one factor only, so the rotation leaves the matrix alone.
    EXPECT_EQ(body(varimaxOfBank(bankGrid({{"1", "0"}, {"0", "1"}})).grid),
              (Rows{{"1", "0.000E+00"}, {"0.000E+00", "1"}}));
    // A row of zeros has length 0: its normalised loadings are 0 / 0.
    EXPECT_EQ(varimaxOfBank(bankGrid({{"0", "0"}, {"0.6", "0.8"}})).error,
              QStringLiteral("'NAN' is not a valid floating point value"));
}

TEST(BankOperations, MissingDataIsABlankBodyCell) {
    // Text that is no number still counts as data here; it is the parser of the operations that
    // refuses it.
    EXPECT_FALSE(hasMissingData(bankGrid({{"1", "abc"}})));
    EXPECT_TRUE(hasMissingData(bankGrid({{"1", "   "}})));
    // An empty row name is not missing data, as the test looks at the body alone.
    TextTable namesBlank = bankGrid({{"1"}});
    namesBlank.setCell(0, 1, QString());
    EXPECT_FALSE(hasMissingData(namesBlank));
}

} // namespace
} // namespace tabulo::matrixcalc
