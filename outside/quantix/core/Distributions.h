#pragma once
// Distribution functions and quantiles on doubles. Impossible arguments
// (degrees of freedom of 0 or less, a probability outside the open interval
// (0, 1), a standard deviation of 0 or less, NaN) give NaN; nothing throws.

namespace tabulo::quantix {

double studentQuantile(double p, double df);
double fisherQuantile(double p, double df1, double df2);
double chiSquareQuantile(double p, double df);
double normalCdf(double x, double mean, double sd);
double normalQuantile(double p, double mean, double sd);

} // namespace tabulo::quantix
