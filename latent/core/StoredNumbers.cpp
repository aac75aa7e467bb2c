/*
 * Gives back the value a number has after printing and reading: the two fixed forms format and
 * parse the text, and text that does not parse becomes NaN.
 */
#include "latent/core/StoredNumbers.h"

#include "shared/core/NumberParse.h"
#include "shared/core/NumberText.h"

#include <limits>

namespace tabulo::latent {

namespace {

double readBack(const QString& text) {
    return parseNumber(text).value_or(std::numeric_limits<double>::quiet_NaN());
}

} // namespace

double roundToReportE(double x) {
    return ReportEValue(x);
}

double roundToFixed3(double x) {
    return readBack(FloatToStrF(x, FloatFormat::Fixed, 10, 3));
}

double roundToFixed4(double x) {
    return readBack(FloatToStrF(x, FloatFormat::Fixed, 10, 4));
}

} // namespace tabulo::latent
