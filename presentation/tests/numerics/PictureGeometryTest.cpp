// Editor sizes, frame geometry, axis mapping and marks. Expected numbers are
// the picture editor's own (screen 1080: side 777, picture top 28, inset 25,
// X marks at 211, 329, 448, 566; final render 2244: inset 72), worked out by
// hand from its rules: Round(side * percent / 100) half to even, side div 31.
#include "presentation/core/numerics/PictureGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tabulo::presentation {
namespace {

TEST(PictureGeometry, EditorAndFrameAtScreen1080AndTheFinal2244Render) {
    EXPECT_EQ(editorSideFor(1080), 777);
    EXPECT_EQ(pictureTopFor(1080), 28);
    const FrameGeometry g = frameGeometry(777, 12, 88, 12, 88);
    EXPECT_EQ(g.inset, 25);
    EXPECT_EQ(g.left, 93);   // 93.24
    EXPECT_EQ(g.right, 684); // 683.76
    EXPECT_EQ(g.top, 93);
    EXPECT_EQ(g.bottom, 684);
    EXPECT_EQ(g.innerLeft(), 118);
    EXPECT_EQ(g.innerRight(), 659);
    EXPECT_EQ(g.layerWidth(), 541);
    EXPECT_EQ(g.markHalf(), 12);

    const FrameGeometry f = frameGeometry(2244, 12, 88, 12, 88);
    EXPECT_EQ(f.inset, 72);
    EXPECT_EQ(f.left, 269);   // 269.28
    EXPECT_EQ(f.right, 1975); // 1974.72
    EXPECT_EQ(f.markHalf(), 36);
    // Halves go to the even neighbour: 50 * 25 / 100 = 12.5.
    EXPECT_EQ(frameGeometry(50, 25, 75, 25, 75).left, 12);
}

TEST(PictureGeometry, FramePercentsOfAnyIntGiveAFrameWithinOneSideOfThePicture) {
    // Edges reach at most one side beyond the picture; width and height then
    // never overflow (2 000 000 000 % of 2244 pixels is 44 880 000 000).
    const struct {
        int left, right;
        int wantLeft, wantRight;
    } cases[] = {
        {-2000000000, 2000000000, -2244, 4488},
        {2000000000, -2000000000, 4488, -2244},
        {std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), -2244, 4488},
        {-100, 200, -2244, 4488},
        {-5, 105, -112, 2356}, // a frame a little beyond the picture stays as it is
    };
    for (const auto& c : cases) {
        const FrameGeometry g = frameGeometry(2244, c.left, c.right, c.left, c.right);
        EXPECT_EQ(g.left, c.wantLeft) << c.left;
        EXPECT_EQ(g.right, c.wantRight) << c.right;
        EXPECT_EQ(g.width(), c.wantRight - c.wantLeft);
        EXPECT_EQ(g.height(), c.wantRight - c.wantLeft);
    }
}

TEST(PictureGeometry, MappingToPictureAndLayerPixels) {
    const FrameGeometry g = frameGeometry(777, 12, 88, 12, 88);
    AxisMapping m; // 0..10 before any valid range
    EXPECT_EQ(m.pictureX(g, 0), 93);
    EXPECT_EQ(m.pictureX(g, 10), 684);
    EXPECT_EQ(m.pictureY(g, 0), 684);
    EXPECT_EQ(m.pictureY(g, 10), 93);
    EXPECT_EQ(m.layerX(g, 0), -25);
    EXPECT_EQ(m.layerX(g, 5), 270);                  // 295.5 - 25 = 270.5, to even
    EXPECT_EQ(m.layerX(g, 2, true), m.layerX(g, 8)); // a reversed axis measures from its right end
    EXPECT_EQ(m.layerY(g, 10), -25);
    EXPECT_FALSE(m.pictureX(g, NAN));
    EXPECT_FALSE(m.layerY(g, 1e300));
}

std::vector<int> bottomMainMarks(const FrameGeometry& g, const std::vector<Segment>& s) {
    std::vector<int> xs;
    for (const Segment& m : s)
        if (m.x0 == m.x1 && m.y0 == g.bottom && m.y1 == g.bottom - 2 * g.markHalf()) xs.push_back(m.x0);
    return xs;
}

TEST(PictureGeometry, MarksOfTheDefaultBoxAndOfOpenAxes) {
    const FrameGeometry g = frameGeometry(777, 12, 88, 12, 88);
    MarkOptions box; // five divisions, box mode
    const auto s = axisMarks(g, box);
    EXPECT_EQ(s.size(), 16u); // four main marks on each edge, none at the corners
    EXPECT_EQ(bottomMainMarks(g, s), (std::vector<int>{211, 329, 448, 566}));
    EXPECT_EQ(s[0], (Segment{211, 93, 211, 117})); // top edge first, inwards
    EXPECT_EQ(axisLabelCount(5, true, true), 4);

    MarkOptions ends = box;
    ends.boxMode = false; // axis mode, end marks: a mark at each axis end
    const auto e = axisMarks(g, ends);
    EXPECT_EQ(e.size(), 10u);
    EXPECT_EQ(e[8], (Segment{93, 93, 117, 93}));    // top of the left axis
    EXPECT_EQ(e[9], (Segment{684, 684, 684, 660})); // right end of the bottom axis
    EXPECT_EQ(axisLabelCount(5, false, true), 5);

    MarkOptions arrows = ends;
    arrows.endMarks = false;
    const auto a = axisMarks(g, arrows);
    ASSERT_EQ(a.size(), 12u);
    EXPECT_EQ(a[8], (Segment{93, 93, 87, 117}));
    EXPECT_EQ(a[9], (Segment{93, 93, 99, 117}));
    EXPECT_EQ(a[10], (Segment{684, 684, 660, 690}));
    EXPECT_EQ(a[11], (Segment{684, 684, 660, 678}));
    EXPECT_EQ(axisLabelCount(5, false, false), 4);

    MarkOptions cross = box;
    cross.marksCross = true;
    const auto c = axisMarks(g, cross);
    EXPECT_EQ(c[1], (Segment{211, 684 - 12, 211, 684 + 12})); // from half inside to half outside
}

TEST(PictureGeometry, IntermediateMarks) {
    // A 100-pixel frame: L 10, R 110, two divisions (step 50), three
    // intermediate divisions (minor 16.67).
    const FrameGeometry g = frameGeometry(124, 8, 89, 8, 89); // inset 4, half 2
    ASSERT_EQ(g.left, 10);
    ASSERT_EQ(g.right, 110);
    MarkOptions o;
    o.xDivisions = o.yDivisions = 2;
    o.xInter = true;
    o.xInterCount = 3;
    o.boxMode = false;
    o.endMarks = true;
    const auto s = axisMarks(g, o);
    std::vector<int> xs;
    for (const Segment& m : s)
        if (m.x0 == m.x1 && m.y0 == g.bottom && m.y1 == g.bottom - g.markHalf()) xs.push_back(m.x0);
    // First division: i = 1..3 (the third under the main mark); after the
    // main mark at 60: 77 and 93.
    EXPECT_EQ(xs, (std::vector<int>{27, 43, 60, 77, 93}));
}

} // namespace
} // namespace tabulo::presentation
