#include "outside/quantix/Quantix.h"

#include "outside/quantix/core/Distributions.h"

namespace tabulo::quantix {

double QzStudentCDFInv(double P, int DF) {
    return studentQuantile(P, DF);
}
double QzFCDFInv(double P, int DF1, int DF2) {
    return fisherQuantile(P, DF1, DF2);
}
double QzChiSquareCDFInv(double P, int DF) {
    return chiSquareQuantile(P, DF);
}
double QzNormalCDF(double X, double Mean, double Sd) {
    return normalCdf(X, Mean, Sd);
}
double QzNormalCDFInv(double P, double Mean, double Sd) {
    return normalQuantile(P, Mean, Sd);
}

} // namespace tabulo::quantix
