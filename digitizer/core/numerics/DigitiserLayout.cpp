#include "digitizer/core/numerics/DigitiserLayout.h"

#include "shared/numerics/RoundHalfEven.h"

#include <algorithm>

namespace tabulo::digitizer {

namespace {

// A size of the window as designed for a 600-pixel screen, scaled to S.
int scaled(int designPixels, int screenHeight) {
    return std::max(1, designPixels * screenHeight / 600);
}

Box centredOn(int centreX, int centreY, int width, int height) {
    return Box{centreX - width / 2, centreY - height / 2, width, height};
}

} // namespace

DigitiserLayout layoutDigitiser(int screenHeight, int windowWidth) {
    DigitiserLayout l;
    const int s = std::max(screenHeight, 100);
    l.screenHeight = s;
    l.d = s * 860 / 1000;
    l.p = l.d * 80 / 100;
    l.r = l.p * 17 / 1000;
    l.eyeHole = 2 * l.r + 1;

    const int panelTop = roundHalfEven(0.012 * l.d);
    int panelLeft = roundHalfEven(double(s * 4 / 3 - l.d - 2 * panelTop));
    // Screens narrower than 4:3 would push the panel out on the right, and
    // nothing may stand left of the window.
    if (windowWidth > 0) panelLeft = std::min(panelLeft, windowWidth - l.d);
    panelLeft = std::max(panelLeft, 0);
    l.panel = Box{panelLeft, panelTop, l.d, l.d};

    const int margin = scaled(8, s);
    const int columnTop = std::max(panelTop - 5, 0);
    l.toolColumn =
        Box{margin, columnTop, std::max(panelLeft - 2 * margin, 0), l.panel.bottom() + 1 - columnTop};

    const int p = l.p;
    l.view = Box{l.d / 2 - l.d * 35 / 100, l.d / 2 - l.d * 38 / 100, p, p};
    l.coordinateTop = l.d / 40;
    l.coordinateShift = p / 5;

    const int marker = scaled(16, s);
    const int editWidth = scaled(56, s);
    const int editHeight = scaled(20, s);
    const int markerLeft = l.view.left - marker - 2;
    l.topMarker = centredOn(markerLeft + marker / 2, l.view.top + p / 10, marker, marker);
    l.topMarker.left = markerLeft;
    l.bottomMarker = centredOn(markerLeft + marker / 2, l.view.top + p - p / 10, marker, marker);
    l.bottomMarker.left = markerLeft;
    l.leftMarker = centredOn(l.view.left + p / 10, 0, marker, marker);
    l.leftMarker.top = l.view.top + p;
    l.rightMarker = centredOn(l.view.left + p - p / 10, 0, marker, marker);
    l.rightMarker.top = l.view.top + p;
    l.topEdit =
        Box{markerLeft - editWidth - 1, l.topMarker.centreY() - editHeight / 2, editWidth, editHeight};
    l.bottomEdit =
        Box{markerLeft - editWidth - 1, l.bottomMarker.centreY() - editHeight / 2, editWidth, editHeight};
    l.leftEdit = Box{l.leftMarker.centreX() - editWidth / 2, l.leftMarker.bottom(), editWidth, editHeight};
    l.rightEdit = Box{l.rightMarker.centreX() - editWidth / 2, l.rightMarker.bottom(), editWidth, editHeight};

    const int zoomWidth = s * 20 / 1000;
    l.zoomLabelHeight = scaled(11, s);
    const int zoomHeight =
        6 * l.zoomLabelHeight + DigitiserLayout::kZoomGapAfterFirst + DigitiserLayout::kZoomGapBeforeLast;
    l.zoomSlider =
        Box{l.view.right() + zoomWidth / 2, l.view.top + (p - zoomHeight) / 2, zoomWidth, zoomHeight};

    const int turnHeight = s * 20 / 1000;
    l.turnArrowWidth = scaled(11, s);
    l.turnLabelWidth = scaled(56, s);
    const int turnWidth = 2 * l.turnArrowWidth + l.turnLabelWidth;
    l.turnSlider = Box{l.view.left + (p - turnWidth) / 2, l.view.top - 2 * turnHeight, turnWidth, turnHeight};
    return l;
}

AxisMarks initialMarks(const DigitiserLayout& layout) {
    const int p = layout.p;
    return AxisMarks{double(p / 10), double(p - p / 10), double(p / 10), double(p - p / 10)};
}

int markerCentreForPress(int pos, int viewStart, int viewEnd) {
    if (pos > viewStart && pos < viewEnd) return pos;
    return pos <= viewStart ? viewStart : viewEnd;
}

double xMarkForCentre(int centre, int viewLeft, int guide) {
    return centre - viewLeft - guide;
}

double yMarkForCentre(int centre, int viewTop, int guide) {
    return centre - viewTop - guide - 1;
}

namespace {

// How far a slider's middle would run from its rest position either way on a
// track as long as the view: until it comes a hundredth of the view short of
// the view's edge. The ends of the sliders' own, shorter travel stand for
// these ends, so the zoom runs from just over 0.5 to just under 1.5 and the
// turn to just under 10 degrees either way, whatever the sliders' size.
int fullTravel(const DigitiserLayout& l) {
    return std::max(l.p / 2 - std::max(l.p / 100, 1), 0);
}

// A slider's offset from rest carried over to the full travel: its travel
// towards `start` (`before` pixels from rest) or towards the end (`after`
// pixels) spans the full travel that way.
double offsetOnFullTravel(int offset, int before, int after, const DigitiserLayout& l) {
    const int travel = offset < 0 ? before : after;
    if (offset == 0 || travel <= 0) return 0;
    return double(offset) * fullTravel(l) / travel;
}

} // namespace

bool zoomSliderInside(int top, const DigitiserLayout& l) {
    return top > l.view.top && top + l.zoomSlider.height < l.view.bottom();
}

int zoomSliderTopAfterPress(int top, int offset, const DigitiserLayout& l) {
    return zoomSliderInside(top + offset, l) ? top + offset : top;
}

int zoomSliderTopAfterDrag(int top, int offset, const DigitiserLayout& l) {
    if (!zoomSliderInside(top, l)) return top;
    return std::clamp(top + offset, l.view.top + 1, l.view.bottom() - l.zoomSlider.height - 1);
}

bool turnSliderInside(int left, const DigitiserLayout& l) {
    return left > l.view.left && left + l.turnSlider.width < l.view.right();
}

int turnSliderLeftAfterPress(int left, int offset, const DigitiserLayout& l) {
    const int at = left + offset - l.turnLabelWidth / 2;
    return turnSliderInside(at, l) ? at : left;
}

int turnSliderLeftAfterDrag(int left, int offset, const DigitiserLayout& l) {
    if (!turnSliderInside(left, l)) return left;
    return std::clamp(left + offset - l.turnLabelWidth / 2, l.view.left + 1,
                      l.view.right() - l.turnSlider.width - 1);
}

double zoomForSliderTop(int top, const DigitiserLayout& l) {
    const int rest = l.zoomSlider.top;
    const int before = rest - (l.view.top + 1);
    const int after = l.view.bottom() - l.zoomSlider.height - 1 - rest;
    return 1.0 - offsetOnFullTravel(top - rest, before, after, l) / l.view.height;
}

int angleForSliderLeft(int left, const DigitiserLayout& l) {
    const int rest = l.turnSlider.left;
    const int before = rest - (l.view.left + 1);
    const int after = l.view.right() - l.turnSlider.width - 1 - rest;
    return -roundHalfEven(200.0 * offsetOnFullTravel(left - rest, before, after, l) / l.view.width);
}

Edges viewTargetRect(int w, int h, int viewW, int viewH, double z, int ox, int oy) {
    return Edges{roundHalfEven(w / 2.0 + ox - viewW * z / 2), roundHalfEven(h / 2.0 + oy - viewH * z / 2),
                 roundHalfEven(w / 2.0 + ox + viewW * z / 2), roundHalfEven(h / 2.0 + oy + viewH * z / 2)};
}

EyeGeometry eyeGeometry(int u, int v, int r, int p) {
    EyeGeometry e;
    e.hole = Box{u - r, v - r, 2 * r + 1, 2 * r + 1};
    e.left = Box{0, v, std::max(u - r, 0), 1};
    e.right = Box{u + r + 1, v, std::max(p - (u + r + 1), 0), 1};
    e.up = Box{u, 0, 1, std::max(v - r, 0)};
    e.down = Box{u, v + r + 1, 1, std::max(p - (v + r + 1), 0)};
    return e;
}

} // namespace tabulo::digitizer
