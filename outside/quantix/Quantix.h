#pragma once
// The probability library as the modules call it: quantiles of Student's t,
// F and chi-square, and the normal distribution function. There is no failure
// channel: impossible degrees of freedom (0 or less) or a probability outside
// (0, 1) give NaN, which the callers print as "NAN".

namespace tabulo::quantix {

double QzStudentCDFInv(double P, int DF);
double QzFCDFInv(double P, int DF1, int DF2);
double QzChiSquareCDFInv(double P, int DF);
double QzNormalCDF(double X, double Mean, double Sd);
// The P-quantile of the normal distribution (normal scores of probability plots).
double QzNormalCDFInv(double P, double Mean, double Sd);

} // namespace tabulo::quantix
