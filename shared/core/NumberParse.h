#pragma once
// Strict number parsing for cells and fields. Blanks (spaces, tabs) around the
// number are allowed, none inside. Grammar: [sign] digits [. [digits]] or
// [sign] . digits, then optionally e|E [sign] digits. "NAN", "INF", hex
// floats, thousands separators and trailing text are rejected, so such cells
// fail to convert. Never depends on the process locale.

#include <QString>
#include <optional>
#include <string_view>

namespace tabulo {

// "." as decimal separator only. Values beyond the double range are rejected;
// values below the smallest denormal read as (signed) zero.
std::optional<double> parseNumber(const QString& text);
// The same, "," also accepted as the decimal separator (at most one of them).
std::optional<double> parseNumberCommaOrPoint(const QString& text);
// The same on ASCII/Latin-1 bytes, for readers that have not made a QString.
std::optional<double> parseNumberChars(std::string_view text, bool commaToo = false);

// The message of a cell or field that does not convert to a number, in the
// run time's words: "'abc' is not a valid floating point value".
QString conversionErrorText(const QString& text);
// The same for a field that must be a whole number: "'2.5' is not a valid
// integer value".
QString integerConversionErrorText(const QString& text);

// Decimal integer: blanks around, optional sign, digits; out of int range
// gives nullopt.
std::optional<int> parseInteger(const QString& text);

} // namespace tabulo
