// Number texts. The independent source is Free Pascal 3.2.2 (SysUtils in
// Delphi mode): golden/number_formats.pas printed golden/number_formats.txt.
// Where Delphi is known to differ from FPC the Delphi behaviour is checked
// in its own table below.

#include "shared/core/NumberText.h"
#include "shared/core/NumberParse.h"
#include "shared/testing/TempRoot.h"

#include <QFile>
#include <QStringList>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <random>

using namespace tabulo;

namespace {

double fromBits(quint64 bits) {
    double x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

struct GoldenLine {
    QString bits;
    QStringList op;
    QString expected;
};

std::vector<GoldenLine> readGolden() {
    QFile f(tabulo::testing::TempRoot::sourceDir() + "/shared/core/tests/golden/number_formats.txt");
    std::vector<GoldenLine> lines;
    if (!f.open(QIODevice::ReadOnly)) return lines;
    for (const QByteArray& raw : f.readAll().split('\n')) {
        const QString line = QString::fromLatin1(raw);
        const qsizetype open = line.indexOf('['), close = line.lastIndexOf(']');
        if (open < 0 || close < open) continue;
        QStringList head = line.left(open).split(' ', Qt::SkipEmptyParts);
        GoldenLine g;
        g.bits = head.takeFirst();
        g.op = head;
        g.expected = line.mid(open + 1, close - open - 1);
        if (g.bits == "P") g.op.append(line.mid(close + 1).trimmed()); // parse line: result after "]"
        lines.push_back(g);
    }
    return lines;
}

// FPC prints doubles with three exponent digits; our Str(x:w) has Delphi's
// four. With one more column the mantissa digits are the same.
QString toThreeExponentDigits(QString s) {
    const qsizetype e = s.indexOf('E');
    if (e >= 0 && s.size() - e == 6 && s[e + 2] == '0') s.remove(e + 2, 1);
    return s;
}

} // namespace

TEST(NumberText, MatchesFreePascalGoldenTable) {
    const std::vector<GoldenLine> golden = readGolden();
    ASSERT_FALSE(golden.empty()) << "golden/number_formats.txt not found; is TABULO_TEST_SOURCE_DIR set?";
    int compared = 0;
    for (const GoldenLine& g : golden) {
        if (g.bits == "P") continue; // parser lines: NumberParseTest
        const double x = fromBits(g.bits.toULongLong(nullptr, 16));
        // Near the largest double FPC rounds up past it ("1.798E+308", which
        // no longer reads as a number); we cut towards zero there
        // (LargestDoublesReadBack).
        if (std::isfinite(x) && std::fabs(x) >= 1e308 &&
            !parseNumber(QString(g.expected).remove(',').remove(' ')).has_value())
            continue;
        const QString op = g.op.value(0);
        const int a = g.op.value(1).toInt(), b = g.op.value(2).toInt();
        QString actual;
        if (op == "G" || op == "FG") {
            // FPC keeps 0.0000ddd in fixed form; Delphi switches to the
            // E-form below 0.0001 (DelphiDifferences).
            if (g.expected.startsWith("0.0000") || g.expected.startsWith("-0.0000")) continue;
            actual = op == "G" ? FloatToStr(x) : FloatToStrF(x, FloatFormat::General, a, b);
        } else if (op == "FE") {
            actual = FloatToStrF(x, FloatFormat::Exponent, a, b);
        } else if (op == "FF" || op == "FN") {
            // More integer digits than the precision: Delphi's general form
            // (DelphiDifferences); FPC prints all digits.
            QString intPart = g.expected.section('.', 0, 0).remove(',').remove('-');
            if (intPart.size() > a || g.expected.contains('E')) continue;
            actual = FloatToStrF(x, op == "FF" ? FloatFormat::Fixed : FloatFormat::Number, a, b);
        } else if (op == "SWD") {
            if (g.expected.contains('E')) continue; // FPC's 255-character fallback
            actual = StrWD(x, a, b);
        } else if (op == "SW") {
            actual = toThreeExponentDigits(StrW(x, a + 1));
        } else {
            ADD_FAILURE() << "unknown golden line " << op.toStdString();
            continue;
        }
        ++compared;
        EXPECT_EQ(actual, g.expected)
            << g.bits.toStdString() << " (" << x << ") " << g.op.join(' ').toStdString();
    }
    EXPECT_GT(compared, 0);
}

TEST(NumberText, DelphiDifferences) {
    // Delphi's general form uses the E-form below 0.0001 (FPC below 0.00001).
    EXPECT_EQ(FloatToStr(1e-5), "1E-5");
    EXPECT_EQ(FloatToStr(-4.56e-5), "-4.56E-5");
    EXPECT_EQ(FloatToStr(0.00009), "9E-5");
    EXPECT_EQ(FloatToStr(0.0001), "0.0001");
    EXPECT_EQ(FloatToStr(0.000123456789), "0.000123456789");
    EXPECT_EQ(FloatToStr(0.0000999999999999999999), "0.0001"); // rounding decides
    // ffGeneral's digits are the least count of exponent digits.
    EXPECT_EQ(FloatToStrF(1e-5, FloatFormat::General, 15, 3), "1E-005");
    EXPECT_EQ(FloatToStrF(1.5e20, FloatFormat::General, 15, 2), "1.5E20");
    EXPECT_EQ(FloatToStrF(1.5e20, FloatFormat::General, 15, 9), "1.5E0020");
    // Fixed and Number fall back to the general form when the integer part
    // needs more digits than the precision.
    EXPECT_EQ(FloatToStrF(1.5e20, FloatFormat::Fixed, 15, 2), "1.5E20");
    EXPECT_EQ(FloatToStrF(123456.789, FloatFormat::Fixed, 4, 2), "1.235E5");
    EXPECT_EQ(FloatToStrF(1234.5, FloatFormat::Fixed, 4, 0), "1235");
    EXPECT_EQ(FloatToStrF(9999.5, FloatFormat::Fixed, 4, 0), "1E4");
    EXPECT_EQ(FloatToStrF(-1e300, FloatFormat::Number, 15, 2), "-1E300");
    EXPECT_EQ(FloatToStrF(1234567.891, FloatFormat::Number, 15, 2), "1,234,567.89");
}

TEST(NumberText, LargestDoublesReadBack) {
    // Rounding up the digits of the largest doubles would pass the largest
    // double: those texts are cut towards zero, so they read back.
    const double largest = std::numeric_limits<double>::max();
    const struct {
        double x;
        QString ten, general;
    } cases[] = {
        {largest, "1.797E+308", "1.79769313486231E308"},
        {-largest, "-1.79E+308", "-1.79769313486231E308"},
        {std::nextafter(largest, 0.0), "1.797E+308", "1.79769313486231E308"},
        {1.79651e308, "1.797E+308", "1.79651E308"}, // rounding up stays below the largest
        {9.9999e307, "1.000E+308", "9.9999E307"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatNumber10(c.x), c.ten) << c.x;
        EXPECT_EQ(FloatToStr(c.x), c.general) << c.x;
        for (const QString& text : {FormatNumber10(c.x), FloatToStr(c.x), ReportE(c.x), StrW(c.x, 12),
                                    FloatToStrF(c.x, FloatFormat::General, 2, 0)})
            EXPECT_TRUE(parseNumber(QString(text).remove(' ')).has_value()) << text.toStdString();
    }
}

TEST(NumberText, DocumentedExamples) {
    EXPECT_EQ(FloatToStr(1.5e20), "1.5E20");
    EXPECT_EQ(FloatToStr(0.1), "0.1");
    EXPECT_EQ(FloatToStr(123456789012345.0), "123456789012345");
    EXPECT_EQ(FloatToStr(1234567890123456.0), "1.23456789012346E15");
    EXPECT_EQ(numberTo15Digits(2.0 / 3.0), "0.666666666666667");
    EXPECT_EQ(StrW(1234.5, 25), " 1.2345000000000000E+0003");
    EXPECT_EQ(StrW(-1e-300, 12), "-1.000E-0300");
    EXPECT_EQ(StrW(1.5, 1), " 1.5E+0000");
    EXPECT_EQ(StrWD(2.5, 6, 0), "     3");
    EXPECT_EQ(StrWD(-0.004, 6, 2), " -0.00");
    EXPECT_EQ(StrWD(123456.5, 3, 1), "123456.5"); // never cut
    EXPECT_EQ(StrWD(1.5, 8, -1), StrW(1.5, 8));
}

TEST(NumberText, NonFiniteValuesInEveryForm) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double x;
        const char* text;
    };
    for (const Case c : {Case{inf, "INF"}, Case{-inf, "-INF"}, Case{nan, "NAN"}, Case{-nan, "NAN"}}) {
        const QString t = c.text;
        EXPECT_EQ(FloatToStr(c.x), t);
        for (FloatFormat f :
             {FloatFormat::General, FloatFormat::Exponent, FloatFormat::Fixed, FloatFormat::Number})
            EXPECT_EQ(FloatToStrF(c.x, f, 15, 2), t);
        EXPECT_EQ(StrWD(c.x, 8, 2), t.rightJustified(8));
        EXPECT_EQ(StrW(c.x, 12), t.rightJustified(12));
        EXPECT_EQ(StrW(c.x, 2), t);
        EXPECT_EQ(ReportE(c.x), t);
        EXPECT_EQ(FormatNumber10(c.x), t);
        EXPECT_EQ(numberTo15Digits(c.x), t);
    }
}

TEST(NumberText, ReportE) {
    struct Case {
        double x;
        const char* text;
    };
    for (const Case c : {Case{1234.5, "1.235E+03"}, Case{-4.56e-5, "-4.560E-05"}, Case{0.0, "0.000E+00"},
                         Case{-0.0, "0.000E+00"}, Case{1e100, "1.000E+100"}, Case{9.9996, "1.000E+01"},
                         Case{-1.234e-100, "-1.234E-100"}})
        EXPECT_EQ(ReportE(c.x), c.text) << c.x;
}

// ReportE takes a short path for the usual magnitudes; it must print what
// the general exponent form (checked against Free Pascal above) prints, also
// at the halves that the 17-digit rounding decides and across decades, and
// ReportEValue must be what that text reads back as.
TEST(NumberText, ReportEAgreesWithTheGeneralExponentForm) {
    std::mt19937_64 rng(17);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> exponent(-25, 25);
    std::vector<double> values;
    for (int i = 0; i < 200000; ++i)
        values.push_back((i % 2 ? -1 : 1) * mantissa(rng) * std::pow(10.0, exponent(rng)));
    for (int d = 1000; d < 10000; ++d)
        for (int e : {-20, -3, 0, 2, 21}) {
            const double half = (d + 0.5) * std::pow(10.0, e - 3);
            values.insert(values.end(),
                          {half, std::nextafter(half, 0.0), std::nextafter(half, 1e300),
                           (d + 0.4999999999999) * std::pow(10.0, e - 3), d * std::pow(10.0, e - 3)});
        }
    values.insert(values.end(), {2.675, 1.0005, 9999.5, 0.00099995, 1e-19, 9.99999e21, 1e22, 5e-324});
    for (double v : values) {
        const QString text = FloatToStrF(v, FloatFormat::Exponent, 4, 2);
        ASSERT_EQ(ReportE(v), text) << v;
        const double readBack = ReportEValue(v);
        ASSERT_EQ(readBack, parseNumber(text).value_or(readBack)) << v; // NaN where the text is no number
    }
}

TEST(NumberText, FormatNumber10) {
    struct Case {
        double x;
        const char* text;
    };
    const Case cases[] = {
        {1000, "1.000E+03"},
        {999.99, "999.99"},
        {0.0012345, "0.0012345"},
        {0.001, "0.001"}, // the double nearest 0.001 lies above it
        {-0.001, "-0.001"},
        {std::nextafter(0.001, 0.0), "1.000E-03"},
        {-0.0005, "-5.000E-04"},
        {0.0, "0.000E+00"},
        {-0.0, "0.000E+00"},
        {-0.0012345, "-0.0012345"},
        {123.456789, "123.46"},
        {999.999999, "1000"},
        {-999.99, "-999.99"},
        {1.234e-100, "1.234E-100"},
        // 11 characters: a mantissa digit goes, never an exponent digit.
        {-1.234e-100, "-1.23E-100"},
        {-1.236e100, "-1.24E+100"},
        {-4.9406564584124654e-324, "-4.94E-324"},
        {1.7976931348623157e308, "1.797E+308"}, // 1.798E+308 would pass the largest double
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatNumber10(c.x), c.text) << c.x;
        char buf[16];
        EXPECT_EQ(QString::fromLatin1(buf, FormatNumber10(c.x, buf)), c.text);
    }
}

TEST(NumberText, FormatNumber10KeepsMagnitudeEverywhere) {
    // Every value gives at most 10 characters that read back within the
    // rounding of 3 significant digits: no cut changes a magnitude.
    for (int e = -323; e <= 307; ++e)
        for (double m : {1.0, 1.23456789, 5.55555, 9.99949, 9.99951}) {
            for (double x : {m * std::pow(10.0, e), -m * std::pow(10.0, e)}) {
                if (x == 0.0 || !std::isfinite(x)) continue;
                const QString t = FormatNumber10(x);
                ASSERT_LE(t.size(), 10) << t.toStdString();
                const auto back = parseNumber(t);
                ASSERT_TRUE(back.has_value()) << t.toStdString();
                const double tol = std::fabs(x) < 1e-305 ? 0.01 : 0.005;
                EXPECT_LE(std::fabs(*back - x), tol * std::fabs(x)) << x << " -> " << t.toStdString();
            }
        }
}

TEST(NumberText, PadLeft10AndFit) {
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"1.5", "       1.5"},
        {"", "          "},
        {"1.000E+03", " 1.000E+03"},
        {"abcdefghijkl", "abcdefghij"}, // text is cut
        {"-1.234E-100", "-1.23E-100"},  // numbers are re-formatted
        {"-1.2345E+100", "-1.23E+100"},
        {"123456.789012", "123456.789"},
        {"0.000123456789", "1.23457E-4"}, // closer than 0.00012346
        {"12345678901234", "1.23457E13"},
        {"-0.999999999999", "-1.0000000"}, // fixed as close as the E-form: fixed wins
        {" 1.2345678901234567E+0003", "1234.56789"},
        {"-1.2345678E+03", "-1234.5678"},
        {"1.00000000001E+05", "1.0000E+05"}, // a tie keeps the text's own form
        {"1.23456789012e5", "123456.789"},
        {"    2.5     ", "       2.5"},
        {"9.99999999999E-5", "1.00000E-4"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PadLeft10(c.in), c.out) << c.in;
    EXPECT_EQ(fitNumberText("123.456", 20), "123.456");
    EXPECT_EQ(fitNumberText("3.14159265358979", 6), "3.1416");
    EXPECT_EQ(fitNumberText(" 1.2345678901234567E+0003", 10), "1234.56789");
    EXPECT_EQ(fitNumberText("-1.5E-300", 3), "-1.");          // no form fits: cut
    EXPECT_EQ(fitNumberText("0.0000012345", 9), "1.2345E-6"); // not "0.0000012"
    EXPECT_EQ(fitNumberText("0.0000012345", 4), "1E-6");
    EXPECT_EQ(fitNumberText("not a number", 5), "not a");
}

TEST(NumberText, LongTexts) {
    // Past the formatter's stack buffer.
    EXPECT_EQ(StrWD(-1e-300, 0, 200), "-0." + QString(200, '0'));
    EXPECT_EQ(StrWD(1e22, 120, 0), QString(97, ' ') + "10000000000000000000000");
    QString longZero = "-0." + QString(150, '0') + "1";
    EXPECT_EQ(fitNumberText(longZero, 120), "-1E-151");
}
