#pragma once
// The calculator's own texts: captions, instruction lines and messages,
// exactly as its users know them (typos included).

#include <QString>

namespace tabulo::matrixcalc {

inline const QString kWindowCaption = QStringLiteral("2D-Numerical Calculations");
inline const QString kCaptionFilePrefix = QStringLiteral("2D-Numerical Calculations, File: ");

// Instruction line.
inline const QString kDoInputData = QStringLiteral(" Do input data ");
inline const QString kSelectBankAndOperation = QStringLiteral(" Select bank and operation ");
inline const QString kSelectSecondBank = QStringLiteral(" Select 2nd bank ");
inline const QString kSetConstant = QStringLiteral(" Set constat and press Enter ");

// Messages (error boxes with OK; the rewrite question has Yes and No).
inline const QString kAllBanksFull = QStringLiteral(" All banks are full ");
inline const QString kNotCompatible = QStringLiteral(" Matrixs are not compatible ");
inline const QString kNotQuadratic = QStringLiteral(" Matrix is not quadratic ");
inline const QString kTooLarge = QStringLiteral(" Too large matrix ");
inline const QString kSingular = QStringLiteral(" Error in inversion matrix (det=0) ");
inline const QString kNotConverging = QStringLiteral(" Diagonalization does not converge ");
inline const QString kMissingData = QStringLiteral(" Missing data in matrix ");
inline const QString kRewriteQuestion = QStringLiteral(" Bank is not empty. Rewrite? ");
inline const QString kBankEmptyNoSave = QStringLiteral(" Bank is empty, no save ");
// After the place and conversion error of a cell that stops "SaveBank".
inline const QString kNothingWrittenText = QStringLiteral(". The bank was not saved: nothing was written.");

} // namespace tabulo::matrixcalc
