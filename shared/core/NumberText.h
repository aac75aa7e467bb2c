#pragma once
// Number texts in the forms of the package's Delphi heritage: FloatToStr,
// FloatToStrF, Pascal's Str(x:w:d) and Str(x:w), the report E-form and the
// 10-character cells of matrix files. Always "." as decimal separator and
// never the process locale. Non-finite values print "INF", "-INF", "NAN".
//
// Digits come from the exact binary value rounded to 17 significant digits;
// narrower forms then round half away from zero, treating a 4 followed by a
// run of nines as a half (so 2.675 gives 2.68 with two decimals, as users of
// the Pascal original expect). Free Pascal 3.2.2 formats the same way; the
// tests compare with a table it printed.

#include <QString>

namespace tabulo {

enum class FloatFormat { General, Exponent, Fixed, Number };

// General form with 15 significant digits: "0.1", "1E-5", "1.5E20",
// "123456789012345", "1.23456789012346E15".
QString FloatToStr(double x);
// The same into a caller's buffer of at least 32 chars (no terminating NUL);
// returns the length.
int FloatToStr(double x, char* out);

// Delphi FloatToStrF. Precision is capped at 17 significant digits.
//  General:  shortest text of at most `precision` significant digits; fixed
//            when the decimal exponent e of the rounded value satisfies
//            -5 < e < precision (0.0001 is fixed, 0.00009 gives "9E-5"), else
//            "d.dddE-dd" without trailing zeros, `digits` (0..4) being the
//            least count of exponent digits.
//  Exponent: `precision` digits (at least 2), "E", sign, at least `digits`
//            (0..4) exponent digits; with digits 0 an exponent 0 is left out.
//  Fixed:    `digits` decimals (at most 18); a value whose integer part needs
//            more than `precision` digits gets the general form instead.
//  Number:   as Fixed with "," between groups of three integer digits.
// A result that rounds to zero carries no minus sign.
QString FloatToStrF(double x, FloatFormat format, int precision, int digits);

// Pascal Str(x:width:decimals): fixed point, right-aligned in `width`, never
// cut. A negative value that rounds to zero keeps its sign ("-0.00"), as in
// Pascal. Negative `decimals` gives StrW.
QString StrWD(double x, int width, int decimals);

// Pascal Str(x:width): sign or blank, one digit, point, width - 9 further
// digits (at least 1, at most 16), "E", sign and four exponent digits,
// right-aligned in width: Str(1234.5:25) = " 1.2345000000000000E+0003".
QString StrW(double x, int width);

// Report E-form: 4 significant digits, signed exponent of at least 2 digits:
// "1.235E+03", "-4.560E-05", "0.000E+00".
QString ReportE(double x);
// The same into a caller's buffer of at least 16 chars (no terminating NUL);
// returns the length. For loops over large tables.
int ReportE(double x, char* out);
// The value that ReportE's text reads back as (NaN for "NAN", "INF"), for
// methods that compute on their printed numbers.
double ReportEValue(double x);

// Matrix cell text of at most 10 characters: the E-form of ReportE when
// |x| <= 0.001 (zero included) or |x| >= 1000, otherwise the general form with
// 5 significant digits. The double nearest to 0.001 lies above 0.001 and gets
// "0.001". Texts over 10 characters ("-1.234E-100") lose mantissa digits, not
// exponent digits: "-1.23E-100".
QString FormatNumber10(double x);
// The same into a caller's buffer of at least 16 chars (no terminating NUL);
// returns the length. For loops over large matrices.
int FormatNumber10(double x, char* out);

// Right-aligned in 10 characters by leading blanks. A longer number text is
// re-formatted to 10 characters (fitNumberText); other text is cut to its
// first 10 characters.
QString PadLeft10(const QString& text);

// A number text of at most `width` characters keeping its value as closely as
// possible: blanks dropped; then the closer of fixed point with fewer
// decimals and the exponent form with fewer mantissa digits (a tie keeps the
// fixed form). The exponent is never shortened; the exponent form keeps the
// text's own style ("E" or "e", "+", up to two exponent digits), a text
// without exponent gets FloatToStr's style: "12345678901234" -> "1.23457E13".
// Text that is no number, or a width too small for any form, is cut.
QString fitNumberText(const QString& numericText, int width);

// The general text of at most 15 significant digits in which hidden grids
// hold intermediate values (= FloatToStr).
QString numberTo15Digits(double x);

} // namespace tabulo
