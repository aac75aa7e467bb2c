/*
 * Turns cell and field text into doubles or ints, giving nullopt for whatever does not convert.
 * The double parsers pass a character getter to parseChars, so UTF-16 and byte input share one
 * path: trim the ends, narrow to ASCII, try from_chars directly, and fall back to parseTrimmed
 * when that does not settle it. parseTrimmed checks the grammar by hand and tells overflow from
 * underflow. parseInteger stands apart and does its own trimming and range checks.
 */
#include "shared/core/NumberParse.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <string>

namespace tabulo {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Checks the grammar on s (blanks already stripped) and converts it. The text
// handed to from_chars has no "+" and "." as separator.
std::optional<double> parseTrimmed(const char* s, size_t len, bool commaToo, char* scratch) {
    size_t i = 0;
    bool negative = false;
    if (i < len && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    const size_t bodyStart = i;
    size_t intDigits = 0, fracDigits = 0;
    // Where the first non-zero digit stands, to tell overflow from underflow.
    bool nonZeroSeen = false;
    // -1 means no non-zero digit stood before the separator. "0.003" leaves it at -1 and sets
    // firstNonZeroFrac to 2, the zeros skipped after the point.
    long long firstNonZeroInt = -1, firstNonZeroFrac = 0;
    while (i < len && s[i] >= '0' && s[i] <= '9') {
        if (s[i] != '0' && !nonZeroSeen) {
            nonZeroSeen = true;
            firstNonZeroInt = static_cast<long long>(intDigits);
        }
        ++intDigits;
        ++i;
    }
    // len stands for "no separator", an index the copy loop below never reaches.
    size_t pointAt = len;
    if (i < len && (s[i] == '.' || (commaToo && s[i] == ','))) {
        pointAt = i++;
        while (i < len && s[i] >= '0' && s[i] <= '9') {
            if (s[i] != '0' && !nonZeroSeen) {
                nonZeroSeen = true;
                firstNonZeroFrac = static_cast<long long>(fracDigits);
            }
            ++fracDigits;
            ++i;
        }
    }
    // Digits on one side are enough, so "5." and ".5" pass, while a lone sign or "." fails.
    if (intDigits + fracDigits == 0) return std::nullopt;
    long long exponent = 0;
    if (i < len && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < len && (s[i] == '+' || s[i] == '-')) expNegative = s[i++] == '-';
        size_t expDigits = 0;
        while (i < len && s[i] >= '0' && s[i] <= '9') {
            // The exponent stops growing once it has nine digits, so a very long one cannot
            // overflow; its remaining digits are still consumed and checked.
            if (exponent < 100000000) exponent = exponent * 10 + (s[i] - '0');
            ++expDigits;
            ++i;
        }
        if (expDigits == 0) return std::nullopt;
        if (expNegative) exponent = -exponent;
    }
    if (i != len) return std::nullopt;
    // A zero mantissa is answered here whatever its exponent, so "0e999" is 0 and the range test
    // below can rely on a non-zero digit.
    if (!nonZeroSeen) return negative ? -0.0 : 0.0;

    // Copy without the sign, the separator as ".".
    size_t n = 0;
    for (size_t k = bodyStart; k < len; ++k)
        scratch[n++] = k == pointAt ? '.' : s[k];
    double value = 0.0;
    const auto res = std::from_chars(scratch, scratch + n, value, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range) {
        // The value is 0.d... * 10^magnitude: above 1 it overflowed, else it
        // underflowed to zero.
        const long long magnitude =
            (firstNonZeroInt >= 0 ? static_cast<long long>(intDigits) - firstNonZeroInt : -firstNonZeroFrac) +
            exponent;
        // "1e400" gives 1 - 0 + 400 = 401 and is rejected; "0.001e-400" gives -2 - 400 = -402 and
        // becomes zero, which still takes the sign below.
        if (magnitude > 0) return std::nullopt;
        value = 0.0;
    } else if (res.ec != std::errc() || res.ptr != scratch + n) {
        return std::nullopt;
    }
    if (!std::isfinite(value)) return std::nullopt;
    return negative ? -value : value;
}

template <typename Get> std::optional<double> parseChars(size_t size, Get get, bool commaToo) {
    size_t b = 0, e = size;
    while (b < e && isBlank(get(b)))
        ++b;
    while (e > b && isBlank(get(e - 1)))
        --e;
    const size_t len = e - b;
    char stackText[80], stackScratch[80];
    std::string heapText, heapScratch;
    char* text = stackText;
    char* scratch = stackScratch;
    // len characters are enough for scratch too: parseTrimmed drops the sign and replaces the
    // separator one for one.
    if (len > sizeof stackText) {
        heapText.resize(len);
        heapScratch.resize(len);
        text = heapText.data();
        scratch = heapScratch.data();
    }
    bool plain = true; // digits, ".", signs and exponent letters only
    for (size_t k = 0; k < len; ++k) {
        const char16_t c = get(b + k);
        // This check must come before the cast to char, which could otherwise turn a wider
        // character into a digit.
        if (c > 0x7e) return std::nullopt;
        // A comma clears the flag, leaving commaToo to decide in parseTrimmed. So do the letters
        // of "nan" and "inf", words that from_chars would accept.
        plain = plain && ((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E');
        text[k] = static_cast<char>(c);
    }
    if (plain) {
        // Fast path for the usual cell: from_chars takes exactly this grammar
        // but for a leading "+"; anything unusual (out of range, "+-1", a bad
        // form) goes through the full check below.
        const char* first = text;
        const char* last = text + len;
        if (first < last && *first == '+') ++first;
        if (first < last && *first != '+' && !(first != text && *first == '-')) {
            double value = 0.0;
            const auto res = std::from_chars(first, last, value, std::chars_format::general);
            if (res.ec == std::errc() && res.ptr == last && std::isfinite(value)) return value;
        }
    }
    return parseTrimmed(text, len, commaToo, scratch);
}

std::optional<double> parseQString(const QString& text, bool commaToo) {
    const char16_t* u = reinterpret_cast<const char16_t*>(text.utf16());
    return parseChars(
        static_cast<size_t>(text.size()), [u](size_t k) { return u[k]; }, commaToo);
}

} // namespace

std::optional<double> parseNumber(const QString& text) {
    return parseQString(text, false);
}

std::optional<double> parseNumberCommaOrPoint(const QString& text) {
    return parseQString(text, true);
}

std::optional<double> parseNumberChars(std::string_view text, bool commaToo) {
    // Going through unsigned char maps bytes from 0x80 up to 128..255, which parseChars rejects.
    return parseChars(
        text.size(), [&text](size_t k) { return static_cast<char16_t>(static_cast<unsigned char>(text[k])); },
        commaToo);
}

QString conversionErrorText(const QString& text) {
    return QStringLiteral("'") + text + QStringLiteral("' is not a valid floating point value");
}

QString integerConversionErrorText(const QString& text) {
    return QStringLiteral("'") + text + QStringLiteral("' is not a valid integer value");
}

std::optional<int> parseInteger(const QString& text) {
    qsizetype b = 0, e = text.size();
    while (b < e && (text[b] == u' ' || text[b] == u'\t'))
        ++b;
    while (e > b && (text[e - 1] == u' ' || text[e - 1] == u'\t'))
        --e;
    bool negative = false;
    if (b < e && (text[b] == u'+' || text[b] == u'-')) negative = text[b++] == u'-';
    // Empty text, blanks alone and a sign without digits end here.
    if (b == e) return std::nullopt;
    long long value = 0;
    for (qsizetype i = b; i < e; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + (c - u'0');
        // One more than INT_MAX is let through because the sign is not applied yet: "-2147483648"
        // is valid. Testing after each digit also keeps value far from overflowing, however long
        // the text.
        if (value > static_cast<long long>(INT_MAX) + 1) return std::nullopt;
    }
    if (negative) value = -value;
    // Catches the one value let through above when it has no minus: "2147483648" is rejected.
    if (value > INT_MAX || value < INT_MIN) return std::nullopt;
    return static_cast<int>(value);
}

} // namespace tabulo
