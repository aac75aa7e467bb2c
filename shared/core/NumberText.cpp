#include "shared/core/NumberText.h"

#include "shared/core/NumberParse.h"
#include "shared/core/ReportEDigits.h"
#include "shared/core/TextHelpers.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace tabulo {

namespace {

// Decimal digits of |x|: value = 0.d[0]d[1]...d[n-1] * 10^dotPos, so dotPos
// is the count of digits before the point. Digits are values 0..9.
struct Digits {
    char d[24];
    int n = 0;
    int dotPos = 1;
    bool negative = false;
};

constexpr int kMaxDigits = 17;

void toDigits(double x, Digits& r) {
    r.negative = std::signbit(x);
    const double a = std::fabs(x);
    if (a == 0.0) {
        r.n = 0;
        r.dotPos = 1;
        return;
    }
    char buf[40];
    // d.dddddddddddddddde±x: 17 significant digits, correctly rounded.
    auto res = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, kMaxDigits - 1);
    const char* p = buf;
    int n = 0;
    while (p < res.ptr && *p != 'e') {
        if (*p != '.') r.d[n++] = static_cast<char>(*p - '0');
        ++p;
    }
    int e = 0;
    std::from_chars(p + 1 + (p[1] == '+'), res.ptr, e);
    r.n = n;
    r.dotPos = e + 1;
}

// The digits of the largest double, 1.7976931348623157E308.
constexpr char kLargestDigits[] = {1, 7, 9, 7, 6, 9, 3, 1, 3, 4, 8, 6, 2, 3, 1, 5, 7};
constexpr int kLargestDotPos = 309;

// Whether 0.d... * 10^dotPos lies above the largest double.
bool aboveLargestDouble(const Digits& r, int dotPos) {
    if (dotPos != kLargestDotPos) return dotPos > kLargestDotPos;
    const int n = std::max(r.n, int(sizeof kLargestDigits));
    for (int i = 0; i < n; ++i) {
        const int a = i < r.n ? r.d[i] : 0;
        const int b = i < int(sizeof kLargestDigits) ? kLargestDigits[i] : 0;
        if (a != b) return a > b;
    }
    return false;
}

int roundDigitsHalfUp(Digits& r, int nmax);

// Cuts the digits to nmax, rounding half away from zero; a 4 followed by a
// run of nines up to the second last digit (8 or 9) counts as a half, since
// the nines are binary noise of a decimal half. Returns the shift of the
// point (1 when 9.99 became 10.0). Near the largest double the digits are
// cut towards zero instead where rounding up would give a text that no
// longer reads as a number ("1.798E+308" for the largest double).
int roundDigits(Digits& r, int nmax) {
    if (nmax >= r.n || nmax < 0 || r.dotPos < kLargestDotPos) return roundDigitsHalfUp(r, nmax);
    Digits cut = r;
    cut.n = nmax;
    const int shift = roundDigitsHalfUp(r, nmax);
    if (aboveLargestDouble(r, r.dotPos + shift)) {
        r = cut;
        return 0;
    }
    return shift;
}

int roundDigitsHalfUp(Digits& r, int nmax) {
    if (nmax >= r.n) return 0;
    if (nmax < 0) {
        r.n = 0;
        return 0;
    }
    const int n = r.n;
    int round = r.d[nmax];
    if (round == 4 && nmax < n - 3 && r.d[n - 2] >= 8) {
        int i = n - 2;
        do {
            --i;
        } while (i != nmax && r.d[i] == 9);
        if (i == nmax) round = 9;
    }
    r.n = nmax;
    if (round < 5) return 0;
    int k = nmax;
    while (k > 0) {
        --k;
        if (++r.d[k] < 10) {
            r.n = k + 1;
            return 0;
        }
    }
    r.d[0] = 1;
    r.n = 1;
    return 1;
}

// Small append-only char buffer; number texts rarely exceed its stack part.
class Out {
public:
    void put(char c) {
        if (m_len < static_cast<int>(sizeof m_stack)) [[likely]]
            m_stack[m_len++] = c;
        else
            putHeap(c);
    }
    void put(const char* s) {
        while (*s)
            put(*s++);
    }
    void fill(char c, int count) {
        for (int i = 0; i < count; ++i)
            put(c);
    }
    int size() const { return m_len; }
    char* data() { return m_heap.empty() ? m_stack : m_heap.data(); }
    char at(int i) { return data()[i]; }
    void erase(int pos) {
        char* p = data();
        std::memmove(p + pos, p + pos + 1, static_cast<size_t>(m_len - pos - 1));
        --m_len;
        if (m_heap.empty()) return;
        m_heap.resize(static_cast<size_t>(m_len));
        if (m_len < static_cast<int>(sizeof m_stack)) { // back to the stack part
            std::memcpy(m_stack, m_heap.data(), static_cast<size_t>(m_len));
            m_heap.clear();
        }
    }
    QString toQString() { return QString::fromLatin1(data(), m_len); }

private:
    [[gnu::noinline]] void putHeap(char c) {
        if (m_heap.empty()) m_heap.assign(m_stack, static_cast<size_t>(m_len));
        m_heap.push_back(c);
        ++m_len;
    }

    char m_stack[96];
    std::string m_heap;
    int m_len = 0;
};

bool putNonFinite(double x, Out& out) {
    if (std::isnan(x)) {
        out.put("NAN");
        return true;
    }
    if (std::isinf(x)) {
        out.put(x < 0 ? "-INF" : "INF");
        return true;
    }
    return false;
}

// A leading "-" before a text that shows zero ("-0.00", "-0.000E+00") goes.
void dropMinusOfZero(Out& out) {
    if (out.size() < 2 || out.at(0) != '-') return;
    for (int i = 1; i < out.size(); ++i) {
        const char c = out.at(i);
        if (c != '0' && c != '.' && c != 'E' && c != '+' && c != ',') return;
    }
    out.erase(0);
}

void putExponentDigits(int e, int minDigits, Out& out) {
    char buf[12];
    auto res = std::to_chars(buf, buf + sizeof buf, e);
    const int len = static_cast<int>(res.ptr - buf);
    out.fill('0', minDigits - len);
    for (const char* p = buf; p < res.ptr; ++p)
        out.put(*p);
}

// Fixed point with `frac` decimals from 17 digits; sign shown for negative
// values (also when they round to zero).
void putFixed(double x, int frac, Out& out) {
    Digits r;
    toDigits(x, r);
    int dot = r.dotPos;
    const int cut = dot + frac;
    if (r.n == 0 || cut < 0)
        r.n = 0;
    else if (cut < r.n)
        dot += roundDigits(r, cut);
    if (r.negative) out.put('-');
    int j = 0;
    if (dot <= 0 || r.n == 0) {
        out.put('0');
    } else {
        const int before = std::min(dot, r.n);
        for (; j < before; ++j)
            out.put(static_cast<char>('0' + r.d[j]));
        out.fill('0', dot - before);
    }
    if (frac > 0) {
        out.put('.');
        int written = 0;
        if (dot < 0 && r.n > 0) {
            const int pad = std::min(-dot, frac);
            out.fill('0', pad);
            written += pad;
        }
        for (; j < r.n && written < frac; ++j, ++written)
            out.put(static_cast<char>('0' + r.d[j]));
        out.fill('0', frac - written);
    }
}

// Exponent form "d.ddd" + "E" + sign + exponent of at least expDigits digits,
// with `sig` significant digits; `signBlank` puts a blank before a value that
// is not negative (Pascal Str).
void putExponent(double x, int sig, int expDigits, bool plusSign, bool signBlank, Out& out) {
    Digits r;
    toDigits(x, r);
    int e = 0;
    if (r.n > 0) {
        r.dotPos += roundDigits(r, sig);
        e = r.dotPos - 1;
    }
    if (r.negative)
        out.put('-');
    else if (signBlank)
        out.put(' ');
    out.put(static_cast<char>('0' + (r.n > 0 ? r.d[0] : 0)));
    if (sig > 1) out.put('.');
    for (int j = 1; j < sig; ++j)
        out.put(static_cast<char>('0' + (j < r.n ? r.d[j] : 0)));
    out.put('E');
    if (e < 0)
        out.put('-');
    else if (plusSign)
        out.put('+');
    putExponentDigits(std::abs(e), expDigits, out);
}

// Delphi ffGeneral.
void putGeneral(double x, int precision, int expDigits, Out& out) {
    Digits r;
    toDigits(x, r);
    if (r.n == 0) {
        out.put('0');
        return;
    }
    r.dotPos += roundDigits(r, precision);
    while (r.n > 0 && r.d[r.n - 1] == 0)
        --r.n;
    const int e = r.dotPos - 1;
    if (r.negative) out.put('-');
    if (e >= precision || e < -4) {
        out.put(static_cast<char>('0' + r.d[0]));
        if (r.n > 1) {
            out.put('.');
            for (int j = 1; j < r.n; ++j)
                out.put(static_cast<char>('0' + r.d[j]));
        }
        out.put('E');
        if (e < 0) out.put('-');
        putExponentDigits(std::abs(e), expDigits, out);
        return;
    }
    int j = 0;
    if (r.dotPos <= 0) {
        out.put('0');
    } else {
        for (; j < r.dotPos; ++j)
            out.put(static_cast<char>('0' + (j < r.n ? r.d[j] : 0)));
    }
    if (j < r.n) {
        out.put('.');
        out.fill('0', -std::min(r.dotPos, 0));
        for (; j < r.n; ++j)
            out.put(static_cast<char>('0' + r.d[j]));
    }
}

// The Delphi ffExponent exponent: at least `digits` digits, and an exponent 0
// with digits 0 leaves "E+0" out altogether (as FPC does).
void putFloatExponent(double x, int precision, int digits, Out& out) {
    Digits r;
    toDigits(x, r);
    int e = 0;
    if (r.n > 0) {
        r.dotPos += roundDigits(r, precision);
        e = r.dotPos - 1;
    }
    if (r.negative) out.put('-');
    out.put(static_cast<char>('0' + (r.n > 0 ? r.d[0] : 0)));
    if (precision > 1) out.put('.');
    for (int j = 1; j < precision; ++j)
        out.put(static_cast<char>('0' + (j < r.n ? r.d[j] : 0)));
    if (e == 0 && digits == 0) return;
    out.put('E');
    out.put(e < 0 ? '-' : '+');
    putExponentDigits(std::abs(e), digits, out);
}

// Count of digits before the point once x is rounded to `frac` decimals.
int integerDigits(double x, int frac) {
    Digits r;
    toDigits(x, r);
    if (r.n == 0) return 1;
    int dot = r.dotPos;
    const int cut = dot + frac;
    if (cut < 0) return 1;
    if (cut < r.n) dot += roundDigits(r, cut);
    return std::max(dot, 1);
}

void formatFloat(double x, FloatFormat format, int precision, int digits, Out& out) {
    if (putNonFinite(x, out)) return;
    if (precision < 0 || precision > kMaxDigits) precision = kMaxDigits;
    digits =
        std::clamp(digits, 0, format == FloatFormat::General || format == FloatFormat::Exponent ? 4 : 18);
    switch (format) {
    case FloatFormat::General:
        putGeneral(x, std::max(precision, 1), digits, out);
        break;
    case FloatFormat::Exponent:
        putFloatExponent(x, std::max(precision, 2), digits, out);
        break;
    case FloatFormat::Fixed:
    case FloatFormat::Number: {
        // More integer digits than the precision: general form (Delphi).
        if (integerDigits(x, digits) > precision) {
            putGeneral(x, std::max(precision, 1), 0, out);
            break;
        }
        putFixed(x, digits, out);
        if (format == FloatFormat::Number) {
            int p = 0;
            while (p < out.size() && out.at(p) != '.')
                ++p;
            const int first = out.at(0) == '-' ? 1 : 0;
            Out grouped;
            for (int i = 0; i < out.size(); ++i) {
                if (i > first && i < p && (p - i) % 3 == 0) grouped.put(',');
                grouped.put(out.at(i));
            }
            out = grouped;
        }
        break;
    }
    }
    dropMinusOfZero(out);
}

void padLeft(Out& text, int width, Out& out) {
    out.fill(' ', width - text.size());
    for (int i = 0; i < text.size(); ++i)
        out.put(text.at(i));
}

// Exponent form with the E-form's layout (plus sign, two exponent digits at
// least), fewest mantissa digits dropped so that it fits `width`.
int formatNumber10Chars(double x, char* dst) {
    Out out;
    if (putNonFinite(x, out)) {
    } else if (std::fabs(x) < 0.001 || std::fabs(x) >= 1000.0) {
        // |x| <= 0.001 read with 0.001 exact: the double nearest to 0.001 is
        // above it, so "< 0.001" on doubles is the same test.
        for (int sig = 4; sig >= 1; --sig) {
            out = Out();
            putExponent(x, sig, 2, true, false, out);
            dropMinusOfZero(out);
            if (out.size() <= 10) break;
        }
    } else {
        putGeneral(x, 5, 0, out);
    }
    const int n = std::min(out.size(), 10);
    std::memcpy(dst, out.data(), static_cast<size_t>(n));
    return n;
}

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

QString trimBlanks(const QString& s) {
    qsizetype b = 0, e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

} // namespace

QString FloatToStr(double x) {
    return FloatToStrF(x, FloatFormat::General, 15, 0);
}

int FloatToStr(double x, char* out) {
    Out text;
    formatFloat(x, FloatFormat::General, 15, 0, text);
    const int n = std::min(text.size(), 32);
    std::memcpy(out, text.data(), static_cast<size_t>(n));
    return n;
}

QString numberTo15Digits(double x) {
    return FloatToStr(x);
}

QString FloatToStrF(double x, FloatFormat format, int precision, int digits) {
    Out out;
    formatFloat(x, format, precision, digits, out);
    return out.toQString();
}

QString StrWD(double x, int width, int decimals) {
    if (decimals < 0) return StrW(x, width);
    Out text;
    if (!putNonFinite(x, text)) putFixed(x, std::min(decimals, 216), text);
    Out out;
    padLeft(text, width, out);
    return out.toQString();
}

QString StrW(double x, int width) {
    Out text;
    if (!putNonFinite(x, text)) putExponent(x, std::clamp(width - 8, 2, kMaxDigits), 4, true, true, text);
    Out out;
    padLeft(text, width, out);
    return out.toQString();
}

QString ReportE(double x) {
    char text[16];
    return QString::fromLatin1(text, ReportE(x, text));
}

namespace {

int fastReportE(double x, char* out) {
    int d = 0, e = 0;
    if (!reporte::digits(x, d, e)) return 0;
    // Without a branch: the signs of a result table are as good as random.
    *out = '-';
    const int sign = x < 0 ? 1 : 0;
    reporte::put(d, e, out + sign);
    return 9 + sign;
}

} // namespace

int ReportE(double x, char* out) {
    if (const int n = fastReportE(x, out)) return n;
    Out text;
    formatFloat(x, FloatFormat::Exponent, 4, 2, text);
    const int n = std::min(text.size(), 16);
    std::memcpy(out, text.data(), static_cast<size_t>(n));
    return n;
}

double ReportEValue(double x) {
    int d = 0, e = 0;
    if (reporte::digits(x, d, e)) {
        // d * 10^(e - 3) with an exact power: one rounding, as reading the text does.
        const int k = e - 3;
        const double v = k >= 0 ? d * reporte::kPow10[reporte::kPow10Zero + k]
                                : d / reporte::kPow10[reporte::kPow10Zero - k];
        return x < 0 ? -v : v;
    }
    char text[16];
    const int n = ReportE(x, text);
    return parseNumberChars(std::string_view(text, static_cast<size_t>(n)))
        .value_or(std::numeric_limits<double>::quiet_NaN());
}

int FormatNumber10(double x, char* out) {
    return formatNumber10Chars(x, out);
}

QString FormatNumber10(double x) {
    char buf[16];
    const int n = formatNumber10Chars(x, buf);
    return QString::fromLatin1(buf, n);
}

QString fitNumberText(const QString& numericText, int width) {
    if (characterCount(numericText) <= width) return numericText;
    const QString t = trimBlanks(numericText);
    if (characterCount(t) <= width) return t;
    const std::optional<double> value = parseNumber(t);
    if (!value || width < 1) return cutToWidth(numericText, std::max(width, 0));
    const double x = *value;

    const qsizetype ePos = std::max(t.indexOf(u'E'), t.indexOf(u'e'));
    auto error = [x](Out& o) {
        const auto v = parseNumberChars(std::string_view(o.data(), static_cast<size_t>(o.size())));
        return v ? std::fabs(*v - x) : HUGE_VAL;
    };
    // Each form with as many digits as fit, but no more than it takes to give
    // the value back exactly.
    Out fixed, expo;
    bool haveFixed = false, haveExpo = false;
    for (int frac = 0; frac <= width; ++frac) {
        Out o;
        putFixed(x, frac, o);
        dropMinusOfZero(o);
        if (o.size() > width) break;
        fixed = o;
        haveFixed = true;
        if (error(o) == 0.0) break;
    }
    // Exponent form in the text's own style: "E" or "e", "+" or none, and as
    // many exponent digits as it had, up to two.
    const bool plus = ePos >= 0 && ePos + 1 < t.size() && t[ePos + 1] == u'+';
    int expDigits = 1;
    if (ePos >= 0) {
        int count = 0;
        for (qsizetype i = ePos + 1; i < t.size(); ++i)
            if (t[i].isDigit()) ++count;
        expDigits = std::clamp(count, 1, 2);
    }
    for (int sig = 1; sig <= kMaxDigits; ++sig) {
        Out o;
        putExponent(x, sig, expDigits, plus, false, o);
        dropMinusOfZero(o);
        if (o.size() > width) break;
        expo = o;
        haveExpo = true;
        if (error(o) == 0.0) break;
    }
    if (ePos >= 0 && t[ePos] == u'e' && haveExpo)
        for (int i = 0; i < expo.size(); ++i)
            if (expo.data()[i] == 'E') expo.data()[i] = 'e';

    // A form that fits is still no use when it changes the magnitude (0.0
    // for 1.5E-300); of two good ones the closer wins, a tie goes to the
    // text's own form.
    const double fixedError = haveFixed ? error(fixed) : HUGE_VAL;
    const double expoError = haveExpo ? error(expo) : HUGE_VAL;
    haveFixed = haveFixed && fixedError <= 0.5 * std::fabs(x);
    haveExpo = haveExpo && expoError <= 0.5 * std::fabs(x);
    if (haveFixed && (!haveExpo || fixedError < expoError || (fixedError == expoError && ePos < 0)))
        return fixed.toQString();
    if (haveExpo) return expo.toQString();
    return cutToWidth(numericText, width);
}

QString PadLeft10(const QString& text) {
    return padLeftTo(fitNumberText(text, 10), 10);
}

} // namespace tabulo
