// The number forms of the regression reports and plot file that the shared
// number texts do not cover by their own golden table: the 15-character
// exponent form (6 decimals, 4 exponent digits), the 12-character one of the
// chi-square test (3 decimals) and the band coordinates (9 significant
// digits in 20 characters).
#include "regression/core/ReportForms.h"
#include "shared/core/NumberText.h"

#include <gtest/gtest.h>

using namespace tabulo;
using namespace tabulo::regression;

namespace {

// Printed by Free Pascal 3.2.2 (fpc -Mdelphi): Str(x:14), Str(x:11) and
// FloatToStrF(x, ffExponent, 9, 2). Free Pascal writes three exponent digits
// where Delphi writes four, in a field one character narrower: the rows
// below carry the fourth digit.
TEST(ReportForms, MatchFreePascalGoldenRows) {
    const struct {
        double x;
        const char* str15;
        const char* str12;
        const char* band;
    } rows[] = {
        {4.4, " 4.400000E+0000", " 4.400E+0000", "4.40000000E+00"},
        {-0.0225, "-2.250000E-0002", "-2.250E-0002", "-2.25000000E-02"},
        {1234.5678, " 1.234568E+0003", " 1.235E+0003", "1.23456780E+03"},
        {0, " 0.000000E+0000", " 0.000E+0000", "0.00000000E+00"},
        {1e-300, " 1.000000E-0300", " 1.000E-0300", "1.00000000E-300"},
        {-9.9999995, "-1.000000E+0001", "-1.000E+0001", "-9.99999950E+00"},
        {2.30600413520417, " 2.306004E+0000", " 2.306E+0000", "2.30600414E+00"},
        {0.1666666666666666574, " 1.666667E-0001", " 1.667E-0001", "1.66666667E-01"},
        {123456789.123, " 1.234568E+0008", " 1.235E+0008", "1.23456789E+08"},
        {-7.5e22, "-7.500000E+0022", "-7.500E+0022", "-7.50000000E+22"},
        {0.00005, " 5.000000E-0005", " 5.000E-0005", "5.00000000E-05"},
        {99999.99995, " 1.000000E+0005", " 1.000E+0005", "1.00000000E+05"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(StrW(r.x, 15), QString::fromLatin1(r.str15)) << r.x;
        EXPECT_EQ(StrW(r.x, 12), QString::fromLatin1(r.str12)) << r.x;
        EXPECT_EQ(bandNumber(r.x), QString::fromLatin1(r.band).rightJustified(20)) << r.x;
        // The buffer forms give the same texts.
        char buf[32];
        EXPECT_EQ(QString::fromLatin1(buf, ReportE(r.x, buf)), ReportE(r.x)) << r.x;
        EXPECT_EQ(QString::fromLatin1(buf, FloatToStr(r.x, buf)), FloatToStr(r.x)) << r.x;
    }
}

TEST(ReportForms, SignedFieldsAndCoefficientLines) {
    EXPECT_EQ(signedE(0, true), " 0.000E+00");
    EXPECT_EQ(signedE(0, false), "0.000E+00");
    EXPECT_EQ(signedE(-2.5, true), "-2.500E+00");
    // The best-subset report counts -1e-60 as not negative, the regression window does not.
    const std::vector<CoefficientRow> rows{{3, QStringLiteral("x"), -1e-60, 2e-3}};
    const QString head = QStringLiteral("    3  x") + QString(19, ' ') + QLatin1Char(' ');
    const QString tail = QStringLiteral("   2.000E-03    0.000   0.000");
    EXPECT_EQ(coefficientLines(1, 0.5, rows, 10, true).at(1), head + QStringLiteral(" -1.000E-60") + tail);
    EXPECT_EQ(coefficientLines(1, 0.5, rows, 10, false).at(1), head + QStringLiteral("-1.000E-60") + tail);
    EXPECT_EQ(coefficientLines(-1, 0.5, rows, 10, false).at(0),
              QStringLiteral("    0  Intercept            -1.000E+00   5.000E-01"));
    EXPECT_EQ(tQuantileLine(7, 2.3646), QString(47, ' ') + QStringLiteral("t(7) = 2.365"));
    EXPECT_EQ(tQuantileLine(12345, 1.96), QString(43, ' ') + QStringLiteral("t(12345) = 1.960"));
}

} // namespace
