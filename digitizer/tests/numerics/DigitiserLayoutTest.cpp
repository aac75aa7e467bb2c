// Layout arithmetic, slider travel and the axis calibration of the digitiser,
// without Qt. Expected values are worked out by hand from the integer
// formulas (d = S*860 div 1000, p = d*80 div 100, r = p*17 div 1000, marks
// a tenth of p from each end) and from the straight line through two marks.

#include "digitizer/core/numerics/DigitiserLayout.h"
#include "digitizer/core/numerics/AxisCalibration.h"
#include "digitizer/core/numerics/PictureMarks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using namespace tabulo::digitizer;

namespace {

TEST(DigitiserLayout, SixHundredPixelScreen) {
    const DigitiserLayout l = layoutDigitiser(600);
    EXPECT_EQ(l.d, 516);
    EXPECT_EQ(l.p, 412);
    EXPECT_EQ(l.r, 7);
    EXPECT_EQ(l.eyeHole, 15);
    // Panel1: top = round(0.012 * 516) = 6, left = 800 - 516 - 12 = 272.
    EXPECT_EQ(l.panel, (Box{272, 6, 516, 516}));
    // Image1 in the panel: 258 - 180 = 78, 258 - 196 = 62.
    EXPECT_EQ(l.view, (Box{78, 62, 412, 412}));
    // The tools reach from Panel1's top - 5 to its bottom + 1.
    EXPECT_EQ(l.toolColumn.top, 1);
    EXPECT_EQ(l.toolColumn.bottom(), 523);

    const AxisMarks m = initialMarks(l);
    EXPECT_EQ(m.uL, 41);
    EXPECT_EQ(m.uR, 371);
    EXPECT_EQ(m.vT, 41);
    EXPECT_EQ(m.vB, 371);
    // The markers stand centred on the marks, the y markers left of the
    // view, the x markers below it.
    EXPECT_EQ(l.topMarker.centreY() - l.view.top, 41);
    EXPECT_EQ(l.bottomMarker.centreY() - l.view.top, 371);
    EXPECT_EQ(l.topMarker.right() + 2, l.view.left);
    EXPECT_EQ(l.leftMarker.centreX() - l.view.left, 41);
    EXPECT_EQ(l.rightMarker.centreX() - l.view.left, 371);
    EXPECT_EQ(l.leftMarker.top, l.view.bottom());
    EXPECT_EQ(l.leftEdit.centreX(), l.leftMarker.centreX());
    EXPECT_EQ(l.topEdit.centreY(), l.topMarker.centreY());

    // Sliders: 12 pixels thick; zoom right of the view centred vertically,
    // turn 24 pixels above the view centred horizontally.
    EXPECT_EQ(l.zoomSlider.width, 12);
    EXPECT_EQ(l.zoomSlider.left, l.view.right() + 6);
    EXPECT_EQ(l.zoomSlider.top, l.view.top + (412 - l.zoomSlider.height) / 2);
    EXPECT_EQ(l.turnSlider.height, 12);
    EXPECT_EQ(l.turnSlider.top, l.view.top - 24);
    EXPECT_EQ(l.turnSlider.left, l.view.left + (412 - l.turnSlider.width) / 2);
}

TEST(DigitiserLayout, PanelStaysInsideWindowsThatAreNotFourToThree) {
    struct Case {
        int screenHeight, windowWidth, expectedLeft;
    };
    const Case cases[] = {
        {1080, 1920, 1440 - 928 - 2 * 11}, // wide: where a 4:3 screen puts it
        {1024, 1280, 1280 - 880},          // 5:4: held at the window's right edge
        {600, 400, 0},                     // narrower than the panel: never negative
        {600, 0, 272},                     // width unknown
    };
    for (const Case& c : cases) {
        const DigitiserLayout l = layoutDigitiser(c.screenHeight, c.windowWidth);
        EXPECT_EQ(l.panel.left, c.expectedLeft) << c.screenHeight << " " << c.windowWidth;
        EXPECT_GE(l.toolColumn.width, 0);
    }
}

TEST(DigitiserLayout, MarkersPressedBeyondTheViewSitOnItsEdge) {
    const DigitiserLayout l = layoutDigitiser(600);
    const Box& v = l.view;
    EXPECT_EQ(markerCentreForPress(v.left + 100, v.left, v.right()), v.left + 100);
    EXPECT_EQ(markerCentreForPress(v.left - 30, v.left, v.right()), v.left);
    EXPECT_EQ(markerCentreForPress(v.left, v.left, v.right()), v.left);
    EXPECT_EQ(markerCentreForPress(v.right() + 30, v.left, v.right()), v.right());
    // Released on the edge, the mark is the edge minus the guide (2) for x,
    // minus the guide and 1 for y.
    EXPECT_EQ(xMarkForCentre(v.left, v.left, l.guide), -2);
    EXPECT_EQ(xMarkForCentre(v.right(), v.left, l.guide), 412 - 2);
    EXPECT_EQ(yMarkForCentre(v.top, v.top, l.guide), -3);
    EXPECT_EQ(yMarkForCentre(v.bottom(), v.top, l.guide), 412 - 3);
}

// The ends of the sliders' travel on the screens the window meets: the zoom
// runs from just over 0.5 to just under 1.5 and the turn to just under 10
// degrees either way (a scan tilted by 9.5 degrees can be straightened),
// whatever the sliders' own sizes on that screen.
TEST(DigitiserLayout, SlidersReachJustUnderTheirLimitsAtTheEndsOfTheirTravel) {
    for (const int screen : {600, 768, 1080, 1200}) {
        SCOPED_TRACE(screen);
        const DigitiserLayout l = layoutDigitiser(screen);
        const int zoomRest = l.zoomSlider.top;
        EXPECT_EQ(zoomForSliderTop(zoomRest, l), 1.0);
        const double up = zoomForSliderTop(zoomSliderTopAfterDrag(zoomRest, -5000, l), l);
        const double down = zoomForSliderTop(zoomSliderTopAfterDrag(zoomRest, +5000, l), l);
        EXPECT_LT(up, 1.5);
        EXPECT_GT(up, 1.48);
        EXPECT_GT(down, 0.5);
        EXPECT_LT(down, 0.52);

        // Angles in tenths of a degree; right of rest turns clockwise.
        const int mid = l.turnLabelWidth / 2;
        const int turnRest = l.turnSlider.left;
        const int right = turnSliderLeftAfterDrag(turnRest, mid + 5000, l);
        const int left = turnSliderLeftAfterDrag(turnRest, mid - 5000, l);
        EXPECT_LE(angleForSliderLeft(right, l), -95);
        EXPECT_GT(angleForSliderLeft(right, l), -100);
        EXPECT_GE(angleForSliderLeft(left, l), 95);
        EXPECT_LT(angleForSliderLeft(left, l), 100);
        // Back at rest: angle 0 again.
        EXPECT_EQ(angleForSliderLeft(turnSliderLeftAfterDrag(right, turnRest - right + mid, l), l), 0);
    }
}

TEST(DigitiserLayout, SlidersFollowThePointerWithinTheViewsExtent) {
    // S = 600: view 412 square; zoom slider 88 high, at rest 162 below the
    // view's top; turn slider 78 wide, at rest 167 right of the view's left.
    const DigitiserLayout l = layoutDigitiser(600);
    const int rest = l.zoomSlider.top;
    ASSERT_EQ(rest - l.view.top, 162);
    EXPECT_EQ(zoomSliderTopAfterDrag(rest, -103, l), rest - 103);
    // Held one pixel inside the view's height: 161 pixels either way.
    EXPECT_EQ(zoomSliderTopAfterDrag(rest, -5000, l), l.view.top + 1);
    EXPECT_EQ(zoomSliderTopAfterDrag(rest, +5000, l), l.view.bottom() - 88 - 1);
    // Those 161 pixels stand for the full travel of 412 / 2 - 4 = 202, so
    // the ends give 1 +/- 202 / 412, and the zoom grows in proportion.
    EXPECT_DOUBLE_EQ(zoomForSliderTop(l.view.top + 1, l), 1 + 202.0 / 412);
    EXPECT_DOUBLE_EQ(zoomForSliderTop(l.view.bottom() - 89, l), 1 - 202.0 / 412);
    EXPECT_DOUBLE_EQ(zoomForSliderTop(rest - 100, l) - 1, 2 * (zoomForSliderTop(rest - 50, l) - 1));
    // A press moves the slider only when it then stays within the view.
    EXPECT_EQ(zoomSliderTopAfterPress(rest, 5, l), rest + 5);
    const int top = zoomSliderTopAfterDrag(rest, -5000, l);
    EXPECT_EQ(zoomSliderTopAfterPress(top, -1, l), top);
    EXPECT_EQ(zoomSliderTopAfterPress(top, 1, l), top + 1);

    // The label's middle goes under the pointer; 166 pixels either way stand
    // for 202: the ends give -/+ round(200 * 202 / 412) = 98 tenths.
    const int turnRest = l.turnSlider.left;
    ASSERT_EQ(turnRest - l.view.left, 167);
    const int mid = l.turnLabelWidth / 2;
    EXPECT_EQ(turnSliderLeftAfterDrag(turnRest, mid + 10, l), turnRest + 10);
    EXPECT_EQ(turnSliderLeftAfterPress(turnRest, mid + 10, l), turnRest + 10);
    const int right = turnSliderLeftAfterDrag(turnRest, mid + 5000, l);
    const int left = turnSliderLeftAfterDrag(turnRest, mid - 5000, l);
    EXPECT_EQ(right, l.view.right() - 78 - 1);
    EXPECT_EQ(left, l.view.left + 1);
    EXPECT_EQ(angleForSliderLeft(right, l), -98);
    EXPECT_EQ(angleForSliderLeft(left, l), 98);
    // 83 pixels, half way: -round(200 * 101 / 412) = -49.
    EXPECT_EQ(angleForSliderLeft(turnRest + 83, l), -49);
    // A press that would put the slider across the view's edge leaves it.
    EXPECT_EQ(turnSliderLeftAfterPress(right, mid + 1, l), right);
    EXPECT_EQ(turnSliderLeftAfterPress(left, 0, l), left);
}

TEST(DigitiserLayout, ViewTargetRectangleRoundsHalvesToEven) {
    // p = 412, zoom 1, no pan: the turned picture fills the view exactly.
    EXPECT_EQ(viewTargetRect(412, 412, 412, 412, 1.0, 0, 0), (Edges{0, 0, 412, 412}));
    // Zoom 1.5 and a pan of (10, -4): 206 + 10 -/+ 309.
    EXPECT_EQ(viewTargetRect(412, 412, 412, 412, 1.5, 10, -4), (Edges{-93, -107, 525, 511}));
    // 0.5 * 5 / 2 = 1.25 from the middle 2.5: edges 1.25 and 3.75 -> 1 and 4;
    // odd sides give halves: 2.5 -/+ 1.5 = 1 and 4 exactly, 2.5 + 0 -> 2.
    EXPECT_EQ(viewTargetRect(5, 5, 5, 5, 0.5, 0, 0), (Edges{1, 1, 4, 4}));
    EXPECT_EQ(viewTargetRect(5, 5, 1, 1, 0.0, 0, 0), (Edges{2, 2, 2, 2}));
}

TEST(AxisCalibration, LinearScalesEitherWay) {
    const AxisMarks marks{41, 371, 41, 371};
    struct Case {
        AxisValues values;
        double u, v, x, y;
    };
    const Case cases[] = {
        // Marks 41 and 371 with 0 and 100: pixel 206 lies half way.
        {{0, 100, 100, 0}, 206, 206, 50, 50},
        // A high y smaller than the low y inverts the y scale.
        {{0, 100, -10, 30}, 41, 41 + 330 / 4.0, 0, 0},
        // Outside the marks the line goes on: extrapolation.
        {{0, 100, 100, 0}, 41 - 330, 371 + 33, -100, -10},
    };
    for (const Case& c : cases) {
        const std::optional<PlotPoint> p = pixelToValue(c.u, c.v, marks, c.values);
        ASSERT_TRUE(p);
        EXPECT_DOUBLE_EQ(p->x, c.x);
        EXPECT_DOUBLE_EQ(p->y, c.y);
    }
    // Marks out of order (left mark right of the right one) mirror x.
    const std::optional<PlotPoint> mirrored =
        pixelToValue(371, 206, AxisMarks{371, 41, 41, 371}, {0, 100, 100, 0});
    ASSERT_TRUE(mirrored);
    EXPECT_DOUBLE_EQ(mirrored->x, 0);
}

TEST(AxisCalibration, CoincidingMarksGiveNoPoint) {
    EXPECT_FALSE(pixelToValue(10, 10, AxisMarks{50, 50, 41, 371}, {0, 1, 1, 0}));
    EXPECT_FALSE(pixelToValue(10, 10, AxisMarks{41, 371, 80, 80}, {0, 1, 1, 0}));
}

} // namespace

namespace {

// The transform of the digitiser's view for zoom z, turn a (tenths) and pan:
// the turned square is as large as the turned picture needs (the turning
// routine's rule), stretched by the zoom about the view's middle.
ViewTransform transform(int p, double z, int a, int ox, int oy) {
    const double r = a / 10.0 * M_PI / 180;
    const int turned =
        a == 0 ? p : int(std::ceil(p * (std::fabs(std::cos(r)) + std::fabs(std::sin(r))) - 1e-9));
    return ViewTransform{p, a, turned, viewTargetRect(p, p, p, p, z, ox, oy)};
}

} // namespace

// Worked by hand, pixel edges from 0 to 412 and a pixel's number naming its
// centre: unmoved, the view is the picture; zoomed by 2 about the view's
// middle, picture pixel 103 (edges 103..104) covers view edges 0..2; a
// quarter turn counter-clockwise takes the top-left pixel to the bottom-left.
TEST(PictureMarks, ViewAndPictureMeetWhereTheTransformPutsThem) {
    const ViewTransform id = identityTransform(412);
    const PicturePoint same = viewToPicture(id, 41, 371);
    EXPECT_EQ(same.x, 41);
    EXPECT_EQ(same.y, 371);
    // Zoom 2 about the middle: picture pixel 103 (edge 103..104) shows at
    // view edges 0..2, its centre at view pixel 0.5.
    const ViewTransform zoomed = transform(412, 2, 0, 0, 0);
    EXPECT_NEAR(pictureToView(zoomed, 103, 103).x, 0.5, 1e-12);
    // Shifted by (30, -10): everything moves along.
    const ViewTransform shifted = transform(412, 1, 0, 30, -10);
    EXPECT_NEAR(pictureToView(shifted, 100, 100).x, 130, 1e-12);
    EXPECT_NEAR(pictureToView(shifted, 100, 100).y, 90, 1e-12);
    // A quarter turn counter-clockwise on the screen: the picture's top-left
    // pixel comes to the bottom-left.
    const ViewTransform quarter{412, 900, 412, Edges{0, 0, 412, 412}};
    const PicturePoint corner = pictureToView(quarter, 0, 0);
    EXPECT_NEAR(corner.x, 0, 1e-9);
    EXPECT_NEAR(corner.y, 411, 1e-9);
}

// The values read at a point of the picture do not change when the picture
// is turned, zoomed or shifted after the marks were set, whatever the view.
TEST(PictureMarks, ValuesStayWithThePictureThroughZoomTurnAndShift) {
    const int p = 412;
    const ViewTransform set = transform(p, 1.17, -24, 12, -7); // the view the marks are set in
    const AxisMarks marks{41, 371, 41, 371};
    const AxisValues values{0, 10, 6, 0};
    const PictureMarks kept = marksOnPicture(marks, set);
    // Shown in the view they were set in, the marks are where they were set.
    const AxisMarks shown = marksInView(kept, set);
    EXPECT_NEAR(shown.uL, 41, 1e-9);
    EXPECT_NEAR(shown.uR, 371, 1e-9);
    EXPECT_NEAR(shown.vT, 41, 1e-9);
    EXPECT_NEAR(shown.vB, 371, 1e-9);

    const ViewTransform views[] = {set, transform(p, 1, 0, 0, 0), transform(p, 0.6, 95, -40, 33),
                                   transform(p, 1.49, -99, 100, 0), transform(p, 1.2, -24, 0, 0)};
    const PicturePoint points[] = {{10, 20}, {206, 206}, {400, 33}, {-50, 500}};
    for (const PicturePoint& q : points) {
        // In the view the marks were set in, the calibration is the view's.
        const PicturePoint atSet = pictureToView(set, q.x, q.y);
        const std::optional<PlotPoint> expected = pixelToValue(atSet.x, atSet.y, marks, values);
        ASSERT_TRUE(expected);
        for (const ViewTransform& t : views) {
            const PicturePoint w = pictureToView(t, q.x, q.y);
            const PicturePoint back = viewToPicture(t, w.x, w.y);
            EXPECT_NEAR(back.x, q.x, 1e-9);
            EXPECT_NEAR(back.y, q.y, 1e-9);
            const MarkFrame frame = inMarkFrame(w.x, w.y, kept, t);
            const std::optional<PlotPoint> read = pixelToValue(frame.u, frame.v, frame.marks, values);
            ASSERT_TRUE(read);
            EXPECT_NEAR(read->x, expected->x, 1e-9) << t.angle << " " << t.target.left;
            EXPECT_NEAR(read->y, expected->y, 1e-9) << t.angle << " " << t.target.left;
        }
    }
}
