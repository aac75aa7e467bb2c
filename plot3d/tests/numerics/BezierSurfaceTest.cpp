// The Bernstein basis of the viewer's Bezier surface, numbered
// k = i (d + 1) + j + 1 (i the power of u, j that of v); values by hand.

#include "plot3d/core/numerics/BezierSurface.h"

#include <gtest/gtest.h>

using namespace tabulo::plot3d;

TEST(BezierSurface, BasisColumnsOfDegreesOneAndTwo) {
    const double u = 0.3, v = 0.8;
    const std::vector<double> one = bezierBasis(1, u, v);
    ASSERT_EQ(one.size(), 4u);
    EXPECT_DOUBLE_EQ(one[0], (1 - u) * (1 - v));
    EXPECT_DOUBLE_EQ(one[1], (1 - u) * v);
    EXPECT_DOUBLE_EQ(one[2], u * (1 - v));
    EXPECT_DOUBLE_EQ(one[3], u * v);
    const std::vector<double> two = bezierBasis(2, u, v);
    ASSERT_EQ(two.size(), 9u);
    EXPECT_DOUBLE_EQ(two[1], (1 - u) * (1 - u) * 2 * v * (1 - v)); // column 2
    EXPECT_DOUBLE_EQ(two[3], 2 * u * (1 - u) * (1 - v) * (1 - v)); // column 4
    // One degree's functions sum to 1.
    double sum = 0;
    for (double b : bezierBasis(5, u, v))
        sum += b;
    EXPECT_NEAR(sum, 1, 1e-15);
}

TEST(BezierSurface, TheSurfaceHas41By41PointsOverTheRanges) {
    AxisRange x, y;
    x.take(10);
    x.take(20);
    y.take(-1);
    y.take(1);
    // z = 2 + 3 * (column 2 of degree 1) = 2 + 3 (1 - u) v.
    const XyzTable t = bezierSurfaceGrid(1, 2, {0, 3, 0, 0}, x, y);
    ASSERT_EQ(t.nx(), 41);
    ASSERT_EQ(t.ny(), 41);
    EXPECT_EQ(t.x(1), 10);
    EXPECT_NEAR(t.x(41), 20, 1e-12);
    EXPECT_EQ(t.y(1), -1);
    EXPECT_NEAR(t.y(21), 0, 1e-12);
    EXPECT_NEAR(t.z(1, 41), 5, 1e-12);
    EXPECT_NEAR(t.z(21, 21), 2 + 3 * 0.5 * 0.5, 1e-12);
}
