#pragma once
// Numbers that a latent-variable run keeps as printed text and reads back
// later: the report's coefficients and residuals in the E-form with 4
// significant digits, the leverages with three decimals. A later step
// computes with what the text says, not with the unrounded value, so these
// round trips change results and are made here, explicitly (the hidden
// tables' 15 significant digits: round15 of shared/numerics). A value whose
// text is no number (INF, NAN) comes back NaN.

#include <limits>

namespace tabulo::latent {

// What a number that is missing, or whose text is no number, is kept as.
inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

double roundToReportE(double x); // ReportE and back
double roundToFixed3(double x);  // FloatToStrF(x, Fixed, 10, 3) and back
double roundToFixed4(double x);  // FloatToStrF(x, Fixed, 10, 4) and back

} // namespace tabulo::latent
