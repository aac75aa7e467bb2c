#include "shared/numerics/RoundHalfEven.h"

#include <gtest/gtest.h>

#include <limits>

namespace tabulo {
namespace {

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
    struct Case {
        double x;
        int expected;
    } cases[] = {{0.5, 0},   {1.5, 2},    {2.5, 2},    {-0.5, 0}, {-1.5, -2},
                 {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {-7.0, -7}};
    for (const auto& c : cases)
        EXPECT_EQ(roundHalfEven(c.x), c.expected) << c.x;
}

TEST(RoundHalfEven, NonFiniteAndHugeValuesHaveDefinedResults) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(roundHalfEven(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(roundHalfEven(inf), std::numeric_limits<int>::max());
    EXPECT_EQ(roundHalfEven(-inf), std::numeric_limits<int>::min());
    EXPECT_EQ(roundHalfEven(1e300), std::numeric_limits<int>::max());
    EXPECT_EQ(roundHalfEven64(1e300), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(roundHalfEven64(-1e300), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(truncToInt(-2.9), -2);
    EXPECT_EQ(truncToInt(std::numeric_limits<double>::quiet_NaN()), 0);
}

} // namespace
} // namespace tabulo
