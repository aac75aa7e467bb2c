#pragma once
// "regrese.plt": the regressors, the measured and predicted Y and the residual
// diagnostics as a plot file, with the reference lines of the plot window
// (diagonal, zero line and the band of one residual deviation, the leverage
// and jackknife limits, and for one regressor the line with its 95 % band).

#include "regression/core/MulregRun.h"
#include "regression/core/RegressionInput.h"
#include "regression/core/TextOut.h"

namespace tabulo::regression {

void writeRegressionPlotFile(const TextTable& xymat, const PickedColumns& cols,
                             const MulregRunRequest& request, const MulregResult& result, TextOut& out);

} // namespace tabulo::regression
