// Number parsing and the number texts. Properties: the byte and QString
// parsers agree; no parse gives a non-finite value; FloatToStr gives a text
// that parses back within its 15 digits; FormatNumber10 and fitNumberText keep
// their 10 characters and a value of the same sign and magnitude; integers
// parse as std::from_chars reads them.

#include "fuzz/FuzzSupport.h"
#include "shared/core/NumberParse.h"
#include "shared/core/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

namespace {

using namespace tabulo;

// Same sign, and within a factor that the shortest mantissa (one digit) allows.
bool sameMagnitude(double a, double b) {
    if (a == 0 || b == 0) return std::fabs(a - b) <= 1e-300;
    if ((a < 0) != (b < 0)) return false;
    const double ratio = a / b;
    return ratio > 0.5 && ratio < 2.0;
}

void checkTexts(double x) {
    FUZZ_CHECK(std::isfinite(x));
    const auto back = parseNumber(FloatToStr(x));
    FUZZ_CHECK(back.has_value());
    FUZZ_CHECK(std::fabs(*back - x) <= 1e-14 * std::fabs(x) || std::fabs(*back - x) <= 1e-307);

    const QString ten = FormatNumber10(x);
    FUZZ_CHECK(ten.size() <= 10);
    const auto tenBack = parseNumber(ten);
    FUZZ_CHECK(tenBack.has_value());
    if (std::fabs(x) >= 1e-300) FUZZ_CHECK(sameMagnitude(*tenBack, x));

    char buf[16];
    const int n = FormatNumber10(x, buf);
    FUZZ_CHECK(QString::fromLatin1(buf, n) == ten);

    for (FloatFormat f :
         {FloatFormat::General, FloatFormat::Exponent, FloatFormat::Fixed, FloatFormat::Number})
        for (int precision : {1, 4, 15})
            FUZZ_CHECK(!FloatToStrF(x, f, precision, 2).isEmpty());
    FUZZ_CHECK(ReportE(x).size() >= 9);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tabulo::fuzz::countingUi();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const QString text = QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
    for (bool comma : {false, true}) {
        const auto a = parseNumberChars(bytes, comma);
        const auto b = comma ? parseNumberCommaOrPoint(text) : parseNumber(text);
        FUZZ_CHECK(a.has_value() == b.has_value());
        if (!a) continue;
        FUZZ_CHECK(std::memcmp(&*a, &*b, sizeof(double)) == 0);
        checkTexts(*a);
        if (!comma) {
            const QString fitted = fitNumberText(text, 10);
            FUZZ_CHECK(fitted.size() <= 10);
            const auto f = parseNumber(fitted);
            if (std::fabs(*a) >= 1e-300 && std::fabs(*a) <= 1e300) {
                FUZZ_CHECK(f.has_value());
                FUZZ_CHECK(sameMagnitude(*f, *a));
            }
        }
    }
    // The double made of the input's first eight bytes, whatever it is.
    if (size >= 8) {
        double x;
        std::memcpy(&x, data, sizeof x);
        if (std::isfinite(x))
            checkTexts(x);
        else
            FUZZ_CHECK(!FloatToStr(x).isEmpty());
    }

    const auto i = parseInteger(text);
    int expected = 0;
    std::string_view trimmed = bytes;
    while (!trimmed.empty() && (trimmed.front() == ' ' || trimmed.front() == '\t'))
        trimmed.remove_prefix(1);
    while (!trimmed.empty() && (trimmed.back() == ' ' || trimmed.back() == '\t'))
        trimmed.remove_suffix(1);
    if (!trimmed.empty() && trimmed.front() == '+' && trimmed.size() > 1 && trimmed[1] != '-' &&
        trimmed[1] != '+')
        trimmed.remove_prefix(1);
    const auto res = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), expected);
    const bool whole =
        !trimmed.empty() && res.ec == std::errc() && res.ptr == trimmed.data() + trimmed.size();
    FUZZ_CHECK(i.has_value() == whole);
    if (i) FUZZ_CHECK(*i == expected);
    return 0;
}
