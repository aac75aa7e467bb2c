#pragma once
// The regression library as the modules call it, on their text grids.
//
// Arrays follow the callers' convention: used from index 1, allocated by the
// caller (RegPar with NumX + 2 elements, R with NumX + 2 and Rinv with
// NumX + 3 rows and columns). An array that is too small is grown, never
// written past its end.

#include "shared/core/TextTable.h"

#include <Eigen/Dense>

#include <vector>

namespace tabulo::kelvra {

using RegPar = std::vector<double>;
using CtvMat = Eigen::MatrixXd;

// Least squares of the column marked "Y" (column 1 of XYrid, row j for data
// column j) on the columns marked "X", in data-column order, over the objects
// whose "Y" and "X" cells are all non-empty. Err 0 on success; otherwise
// 1 fewer objects than regressors + 2, 2 no such object, 3 and 4 a standard
// deviation of a regressor or of Y below 1e-35, 5 no degrees of freedom,
// 6 exactly collinear regressors, 7 no column (or more than one) marked "Y",
// 8 a used cell that is not a number. With no column marked "X" the model is
// the mean alone: Err 0, NumUsedX 0, B0 = MeanY, SdB0 = SdY / sqrt(NumObj),
// RSS = TSS, DF = NumObj - 1. After a non-zero Err only NumUsedX and NumObj
// are meaningful.
void Regrese(int NumX, const TextTable& XYmat, const TextTable& XYrid, int& NumUsedX, int& NumObj,
             double& MeanY, double& SdY, double& B0, double& SdB0, RegPar& MeanX, RegPar& SdX, RegPar& B,
             RegPar& SdB, CtvMat& R, CtvMat& Rinv, double& TSS, double& RSS, int& DF, unsigned char& Err);

// Inverts A[1..N][1..N] in place; OK 1 on success, 0 (A unchanged) when the
// block is singular or A is too small.
void Inver1(int N, CtvMat& A, unsigned char& OK);

} // namespace tabulo::kelvra
