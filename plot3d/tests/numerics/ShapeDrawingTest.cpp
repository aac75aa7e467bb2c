// The drawing types of the shapes window on a canvas that only records what
// is drawn. Pixel positions are worked out by hand from the projection.

#include "plot3d/core/numerics/ShapeDrawing.h"
#include "plot3d/tests/fixtures/Surfaces.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace tabulo::plot3d;

namespace {

struct RecordingCanvas : ShapeCanvas {
    int w, h;
    RecordingCanvas(int w_, int h_) : w(w_), h(h_) {}
    std::vector<std::vector<Pixel>> polylines;
    std::vector<std::pair<std::vector<Pixel>, Colour>> polygons;
    int clears = 0;
    int width() const override { return w; }
    int height() const override { return h; }
    void clear() override { ++clears; }
    void polyline(const std::vector<Pixel>& p) override { polylines.push_back(p); }
    void polygon(const std::vector<Pixel>& p, Colour fill) override { polygons.emplace_back(p, fill); }
    void textSize(const std::string& t, int& tw, int& th) override {
        tw = 6 * int(t.size());
        th = 10;
    }
    void text(int, int, const std::string&) override {}
};

using testfix::grid;
using testfix::hill;

double rampX(double x, double) {
    return x;
}

DrawOptions optionsOf(DrawType type, double degrees = 30) {
    DrawOptions o;
    o.type = type;
    o.viewAngle = degrees * std::numbers::pi / 180;
    return o;
}

} // namespace

TEST(ShapeDrawing, ObliqueProjectionAtAngles0And90) {
    // x = 0, 1; y = 0, 1; z = x. W = H = 102: the scaled range is 100.
    const XyzTable t = grid(2, 2, rampX);
    // 0 degrees: X = x + y, Y = z: row 2 is row 1 shifted right by y
    // (sx = 100/2), every profile at the same heights (sy = 100).
    EXPECT_EQ(FitToImage(t, 0, 102, 102), (std::vector<Pixel>{{0, 101}, {50, 1}, {50, 101}, {100, 1}}));
    // 90 degrees: X = x, Y = z + y: row 2 is shifted upward by y (sy = 50).
    EXPECT_EQ(FitToImage(t, std::numbers::pi / 2, 102, 102),
              (std::vector<Pixel>{{0, 101}, {100, 51}, {0, 51}, {100, 1}}));
    // A flat row at angle 0 has no height: the middle line.
    const XyzTable flat = grid(3, 1, [](double, double) { return 0.5; });
    for (const Pixel& p : FitToImage(flat, 0, 102, 102))
        EXPECT_EQ(p.v, 51);
}

TEST(ShapeDrawing, WhatEachTableTypeDrawsAndRecords) {
    struct Case {
        DrawType type;
        int nx, ny;
        int lines;                 // recorded lines
        int linePoints;            // their rows
        std::vector<int> vertices; // recorded shapes and their vertex counts
    };
    const Case cases[] = {
        {DrawType::XzWires, 3, 2, 2, 6, {}},
        {DrawType::YzWires, 3, 2, 3, 6, {}},
        {DrawType::Cage, 3, 2, 5, 12, {}},  // ny + nx lines
        {DrawType::Tiles, 2, 2, 0, 0, {4}}, // one tile
        {DrawType::Tiles, 3, 3, 0, 0, {4, 4, 4, 4}},
        {DrawType::XzPlates, 2, 2, 0, 0, {2, 2}}, // one plate a row, two points each
        {DrawType::YzPlates, 3, 2, 0, 0, {2, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        RecordingCanvas canvas(102, 102);
        DrawOptions o = optionsOf(c.type);
        o.fillColour = 0x00FF00;
        const ShapeRecords r = DrawShapes(grid(c.nx, c.ny, rampX), o, canvas);
        EXPECT_EQ(canvas.clears, 1);
        EXPECT_EQ(r.lineCount, c.lines);
        EXPECT_EQ(int(r.linePoints.size()), c.linePoints);
        EXPECT_EQ(int(canvas.polylines.size()), c.lines);
        ASSERT_EQ(r.shapes.size(), c.vertices.size());
        ASSERT_EQ(canvas.polygons.size(), c.vertices.size());
        for (std::size_t i = 0; i < r.shapes.size(); ++i) {
            EXPECT_EQ(int(r.shapes[i].offsets.size()), c.vertices[i]);
            EXPECT_EQ(r.shapes[i].colour, 0x00FF00u);
            EXPECT_EQ(canvas.polygons[i].second, 0x00FF00u);
            EXPECT_EQ(r.shapes[i].fillStyle, 1);
            EXPECT_EQ(r.shapes[i].cx, 51);
            EXPECT_EQ(r.shapes[i].cy, 51);
        }
        EXPECT_EQ(r.xFrom, -0.05 * 102);
        EXPECT_EQ(r.yTo, 1.05 * 102);
    }
}

TEST(ShapeDrawing, WiresCountYUpwardAndTilesGoFromTheFarRow) {
    RecordingCanvas canvas(102, 102);
    const XyzTable t = grid(2, 2, rampX);
    const ShapeRecords wires = DrawShapes(t, optionsOf(DrawType::XzWires, 0), canvas);
    // Row 1 at angle 0: pixels (0, 101), (50, 1); recorded y = H - v (as
    // 1.05 H - v - 0.05 H, exact to 15 digits).
    ASSERT_EQ(wires.linePoints.size(), 4u);
    EXPECT_EQ(wires.linePoints[0].line, 1);
    EXPECT_EQ(wires.linePoints[0].x, 0);
    EXPECT_NEAR(wires.linePoints[0].y, 1, 1e-12);
    EXPECT_EQ(wires.linePoints[1].x, 50);
    EXPECT_NEAR(wires.linePoints[1].y, 101, 1e-12);
    EXPECT_EQ(wires.linePoints[2].line, 2);

    // The one tile of a 2 x 2 table: (1,1), (2,1), (2,2), (1,2) as offsets
    // from the middle of the canvas (v downward).
    const ShapeRecords tiles = DrawShapes(t, optionsOf(DrawType::Tiles, 0), canvas);
    ASSERT_EQ(tiles.shapes.size(), 1u);
    EXPECT_EQ(tiles.shapes[0].offsets, (std::vector<PlanePoint>{{-51, 50}, {-1, -50}, {49, -50}, {-1, 50}}));
    // 3 x 3: the first tile drawn is the far one (rows 2 and 3).
    RecordingCanvas big(102, 102);
    DrawShapes(grid(3, 3, rampX), optionsOf(DrawType::Tiles, 90), big);
    ASSERT_EQ(big.polygons.size(), 4u);
    EXPECT_LT(big.polygons[0].first[2].v, big.polygons[2].first[2].v);
}

TEST(ShapeDrawing, LevelTypesRecordTheirChains) {
    const XyzTable t = grid(21, 21, hill);
    const LevelChains levels = SliceLevels(t, 5, false, 0);
    ASSERT_FALSE(levels.chains.empty());

    RecordingCanvas canvas(202, 202);
    DrawOptions rings = optionsOf(DrawType::Rings);
    rings.plateCount = 5;
    const ShapeRecords r = DrawShapes(t, rings, canvas);
    EXPECT_EQ(r.lineCount, int(levels.chains.size()));
    // Each ring is closed by its first point.
    ASSERT_FALSE(canvas.polylines.empty());
    EXPECT_EQ(canvas.polylines[0].front(), canvas.polylines[0].back());
    EXPECT_EQ(r.linePoints.size(), [&] {
        std::size_t n = 0;
        for (const LevelChain& c : levels.chains)
            n += c.points.size() + 1;
        return n;
    }());

    DrawOptions plates = optionsOf(DrawType::HorizontalPlates);
    plates.plateCount = 5;
    plates.gray = true;
    const ShapeRecords p = DrawShapes(t, plates, canvas);
    ASSERT_EQ(p.shapes.size(), levels.chains.size());
    // Grey of level k: round((k - 1) 95 / L + 160).
    for (std::size_t i = 0; i < p.shapes.size(); ++i) {
        const int k = levels.chains[i].level;
        EXPECT_EQ(p.shapes[i].colour, greyColour(int(std::nearbyint((k - 1) * 95.0 / 5 + 160))));
    }

    // Refused slicing: no chains; contours keep their two axis texts.
    DrawOptions none = optionsOf(DrawType::Contours);
    none.plateCount = 0;
    none.gray = false;
    const ShapeRecords c = DrawShapes(t, none, canvas);
    EXPECT_EQ(c.lineCount, 0);
    EXPECT_EQ(c.texts.size(), 2u);
}

TEST(ShapeDrawing, ContourLinesCloseOnlyWhenTheyCloseInsideTheTable) {
    struct Case {
        const char* what;
        double (*z)(double, double);
        bool closed;
    };
    const Case cases[] = {
        {"hill: rings inside the table", hill, true},
        {"ramp: lines from the bottom edge to the top", rampX, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        XyzTable t = grid(21, 21, c.z);
        const ShapeFrame frame = NormalizeShapeTable(t);
        const LevelChains levels = SliceLevels(t, 5, false, 0);
        ASSERT_FALSE(levels.chains.empty());
        RecordingCanvas canvas(202, 202);
        DrawOptions o = optionsOf(DrawType::Contours);
        o.plateCount = 5;
        o.gray = false;
        o.frame = frame;
        const ShapeRecords r = DrawShapes(t, o, canvas);
        ASSERT_EQ(canvas.polylines.size(), levels.chains.size());
        std::size_t points = 0;
        for (std::size_t i = 0; i < levels.chains.size(); ++i) {
            const std::vector<Pixel>& line = canvas.polylines[i];
            EXPECT_EQ(line.front() == line.back(), c.closed);
            EXPECT_EQ(line.size(), levels.chains[i].points.size() + (c.closed ? 1 : 0));
            points += line.size();
        }
        EXPECT_EQ(r.linePoints.size(), points);
    }
}
