#pragma once
// The latent-variable library as the latent-variable module calls it.
//
// Block columns are chosen by their drive-vector role (column 1 of XYrid):
// "x" with UseX, "y" with UseY; NipalsXY takes "x" or "X" against "y" or "Y".
// Data are centred and, with Standardize, scaled to unit standard deviation;
// empty cells are skipped. OK is 1 on success and 0 when the asked number of
// components cannot be extracted (too few objects or values, a component of
// zero variance, no convergence); the grids then come back empty. Score grids
// come back with rows 0..n and columns 0..NLV: column 0 of an object row the
// number of cells the object contributed (empty when it took no part),
// columns 1..NLV the scores. WorkDir, Title, TTest and the constant argument
// (Reserved) are accepted for the callers' sake and not used; nothing is
// written into WorkDir.

#include "shared/core/TextTable.h"

#include <QString>

#include <array>

namespace tabulo::latcore {

// Principal component scores t = X p (unit loadings p).
void NipalsX_CDA(const QString& WorkDir, const QString& Title, const TextTable& XYmat, const TextTable& XYrid,
                 TextTable& ScoreGrid, int NLV, int Reserved, bool UseX, bool UseY, bool Standardize,
                 bool TTest, unsigned char& OK);

// Principal components with object weights 1 / (1 + (d / Width)^Exponent), d
// the distance of the object from the weighted centre (omegaPCA). Width <= 0
// or Exponent < 0 gives OK 0.
void NipalsX_WeCDA(const TextTable& XYmat, const TextTable& XYrid, TextTable& ScoreGrid, int NLV,
                   int Reserved, double Width, double Exponent, bool UseX, bool UseY, bool Standardize,
                   bool TTest, unsigned char& OK);

// PLS2 between the "x" and the "y" block: ScoreX holds t, ScoreY holds u.
// Objects need cells in both blocks to take part.
void NipalsXY(const QString& WorkDir, const QString& Title, const TextTable& XYmat, const TextTable& XYrid,
              TextTable& ScoreX, TextTable& ScoreY, int NLV, int Reserved, bool Standardize,
              unsigned char& OK);

// The decomposition X = T P' of the block: TGrid as a score grid; PGrid with
// columns 0..(data columns) and rows 0..NLV, row 0 the column means, row j the
// loadings on latent variable j (empty for columns outside the block);
// Variability[k], k = 1..NLV, the fraction (0..1) of the block's sum of
// squares that k components reproduce (index 0 and indices above NLV are 0).
// The block is the "x" columns unless the caller passes its own choice in
// UseX and UseY.
void PCA_TP(const QString& WorkDir, const QString& Title, const TextTable& XYmat, const TextTable& XYrid,
            TextTable& TGrid, TextTable& PGrid, std::array<double, 6>& Variability, int NLV, int Reserved,
            bool Standardize, bool TTest, unsigned char& OK, bool UseX = true, bool UseY = false);

// The pattern model: one latent variable per pattern column (role "p", "P",
// "w" or "W", in data-column order; "w" weighted by the omegaPCA weights of
// the objects), the analysed columns ("x" with UseX, "y" with UseY) fitted on
// them one after the other. G comes back with rows 0..n + 2m + 2 and columns
// 0..NumLV + 2: in object row i, column 0 the object's number of analysed
// values and columns 1..NumLV its scores (all empty for an object that takes
// no part); in row n + q (data column q) the residual sum of squares with the
// first j latent variables in column j, the degrees of freedom in column
// NumLV + 1 and the total sum of squares in column NumLV + 2; in row
// n + m + q the coefficient of latent variable j in column j. M comes back
// with the shape of XYmat: cell (q, i) the residual of data cell (q, i),
// observed minus fitted, empty where there is none. Numbers are 15-digit
// text. OK is 0, and G and M come back empty, when there is no analysed or no
// pattern column, NumLV is not the number of pattern columns, fewer than
// NumLV + 2 objects take part, a latent variable has no variance of its own,
// or a weighted pattern comes with Width <= 0 or Exponent < 0. Reserved and
// TTest are not used.
void Modla(const TextTable& XYmat, const TextTable& XYrid, TextTable& G, TextTable& M, int NumLV,
           int Reserved, double Width, double Exponent, bool UseX, bool UseY, bool Standardize, bool TTest,
           unsigned char& OK);

} // namespace tabulo::latcore
