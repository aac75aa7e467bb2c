// Strict number parsing. Free Pascal 3.2.2's TryStrToFloat is the independent
// source for the accepted forms (golden/number_formats.txt, lines "P");
// "." alone, "E5", "1e+", "NAN" and "INF", which FPC accepts, are rejected on
// purpose: cells holding them must fail to convert.

#include "shared/core/NumberParse.h"
#include "shared/core/NumberText.h"
#include "shared/testing/TempRoot.h"

#include <QFile>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <random>

using namespace tabulo;

// Each golden line read here has the form "P [text] result", where the result is "fail" or the
// sixteen hex digits of the double's bits. Comparing bits instead of values catches a wrong last
// bit and a zero of the wrong sign.
TEST(NumberParse, AgreesWithFreePascalOnGoldenLines) {
    QFile f(tabulo::testing::TempRoot::sourceDir() + "/shared/core/tests/golden/number_formats.txt");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    int compared = 0;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        if (!raw.startsWith("P [")) continue;
        // The last bracket ends the text, so a "]" inside it stays part of it. In "P [1.5]
        // 3FF8000000000000" close is 6, and mid(3, 3) gives "1.5".
        const qsizetype close = raw.lastIndexOf(']');
        const QString text = QString::fromLatin1(raw.mid(3, close - 3));
        const QByteArray result = raw.mid(close + 1).trimmed();
        const std::optional<double> v = parseNumber(text);
        ++compared;
        if (result == "fail") {
            EXPECT_FALSE(v.has_value()) << text.toStdString();
        } else {
            ASSERT_TRUE(v.has_value()) << text.toStdString();
            quint64 bits;
            std::memcpy(&bits, &*v, sizeof bits);
            EXPECT_EQ(bits, result.toULongLong(nullptr, 16)) << text.toStdString();
        }
    }
    // Without this, a golden file with no "P [" lines would pass with nothing compared.
    EXPECT_GT(compared, 0);
}

TEST(NumberParse, AcceptedForms) {
    struct Case {
        const char* text;
        double value;
    };
    // Digits and exponent count together: a 1 far behind the point with e51 is still 1.0. A value
    // too small for a double becomes a zero that keeps its sign.
    const Case cases[] = {
        {"0", 0.0},
        {"-0", -0.0},
        {"12", 12.0},
        {"+1", 1.0},
        {".5", 0.5},
        {"5.", 5.0},
        {"-.5", -0.5},
        {"1e5", 1e5},
        {"1E+05", 1e5},
        {"1.e5", 1e5},
        {"2.5e-3", 2.5e-3},
        {"  7.25  ", 7.25},
        {"\t3\t", 3.0},
        {"000123.4500", 123.45},
        {"1e-400", 0.0},
        {"-1e-400", -0.0},
        {"1.7976931348623157e308", 1.7976931348623157e308},
        {"4.9406564584124654E-324", 4.9406564584124654e-324},
        {"0.000000000000000000000000000000000000000000000000001e51", 1.0},
        {"1000000000000000000000000000000e-30", 1.0},
    };
    for (const Case& c : cases) {
        const auto v = parseNumber(QString::fromLatin1(c.text));
        ASSERT_TRUE(v.has_value()) << c.text;
        EXPECT_EQ(*v, c.value) << c.text;
        // -0.0 == 0.0 holds, so the comparison above can't tell "-0" from "0"; the sign bit can.
        EXPECT_EQ(std::signbit(*v), std::signbit(c.value)) << c.text;
    }
}

TEST(NumberParse, RejectedForms) {
    // Too large a value ("1e400") fails, unlike one too small. The last text is a full-width digit
    // one, several bytes long, hence fromUtf8.
    for (const char* text :
         {"",      "   ", "NAN", "nan",   "INF",   "-INF", "Infinity", "0x1p3",  "0x10", "$10", "1,5",
          "1 2",   "- 1", "E5",  "e5",    ".",     "-.",   "+",        "1e",     "1e+",  "1e-", ".e5",
          "1.5d3", "--1", "+-1", "1.2.3", "12abc", "1e5x", "1e400",    "-1e400", "1.5.", "１"})
        EXPECT_FALSE(parseNumber(QString::fromUtf8(text)).has_value()) << text;
}

TEST(NumberParse, CommaOrPoint) {
    EXPECT_EQ(parseNumberCommaOrPoint("1,5"), 1.5);
    EXPECT_EQ(parseNumberCommaOrPoint(" -2.25 "), -2.25);
    // The comma stands for the point: 0.5 times 10 is 5. A second separator of either kind makes
    // the text fail, so thousands groups are never read.
    EXPECT_EQ(parseNumberCommaOrPoint(",5e1"), 5.0);
    EXPECT_FALSE(parseNumberCommaOrPoint("1,2.5").has_value());
    EXPECT_FALSE(parseNumberCommaOrPoint("1,234,567").has_value());
    EXPECT_FALSE(parseNumberCommaOrPoint(",").has_value());
    EXPECT_FALSE(parseNumber("1,5").has_value());
    EXPECT_EQ(parseNumberChars(std::string_view("1,5"), true), 1.5);
}

TEST(NumberParse, Integers) {
    EXPECT_EQ(parseInteger("42"), 42);
    EXPECT_EQ(parseInteger("  -17 "), -17);
    EXPECT_EQ(parseInteger("+5"), 5);
    EXPECT_EQ(parseInteger("2147483647"), 2147483647);
    EXPECT_EQ(parseInteger("-2147483648"), std::numeric_limits<int>::min());
    // One past either end of int fails instead of wrapping around.
    for (const char* text : {"", "-", "2147483648", "-2147483649", "99999999999999999999", "1.0", "1e3",
                             "$1F", "0x1F", "1 2", "12a"})
        EXPECT_FALSE(parseInteger(text).has_value()) << text;
}

TEST(NumberParse, ReadsBackEveryFormattedDouble) {
    // Shortest round-trip texts (std::to_chars) and 15-digit texts read back
    // to the same double, respectively within 15 digits.
    std::mt19937_64 rng(20240611);
    // Random bit patterns reach all magnitudes, and the fixed seed repeats the same values on each
    // run.
    for (int i = 0; i < 20000; ++i) {
        const quint64 bits = rng();
        double x;
        std::memcpy(&x, &bits, sizeof x);
        if (!std::isfinite(x)) continue;
        char buf[64];
        const auto res = std::to_chars(buf, buf + sizeof buf, x);
        // to_chars writes no closing zero, so the length comes from res.ptr.
        const auto v = parseNumberChars(std::string_view(buf, static_cast<size_t>(res.ptr - buf)));
        ASSERT_TRUE(v.has_value()) << buf;
        EXPECT_EQ(*v, x);
        const auto w = parseNumber(FloatToStr(x));
        ASSERT_TRUE(w.has_value());
        // Rounding to 15 digits moves a value by up to about 5e-15 of its size, so 1e-14 leaves
        // room.
        EXPECT_LE(std::fabs(*w - x), 1e-14 * std::fabs(x)) << FloatToStr(x).toStdString();
    }
}

TEST(NumberParse, IgnoresProcessLocale) {
    // A German or a Czech user runs with a decimal comma. scripts/setup.sh
    // generates both locales; a machine without them fails here rather than
    // passing without having proved anything.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // A later setlocale call may overwrite the string that old points to, so it is copied first.
    const std::string saved = old ? old : "C";
    for (const char* name : {"de_DE.UTF-8", "cs_CZ.UTF-8"}) {
        const char* set = std::setlocale(LC_NUMERIC, name);
        EXPECT_NE(set, nullptr) << name << " is not installed (run scripts/setup.sh)";
        if (!set) continue;
        // Shows that the comma locale is really in force; otherwise the checks below would prove
        // nothing.
        EXPECT_STREQ(std::localeconv()->decimal_point, ",") << name;
        EXPECT_EQ(parseNumber("0.5"), 0.5) << name;
        EXPECT_FALSE(parseNumber("0,5").has_value()) << name;
        EXPECT_EQ(FloatToStr(0.5), "0.5") << name;
        EXPECT_EQ(FormatNumber10(1234.5), "1.235E+03") << name;
        // The locale belongs to the whole process. The checks above are EXPECT, since a failing
        // ASSERT would return before this line and leave later tests with a decimal comma.
        std::setlocale(LC_NUMERIC, saved.c_str());
    }
}
