#pragma once
// The calculator's operations on bank grids: each reads its operands' cells
// once (strict parser, "." as separator), computes on numbers and gives the
// result grid with every computed cell as FormatNumber10 text, or the message
// that stopped it. Nothing is written anywhere else, so a failed operation
// leaves every bank as it was.
//
// Grids are data matrices: row 0 the column names, column 0 the row names,
// the body from (1, 1). R and C below count the name row and column.

#include "shared/core/TextTable.h"

#include <QString>

namespace tabulo::matrixcalc {

struct OperationResult {
    TextTable grid;
    QString error; // the message that stopped the operation; empty on success
    bool ok() const { return error.isEmpty(); }
};

// The checks of the two-bank operations and of "Inver" / "Diag".
bool sameSize(const TextTable& a, const TextTable& b);
bool productCompatible(const TextTable& a, const TextTable& b); // C of a = R of b
bool isSquare(const TextTable& a);
bool hasBody(const TextTable& a);

// "+", "-": R x C, names from the first operand. "*": R x C2, row names
// from the first operand, column names (cell (0,0) included) from the second.
OperationResult sumOfBanks(const TextTable& cur, const TextTable& second);
OperationResult differenceOfBanks(const TextTable& cur, const TextTable& second);
OperationResult productOfBanks(const TextTable& cur, const TextTable& second);

// "Transpos": every cell, names included, at its transposed place.
TextTable transposedBank(const TextTable& cur);

// Element-wise operations, names from the operand. "sqrt" leaves the cells
// of values at or below -1e-35 empty.
OperationResult squaredBank(const TextTable& cur);
OperationResult squareRootBank(const TextTable& cur);
OperationResult constantTimesBank(const TextTable& cur, double constant);
OperationResult centredBank(const TextTable& cur);
OperationResult standardisedBank(const TextTable& cur);

// "Inver" of a square operand: the inverse with the operand's names; " Too
// large matrix " over 250 rows, " Error in inversion matrix (det=0) " when no
// pivot above 1e-8 is found.
OperationResult inverseOfBank(const TextTable& cur);

// "Diag" of a square operand read as symmetric from its lower triangle:
// `vectors` holds eigenvector c in column c under its eigenvalue, the
// operand's column names as row names, and `cell00` in cell (0,0); `values`
// the diagonal matrix of the eigenvalues named Lambda1, Lambda2, ...
struct DiagResult {
    TextTable vectors;
    TextTable values;
    QString error;
    bool ok() const { return error.isEmpty(); }
};
DiagResult diagonalisedBank(const TextTable& cur, const QString& cell00);

// "Varimax": the operand read as loadings (a row per variable, a column per
// factor) rotated by Kaiser's normalised varimax; names from the operand.
OperationResult varimaxOfBank(const TextTable& cur);

// "ZeroMat", "UnoMat": `bank` sized like `cur` with a zero (unit) body; the
// bank's own names stay (as far as they fall inside the new size).
TextTable zeroMatrixLike(const TextTable& bank, const TextTable& cur);
TextTable unitMatrixLike(const TextTable& bank, const TextTable& cur);

// "SaveBank": every body cell parsed and re-formatted by FormatNumber10. A
// cell that is no number gives its place and the conversion error
// ("Row 2 (b), column 1 (height): '' is not a valid floating point value").
OperationResult reformattedBank(const TextTable& bank);

// True when a body cell is empty once its blanks are removed.
bool hasMissingData(const TextTable& bank);

} // namespace tabulo::matrixcalc
