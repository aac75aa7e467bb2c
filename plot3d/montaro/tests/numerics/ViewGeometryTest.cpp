// The viewer's geometry without OpenGL: which cells become triangles, where
// their corners and normals lie, the view changes, and the offscreen
// picture's arithmetic (worked by hand from the rules in the headers).

#include "plot3d/montaro/core/numerics/ViewGeometry.h"
#include "plot3d/montaro/core/numerics/OffscreenLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

using namespace tabulo::montaro;
using tabulo::plot3d::kMissing;
using tabulo::plot3d::XyzTable;

namespace {

// A 4 x 4 display table: x = y = -0.5, -1/6, 1/6, 0.5; z = x * y.
XyzTable grid4() {
    XyzTable t(4, 4);
    for (int i = 1; i <= 4; ++i) {
        t.x(i) = -0.5 + (i - 1) / 3.0;
        t.y(i) = -0.5 + (i - 1) / 3.0;
    }
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 4; ++c)
            t.z(c, r) = t.x(c) * t.y(r);
    return t;
}

std::array<float, 3> vertex(const std::vector<float>& v, int k) {
    return {v[std::size_t(3 * k)], v[std::size_t(3 * k + 1)], v[std::size_t(3 * k + 2)]};
}

} // namespace

TEST(SurfaceMesh, EveryCompleteCellGivesTwoTrianglesWithGlXCarryingY) {
    const XyzTable t = grid4();
    const MeshArrays m = surfaceMesh(t, 2.0, false, false);
    EXPECT_EQ(m.triangleCount(), 9 * 2);
    // First cell (1, 1): P(1, 1), P(1, 2), P(2, 1), ... scaled by 2.
    const auto p0 = vertex(m.positions, 0), p1 = vertex(m.positions, 1), p2 = vertex(m.positions, 2);
    EXPECT_FLOAT_EQ(p0[0], 2 * float(t.y(1)));
    EXPECT_FLOAT_EQ(p0[1], 2 * float(t.x(1)));
    EXPECT_FLOAT_EQ(p0[2], 2 * float(t.z(1, 1)));
    EXPECT_FLOAT_EQ(p1[0], 2 * float(t.y(2))); // one row on: GL x moves
    EXPECT_FLOAT_EQ(p1[1], 2 * float(t.x(1)));
    EXPECT_FLOAT_EQ(p2[1], 2 * float(t.x(2))); // one column on: GL y moves
    EXPECT_EQ(vertex(m.colours, 0), (std::array<float, 3>{0, 0.6f, 0}));
}

TEST(SurfaceMesh, ANormalPointsUpForAscendingHeadersAndDownWhenFlipped) {
    XyzTable flat(2, 2);
    flat.x(1) = 0;
    flat.x(2) = 1;
    flat.y(1) = 0;
    flat.y(2) = 1;
    flat.body() = {0, 0, 0, 0};
    const MeshArrays up = surfaceMesh(flat, 1.0, false, false);
    const MeshArrays down = surfaceMesh(flat, 1.0, true, false);
    ASSERT_EQ(up.vertexCount(), 6);
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(vertex(up.normals, k), (std::array<float, 3>{0, 0, 1}));
        EXPECT_EQ(vertex(down.normals, k), (std::array<float, 3>{0, 0, -1}));
    }
    // The formula's header column descends: the unflipped normal points down,
    // which is why its surface is drawn flipped.
    XyzTable descending = flat;
    descending.y(1) = 1;
    descending.y(2) = 0;
    EXPECT_LT(vertex(surfaceMesh(descending, 1.0, false, false).normals, 0)[2], 0.0f);
}

TEST(SurfaceMesh, AMissingCornerOrHeaderLeavesAHoleOfItsCellsOnly) {
    XyzTable t = grid4();
    t.z(4, 4) = kMissing; // a corner of one cell only
    EXPECT_EQ(surfaceMesh(t, 1.0, false, false).triangleCount(), 8 * 2);
    t = grid4();
    t.z(2, 2) = kMissing; // a corner of four cells
    EXPECT_EQ(surfaceMesh(t, 1.0, false, false).triangleCount(), 5 * 2);
    t = grid4();
    t.x(1) = kMissing; // the first column of cells
    EXPECT_EQ(surfaceMesh(t, 1.0, false, false).triangleCount(), 6 * 2);
}

TEST(SurfaceMesh, ContourShadesEachCellByItsCorners) {
    const XyzTable t = grid4();
    const MeshArrays m = surfaceMesh(t, 1.0, false, true);
    const double g = std::fabs(t.z(1, 1) + t.z(2, 1) + t.z(1, 2)) / 2 + 0.2;
    EXPECT_FLOAT_EQ(vertex(m.colours, 0)[1], float(g));
    EXPECT_FLOAT_EQ(vertex(m.colours, 5)[1], float(g));
}

TEST(PointSpheres, EachPresentPointGetsASphereOfRadiusOneIn150) {
    XyzTable t(2, 1);
    t.x(1) = 0.1;
    t.x(2) = kMissing;
    t.y(1) = 0.2;
    t.body() = {0.3, 0.4};
    const MeshArrays m = pointSpheres(t, 2.0);
    EXPECT_EQ(m.triangleCount(), 10 * 10 * 2); // one sphere: 10 stacks of 10 quads
    for (int k = 0; k < m.vertexCount(); ++k) {
        const auto p = vertex(m.positions, k);
        const double d = std::hypot(p[0] - 0.4, p[1] - 0.2, p[2] - 0.6);
        EXPECT_NEAR(d, 1.0 / 150.0, 1e-6);
    }
}

TEST(ViewChanges, DragTurnsWithinTheOpenHalfCircleAndZoomHasNoLimit) {
    ViewState v;
    v.angleX = 170;
    v.angleY = 0;
    dragView(v, 10, 5); // AngleX would reach 180: it stays, AngleY follows
    EXPECT_EQ(v.angleX, 170);
    EXPECT_EQ(v.angleY, 5);
    dragView(v, 9, -184); // AngleY would reach -179... -179 is inside
    EXPECT_EQ(v.angleX, 179);
    EXPECT_EQ(v.angleY, -179);
    dragView(v, -359, -1); // -180 is outside too
    EXPECT_EQ(v.angleX, 179);
    EXPECT_EQ(v.angleY, -179);

    ViewState z;
    for (int i = 0; i < 9; ++i)
        zoomView(z, false);
    EXPECT_NEAR(z.viewScale, std::pow(0.9, 9), 1e-15);
    zoomView(z, true);
    EXPECT_NEAR(z.viewScale, std::pow(0.9, 9) * 1.1, 1e-15);

    ViewState s;
    shiftView(s, ShiftAxis::X, true);
    shiftView(s, ShiftAxis::Y, false);
    shiftView(s, ShiftAxis::Z, true);
    EXPECT_DOUBLE_EQ(s.shiftX, 0.284);
    EXPECT_DOUBLE_EQ(s.shiftY, 0.036);
    EXPECT_DOUBLE_EQ(s.shiftZ, -1.994);
    s.angleX = 10;
    resetAngles(s);
    EXPECT_EQ(s.angleX, -60);
    EXPECT_EQ(s.angleY, -1);
    EXPECT_EQ(s.angleZ, 0);
}

TEST(OffscreenLayout, PrintRectangleRenderSizeAndCrop) {
    const struct {
        OffscreenKind kind;
        int dpi, clientWidth, clientHeight, covered;
        int rectStart, side, renderWidth, renderHeight, pointSize, lineWidth, cropLeft, targetLeft;
    } cases[] = {
        // 300 dpi: 354.3 -> 354, 2244.1 -> 2244, side 1890; the square from
        // 1890 - 95 * 1890 / 100 = 95 on, 12 % of it blank.
        {OffscreenKind::Copy, 300, 800, 800, 0, 354, 1890, 1890, 1890, 4, 2, 95, 227},
        // A window four times as wide as high: 1890 x 472.5, rounded to even.
        {OffscreenKind::Export, 300, 1600, 400, 0, 354, 1890, 1890, 472, 4, 2, 1442, 57},
        // The maximised window on a 1600 x 1200 screen: 1890 x 1382.06, the
        // square from 1890 - 1312 = 578, right of the panel (300 * 1890 /
        // 1600 = 354.4).
        {OffscreenKind::Export, 300, 1600, 1170, 300, 354, 1890, 1890, 1382, 4, 2, 578, 166},
        // Taller than wide: the width follows; the square cannot start left
        // of the view (1890 - 95 * 1890 / 100 would put it at -850) ...
        {OffscreenKind::Print, 300, 400, 800, 0, 354, 1890, 945, 1890, 4, 2, 0, 0},
        // ... nor under the panel: 300 of 640 pixels are 571.4 of 1219.
        {OffscreenKind::Export, 300, 640, 992, 300, 354, 1890, 1219, 1890, 4, 2, 571, 227},
        {OffscreenKind::Copy, 300, 800, 800, 300, 354, 1890, 1890, 1890, 4, 2, 709, 227},
        // 1200 dpi: side 8976 - 1417 = 7559; halved twice to 1889.75.
        {OffscreenKind::Print, 1200, 500, 500, 0, 1417, 7559, 1890, 1890, 17, 8, 95, 0},
        // Taller than wide, the square of the height is what is rendered:
        // 7559^2, 3779.5^2 are too many pixels, 1889.75^2 are not.
        {OffscreenKind::Print, 1200, 500, 1000, 0, 1417, 7559, 945, 1890, 17, 8, 0, 0},
    };
    for (const auto& c : cases) {
        const OffscreenLayout l = offscreenLayout(c.kind, c.dpi, c.clientWidth, c.clientHeight, c.covered);
        SCOPED_TRACE(std::to_string(c.dpi) + " dpi, " + std::to_string(c.clientWidth) + " x " +
                     std::to_string(c.clientHeight) + ", panel " + std::to_string(c.covered));
        EXPECT_EQ(l.rectStart, c.rectStart);
        EXPECT_EQ(l.pictureSide, c.side);
        EXPECT_EQ(l.renderWidth, c.renderWidth);
        EXPECT_EQ(l.renderHeight, c.renderHeight);
        EXPECT_EQ(l.pointSize, c.pointSize);
        EXPECT_EQ(l.lineWidth, c.lineWidth);
        EXPECT_EQ(l.cropLeft, c.cropLeft);
        EXPECT_EQ(l.targetLeft, c.targetLeft);
        EXPECT_LE(std::max(l.width, l.height) * l.height, kMaxOffscreenPixels);
    }
    EXPECT_DOUBLE_EQ(offscreenLayout(OffscreenKind::Print, 1200, 500, 500).width, 1889.75);
}
