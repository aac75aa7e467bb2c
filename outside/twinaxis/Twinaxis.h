#pragma once
// The canonical correlation library as the latent-variable module calls it.

#include "shared/core/TextTable.h"

namespace tabulo::twinaxis {

// Canonical correlation between the "x" (or "X") and the "y" (or "Y") columns
// of XYmat (roles in column 1 of XYrid), on complete data. ScoreX and ScoreY
// come back with rows 0..n and columns 0..NLV: the canonical variates (unit
// variance) in columns 1..NLV, the block's column count in column 0 of every
// object row; row 0 of both grids, columns 1..NLV, holds the squared
// canonical correlations. OK 0 (grids empty) when a block cell is empty or
// not a number, a block is missing or collinear, or NLV exceeds the smaller
// block. Reserved (the callers' constant) is not used.
void KanKor(const TextTable& XYmat, const TextTable& XYrid, TextTable& ScoreX, TextTable& ScoreY, int NLV,
            int Reserved, unsigned char& OK);

} // namespace tabulo::twinaxis
