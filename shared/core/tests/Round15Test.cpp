// The 15-digit round trip on doubles against what it stands for: the text of
// FloatToStr read back by parseNumber (both checked against Free Pascal in
// NumberTextTest and NumberParseTest).

#include "shared/numerics/Round15.h"
#include "shared/core/NumberParse.h"
#include "shared/core/NumberText.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <random>

using namespace tabulo;

namespace {

// The text round trip; a text that does not read back counts as NaN.
double throughText(double x) {
    const auto v = parseNumber(FloatToStr(x));
    return v ? *v : std::numeric_limits<double>::quiet_NaN();
}

// Equal bit for bit, or both not finite.
::testing::AssertionResult sameAsText(double x) {
    const double fast = round15(x);
    const double text = throughText(x);
    if (!std::isfinite(text) && !std::isfinite(fast)) return ::testing::AssertionSuccess();
    if (std::bit_cast<std::uint64_t>(fast) == std::bit_cast<std::uint64_t>(text))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "x=" << FloatToStrF(x, FloatFormat::Exponent, 17, 0).toStdString()
           << " round15=" << FloatToStrF(fast, FloatFormat::Exponent, 17, 0).toStdString()
           << " text=" << FloatToStr(x).toStdString();
}

TEST(Round15, EqualsFormattingAndParsingOnAMillionRandomValues) {
    std::mt19937_64 rng(20240305);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> usualExponent(-40, 18);
    int failures = 0;
    for (int i = 0; i < 1000000 && failures < 10; ++i) {
        double x = 0.0;
        switch (i % 4) {
        case 0: // any bit pattern: every exponent, subnormals, NaNs, infinities
            x = std::bit_cast<double>(rng());
            break;
        case 1: // the magnitudes of data and of intermediate values, down to 1e-40
            x = mantissa(rng) * std::pow(10.0, usualExponent(rng)) * (rng() & 1 ? -1 : 1);
            break;
        case 2: { // 17 digits ending in 50 or 49: the cut to 15 decides at the 16th digit
            const std::uint64_t d15 = 100000000000000ull + rng() % 900000000000000ull;
            const std::uint64_t tail = (rng() & 1) ? 50 : 49;
            x = static_cast<double>(d15 * 100 + tail) * std::pow(10.0, usualExponent(rng) - 16);
            break;
        }
        default: // neighbours of values with few digits (0.1 + 0.2 and the like)
            x = std::nextafter(static_cast<double>(rng() % 100000) / 1000.0, (rng() & 1) ? 1e300 : -1e300);
            break;
        }
        const auto ok = sameAsText(x);
        EXPECT_TRUE(ok);
        if (!ok) ++failures;
    }
}

TEST(Round15, EdgesOfTheRange) {
    const double inf = std::numeric_limits<double>::infinity();
    const double cases[] = {0.0,
                            -0.0,
                            1.0,
                            0.1,
                            0.1 + 0.2,
                            1e16,
                            1e17,
                            99999999999999995.0,
                            1e-8,
                            9.99999999999999e-9,
                            1e-9,
                            std::numeric_limits<double>::max(),
                            -std::numeric_limits<double>::max(),
                            std::numeric_limits<double>::min(),
                            std::numeric_limits<double>::denorm_min(),
                            -std::numeric_limits<double>::denorm_min(),
                            1.7976931348623e308,
                            inf,
                            -inf,
                            std::numeric_limits<double>::quiet_NaN()};
    for (double x : cases)
        EXPECT_TRUE(sameAsText(x));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(round15(-0.0)), std::bit_cast<std::uint64_t>(0.0));
    EXPECT_EQ(round15(std::numeric_limits<double>::max()), 1.79769313486231e308);
    EXPECT_EQ(round15(-std::numeric_limits<double>::max()), -1.79769313486231e308);
    EXPECT_EQ(round15(0.1 + 0.2), 0.3);
}

} // namespace
