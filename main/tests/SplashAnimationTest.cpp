// The splash animation's state: the about panel's tick limit, the frame-time
// factor k and the bounds of the motion.
#include "main/core/SplashAnimation.h"
#include "shared/numerics/GlGeometry.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace tabulo;

TEST(SplashAnimation, A3000MHzProcessorKeepsTheAboutPanelFor500Ticks) {
    SplashAnimation a;
    for (int i = 1; i <= 500; ++i)
        ASSERT_FALSE(a.tick(3000.0)) << i;
    EXPECT_TRUE(a.tick(3000.0));
    // A pause restarts the count.
    a.pause();
    EXPECT_FALSE(a.tick(3000.0));
}

TEST(SplashAnimation, SixFramesATenthSettleKAtEightSixths) {
    SplashAnimation a;
    const std::int64_t frequency = 60; // six counts a tenth, a frame at each
    for (std::int64_t counter = 0; counter < 180; ++counter)
        a.measureFrame(counter, frequency);
    EXPECT_FLOAT_EQ(a.k, 8.0f / 6.0f);
    // The ring averages the last second: after a change to 3 frames a tenth k
    // moves halfway in half a second.
    for (std::int64_t counter = 180; counter < 216; counter += 2)
        a.measureFrame(counter, frequency);
    EXPECT_NEAR(a.k, (5 * 8.0f / 6.0f + 5 * 8.0f / 3.0f) / 10.0f, 1e-5);
}

TEST(SplashAnimation, NoClockGivesNoMotion) {
    SplashAnimation a;
    a.measureFrame(12345, 0);
    a.tick(3000.0);
    EXPECT_EQ(a.x, -0.225);
    EXPECT_EQ(a.r, 1.0f);
}

TEST(SplashAnimation, MotionStaysInItsBands) {
    SplashAnimation a;
    a.k = 8.0f; // a very slow machine: big steps
    float minR = 10.0f, maxR = 0.0f;
    for (int i = 0; i < 20000; ++i) {
        a.tick(3000.0);
        ASSERT_LE(std::fabs(a.x), 0.9 + 8.0 * 0.001 + 1e-9);
        ASSERT_LE(std::fabs(a.y), 0.5 + 8.0 * 0.001 + 1e-9);
        ASSERT_LE(a.rx, 360.0f);
        ASSERT_LE(a.ry, 360.0f);
        ASSERT_LE(a.rz, 360.0f);
        minR = std::min(minR, a.r);
        maxR = std::max(maxR, a.r);
    }
    EXPECT_GE(minR, 0.2f - 0.01f);
    EXPECT_LE(maxR, 1.0f + 0.01f);
    EXPECT_LT(minR, 0.25f); // it really pulses down and up
    EXPECT_GT(maxR, 0.95f);
}

TEST(SphereMesh, VerticesLieOnTheSphereWithUnitNormals) {
    const SphereMesh m = buildSphere(2.0, 30, 20);
    ASSERT_EQ(m.strips.size(), 20u);
    for (const auto& strip : m.strips) {
        ASSERT_EQ(strip.size(), 62u);
        for (const SphereVertex& v : strip) {
            EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z), 2.0, 1e-5);
            EXPECT_NEAR(v.nx * v.nx + v.ny * v.ny + v.nz * v.nz, 1.0, 1e-5);
            EXPECT_GE(v.s, 0.0f);
            EXPECT_LE(v.s, 1.0f);
            EXPECT_GE(v.t, 0.0f);
            EXPECT_LE(v.t, 1.0f);
        }
    }
    EXPECT_NEAR(m.strips.front()[1].z, -2.0, 1e-5); // t = 0 at the -z pole
    EXPECT_NEAR(m.strips.back()[0].z, 2.0, 1e-5);
}
