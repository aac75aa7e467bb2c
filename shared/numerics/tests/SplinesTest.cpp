#include "shared/numerics/Splines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace tabulo;

namespace {

// 1-based vectors with an unused element 0.
std::vector<double> oneBased(std::initializer_list<double> values) {
    std::vector<double> v{0.0};
    v.insert(v.end(), values);
    return v;
}

struct Curve {
    std::vector<double> x, y, m;
    int n() const { return static_cast<int>(x.size()) - 1; }
    double at(double v) const {
        std::uint8_t err = 0;
        const double r = SplineValue(n(), x, y, m, v, err);
        EXPECT_EQ(err, 0);
        return r;
    }
    // One-sided difference quotients of the curve at v.
    double slopeLeft(double v, double h = 1e-6) const { return (at(v) - at(v - h)) / h; }
    double slopeRight(double v, double h = 1e-6) const { return (at(v + h) - at(v)) / h; }
};

Curve setUp(std::vector<double> x, std::vector<double> y, std::uint8_t ks, double vs, std::uint8_t ke,
            double ve) {
    Curve c{std::move(x), std::move(y), {}};
    c.m.assign(c.x.size(), -99.0);
    std::uint8_t err = 9;
    SplineSetup(c.n(), c.x, c.y, ks, vs, ke, ve, c.m, err);
    EXPECT_EQ(err, 0);
    return c;
}

} // namespace

// Reference values: an independent construction in Python 3 with sympy 1.14,
// exact rational arithmetic: the segment formula with unknown M, solved from
// first-derivative continuity at the inner knots and the end conditions (not
// from the tridiagonal system used here). Tolerance 1e-12 relative.
TEST(Splines, MatchesIndependentConstructionFromContinuityConditions) {
    const auto x = oneBased({0, 1, 2.5, 3, 4.5});
    const auto y = oneBased({1, 3, 2, 2.5, 0});
    {
        const Curve c = setUp(x, y, kSplineEndSlope, 0.0, kSplineEndSlope, 0.0);
        const double m[] = {45.589498334497143, -15.073980013965718, 11.018001725526724, -24.203934758782033,
                            23.298110771160507};
        for (int i = 1; i <= 5; ++i)
            EXPECT_NEAR(c.m[i], m[i - 1], 1e-12 * std::fabs(m[i - 1])) << i;
        const struct {
            double x, value;
        } samples[] = {{-0.5, -0.42958500473534373}, {0.5, 1.9450300030253585},  {1.75, 2.5857529251831005},
                       {2.75, 2.2677966288862457},   {4.0, 0.76667760459516566}, {5.0, -1.6428975715003688}};
        for (const auto& s : samples)
            EXPECT_NEAR(c.at(s.x), s.value, 1e-12) << s.x;
    }
    {
        const Curve c = setUp(x, y, kSplineEndM, 0.5, kSplineEndSlope, 1.0);
        EXPECT_EQ(c.m[1], 0.5);
        EXPECT_NEAR(c.m[5], 35.949493973146917, 1e-11);
        EXPECT_NEAR(c.at(0.5), 2.0247794777606256, 1e-12);
        EXPECT_NEAR(c.at(4.0), 0.68380507158762028, 1e-12);
    }
}

TEST(Splines, InterpolatesWithContinuousSlopeAndGivenEndSlopes) {
    const Curve c = setUp(oneBased({-3, -1, 0, 0.4, 2, 7}), oneBased({2, -1, 4, 4.2, 0, 1}), kSplineEndSlope,
                          1.5, kSplineEndSlope, -0.75);
    for (int i = 1; i <= c.n(); ++i)
        EXPECT_NEAR(c.at(c.x[i]), c.y[i], 1e-12) << "knot " << i;
    for (int i = 2; i < c.n(); ++i)
        EXPECT_NEAR(c.slopeLeft(c.x[i]), c.slopeRight(c.x[i]), 1e-4) << "inner knot " << i;
    EXPECT_NEAR(c.slopeRight(c.x[1]), 1.5, 1e-4);
    EXPECT_NEAR(c.slopeLeft(c.x[c.n()]), -0.75, 1e-4);
}

TEST(Splines, TwoPointsGiveAnSShapedArcLeavingBothEndsHorizontally) {
    // Values checked against the sympy construction named above.
    const Curve c = setUp(oneBased({0, 2}), oneBased({0, 1}), kSplineEndSlope, 0.0, kSplineEndSlope, 0.0);
    EXPECT_NEAR(c.m[1], 6.0454545454545455, 1e-12);
    EXPECT_NEAR(c.at(0.5), 0.21533613445378151, 1e-12);
    EXPECT_NEAR(c.at(1.0), 0.5, 1e-12);
    EXPECT_NEAR(c.at(1.5), 0.78466386554621849, 1e-12);
    EXPECT_NEAR(c.slopeRight(0.0), 0.0, 1e-5);
    EXPECT_NEAR(c.slopeLeft(2.0), 0.0, 1e-5);
}

TEST(Splines, EqualOrdinatesGiveTheConstant) {
    const Curve c =
        setUp(oneBased({1, 2, 4, 5}), oneBased({3, 3, 3, 3}), kSplineEndSlope, 0.0, kSplineEndSlope, 0.0);
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(c.m[i], 0.0);
    for (double v : {0.0, 1.5, 3.3, 6.0})
        EXPECT_EQ(c.at(v), 3.0);
}

TEST(Splines, InnerKnotBelongsToTheSegmentOnItsRight) {
    const Curve c =
        setUp(oneBased({0, 1, 3}), oneBased({0, 2, 1}), kSplineEndSlope, 0.0, kSplineEndSlope, 0.0);
    EXPECT_EQ(c.at(1.0), 2.0); // t = 0 of the right segment: exactly Y[2]
    EXPECT_EQ(c.at(3.0), 1.0); // X[n] uses the last segment at t = 1
}

TEST(Splines, ErrorCodes) {
    auto x = oneBased({1, 2, 3});
    auto y = oneBased({1, 4, 9});
    std::vector<double> m(4, 7.0);
    std::uint8_t err = 0;

    SplineSetup(1, x, y, 5, 0, 1, 0, m, err); // the count is tested before the kinds
    EXPECT_EQ(err, 1);
    SplineSetup(3, x, y, 3, 0, 1, 0, m, err);
    EXPECT_EQ(err, 2);
    SplineSetup(3, x, y, 1, 0, 0, 0, m, err);
    EXPECT_EQ(err, 2);
    SplineSetup(4, x, y, 1, 0, 1, 0, m, err); // vectors too short for n = 4
    EXPECT_EQ(err, 1);
    EXPECT_EQ(m, std::vector<double>(4, 7.0)) << "a failed set-up leaves M as it was";

    auto dup = oneBased({1, 2, 2});
    SplineSetup(3, dup, y, 1, 0, 1, 0, m, err);
    EXPECT_EQ(err, 3);
    EXPECT_EQ(SplineValue(3, dup, y, m, 1.5, err), 0.0);
    EXPECT_EQ(err, 3);
    auto nan = oneBased({1, NAN, 3});
    SplineSetup(3, nan, y, 1, 0, 1, 0, m, err);
    EXPECT_EQ(err, 3);
    EXPECT_EQ(m, std::vector<double>(4, 7.0));

    EXPECT_EQ(SplineValue(1, x, y, m, 1.0, err), 0.0);
    EXPECT_EQ(err, 1);
}

TEST(Splines, LargeSetsAreSetUpButNotEvaluated) {
    const int n = kSplineMaxPoints + 1;
    std::vector<double> x(n + 1), y(n + 1), m(n + 1);
    for (int i = 1; i <= n; ++i) {
        x[i] = i;
        y[i] = std::sin(i * 0.01);
    }
    std::uint8_t err = 9;
    SplineSetup(n, x, y, 1, 0, 1, 0, m, err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(SplineValue(n, x, y, m, 5.5, err), 0.0);
    EXPECT_EQ(err, 1);
    std::vector<double> mSmaller(n);
    SplineSetup(n - 1, x, y, 1, 0, 1, 0, mSmaller, err);
    EXPECT_NEAR(SplineValue(n - 1, x, y, mSmaller, 5.5, err), std::sin(0.055), 1e-6);
    EXPECT_EQ(err, 0);
}

TEST(Splines, PreparedEvaluatorGivesSplineValuesResultsInAnyOrder) {
    const Curve c = setUp(oneBased({-2, -0.5, 1, 1.5, 4, 7}), oneBased({3, 1, 4, 1, 5, 9}), 1, 0.0, 1, 0.0);
    SplineEvaluator e(c.n(), c.x, c.y, c.m);
    ASSERT_EQ(e.error(), 0);
    // Ascending, then back, outside on both sides, knots and a NaN.
    const double xs[] = {-3, -2, -1, -0.5, 0, 1, 1.2, 1.5, 3, 4, 6.9, 7, 8, 0.3, -2.5, 5, NAN, 1.5, 7};
    for (double x : xs) {
        SCOPED_TRACE(x);
        std::uint8_t a = 9, b = 9;
        const double expected = SplineValue(c.n(), c.x, c.y, c.m, x, a);
        const double got = e.value(x, b);
        EXPECT_EQ(a, b);
        if (std::isnan(expected))
            EXPECT_TRUE(std::isnan(got));
        else
            EXPECT_EQ(got, expected);
    }
    // Its errors are SplineValue's.
    const std::vector<double> dup = oneBased({1, 1, 2});
    SplineEvaluator bad(3, dup, dup, dup);
    std::uint8_t err = 0;
    EXPECT_EQ(bad.value(1.5, err), 0.0);
    EXPECT_EQ(err, 3);
}

TEST(Splines, MergeOfCloseAbscissaeWithBothEndRules) {
    // Expected values worked out by hand: the tolerance is 1 % of the x range,
    // each group is measured from its first point.
    const struct {
        std::vector<double> x, y;
        SplineMergeEnd end;
        std::vector<double> mx, my;
    } cases[] = {
        {{1, 1.005, 2, 3}, {2, 4, 6, 8}, SplineMergeEnd::GroupMean, {1.0025, 2, 3}, {3, 6, 8}},
        {{1, 1.005, 2, 3}, {2, 4, 6, 8}, SplineMergeEnd::LastPoint, {1.0025, 2, 3}, {3, 6, 8}},
        // The last group: its mean, or the last point itself.
        {{0, 0.005, 1, 1.004}, {1, 3, 5, 7}, SplineMergeEnd::GroupMean, {0.0025, 1.002}, {2, 6}},
        {{0, 0.005, 1, 1.004}, {1, 3, 5, 7}, SplineMergeEnd::LastPoint, {0.0025, 1.004}, {2, 7}},
        // Groups do not chain: 0, 0.009 and 0.018 are not one group.
        {{0, 0.009, 0.018, 1}, {0, 1, 2, 3}, SplineMergeEnd::GroupMean, {0.0045, 0.018, 1}, {0.5, 2, 3}},
        // Everything in one group: one point either way.
        {{5, 5, 5}, {1, 2, 3}, SplineMergeEnd::GroupMean, {5}, {2}},
        {{5, 5, 5}, {1, 2, 3}, SplineMergeEnd::LastPoint, {5}, {3}},
        {{}, {}, SplineMergeEnd::LastPoint, {}, {}},
    };
    for (const auto& c : cases) {
        std::vector<double> x = c.x, y = c.y;
        mergeCloseAbscissae(x, y, c.end);
        ASSERT_EQ(x.size(), c.mx.size());
        for (std::size_t i = 0; i < x.size(); ++i) {
            EXPECT_DOUBLE_EQ(x[i], c.mx[i]);
            EXPECT_DOUBLE_EQ(y[i], c.my[i]);
        }
    }
}
