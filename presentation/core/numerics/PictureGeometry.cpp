/*
 * Turns percentages and axis units into whole pixels and lists the lines of the axis marks.
 * frameGeometry comes first, since the mappings and axisMarks take their edges, sizes and inset
 * from its result. Picture positions count from the picture's corner, layer positions from the
 * inner rectangle. Pixel y grows downwards while axis y grows upwards, which is why the vertical
 * formulas are flipped.
 */
#include "presentation/core/numerics/PictureGeometry.h"

#include "shared/numerics/PixelMath.h"
#include "shared/numerics/RoundHalfEven.h"

#include <algorithm>
#include <cstdint>

namespace tabulo::presentation {

FrameGeometry frameGeometry(int side, int leftPercent, int rightPercent, int topPercent, int bottomPercent) {
    FrameGeometry g;
    g.side = side;
    g.inset = side / 31;
    // An edge may lie up to one picture side beyond the picture; the rest of
    // an int's range would overflow the frame's width and height.
    const auto edge = [side](int percent) {
        // The 64-bit value is limited before it is narrowed to int: for side 600, 15 % gives 90,
        // and 300 % gives 1800, cut to 1200.
        const std::int64_t e = roundHalfEven64(static_cast<double>(side) * percent / 100);
        return static_cast<int>(std::clamp<std::int64_t>(e, -side, 2 * std::int64_t(side)));
    };
    g.left = edge(leftPercent);
    g.right = edge(rightPercent);
    g.top = edge(topPercent);
    g.bottom = edge(bottomPercent);
    return g;
}

std::optional<int> AxisMapping::pictureX(const FrameGeometry& g, double x) const {
    const auto v = checkedPixel(static_cast<double>(x - xMin) / xRange * g.width());
    if (!v) return std::nullopt;
    return g.left + *v;
}

std::optional<int> AxisMapping::pictureY(const FrameGeometry& g, double y) const {
    // With the default range 0 to 10 and a height of 400, y = 2.5 gives 0.75 * 400 = 300 pixels
    // below the top edge.
    const auto v = checkedPixel((1 - static_cast<double>(y - yMin) / yRange) * g.height());
    if (!v) return std::nullopt;
    return g.top + *v;
}

std::optional<int> AxisMapping::layerX(const FrameGeometry& g, double x, bool mirrored) const {
    // For range 0 to 10, width 400 and inset 19, x = 2 maps to 80 - 19 = 61, or mirrored to 320 -
    // 19 = 301.
    const double d = mirrored ? xMax - x : x - xMin;
    return checkedPixel(d / xRange * g.width() - g.inset);
}

std::optional<int> AxisMapping::layerY(const FrameGeometry& g, double y) const {
    return checkedPixel((1 - static_cast<double>(y - yMin) / yRange) * g.height() - g.inset);
}

int axisLabelCount(int divisions, bool boxMode, bool endMarks) {
    // Five divisions have four inner marks and so four labels, five on an open axis with end
    // marks.
    return !boxMode && endMarks ? divisions : divisions - 1;
}

std::vector<Segment> axisMarks(const FrameGeometry& g, const MarkOptions& o) {
    std::vector<Segment> s;
    const int L = g.left, R = g.right, T = g.top, B = g.bottom;
    const int half = g.markHalf();
    const int nx = o.xDivisions, ny = o.yDivisions;
    // The steps stay real and each main mark is rounded from its own multiple, so errors do not
    // add up: width 402 in 5 parts puts marks at 80, 161, 241 and 322.
    const double stepX = static_cast<double>(g.width()) / nx;
    const double stepY = static_cast<double>(g.height()) / ny;

    // A main mark on the bottom or top edge at x, on the left or right edge at y.
    const auto mainBottom = [&](int x) {
        // Both forms are 2 * half long; the plain one lies wholly inside the frame, the crossing
        // one is centred on its line.
        if (o.marksCross)
            s.push_back({x, B - half, x, B + half});
        else
            s.push_back({x, B, x, B - 2 * half});
    };
    const auto mainTop = [&](int x) {
        if (o.marksCross)
            s.push_back({x, T + half, x, T - half});
        else
            s.push_back({x, T, x, T + 2 * half});
    };
    const auto mainLeft = [&](int y) {
        if (o.marksCross)
            s.push_back({L + half, y, L - half, y});
        else
            s.push_back({L, y, L + 2 * half, y});
    };
    const auto mainRight = [&](int y) {
        if (o.marksCross)
            s.push_back({R - half, y, R + half, y});
        else
            s.push_back({R, y, R - 2 * half, y});
    };
    const auto interX = [&](int x) {
        // Intermediate marks are half as long as main marks and point inwards even when the main
        // marks cross.
        if (o.boxMode) s.push_back({x, T, x, T + half});
        s.push_back({x, B, x, B - half});
    };
    const auto interY = [&](int y) {
        s.push_back({L, y, L + half, y});
        if (o.boxMode) s.push_back({R, y, R - half, y});
    };

    // X: the intermediate marks of the first division, then each main mark
    // with the intermediate marks after it. None at the corners.
    const int kx = o.xInterCount;
    const double minorX = stepX / kx;
    if (o.xInter)
        for (int i = 1; i <= kx; ++i)
            interX(roundHalfEven(L + i * minorX));
    for (int i = 1; i <= nx - 1; ++i) {
        const int x = roundHalfEven(L + i * stepX);
        if (o.boxMode) mainTop(x);
        mainBottom(x);
        if (o.xInter)
            for (int j = 1; j <= kx - 1; ++j)
                interX(roundHalfEven(L + i * stepX + j * minorX));
    }

    // Y, measured upwards from the bottom edge.
    const int ky = o.yInterCount;
    const double minorY = stepY / ky;
    if (o.yInter)
        for (int i = 1; i <= ky - 1; ++i)
            interY(roundHalfEven(B - i * minorY));
    for (int i = 1; i <= ny - 1; ++i) {
        const int y = roundHalfEven(B - i * stepY);
        mainLeft(y);
        if (o.boxMode) mainRight(y);
        if (o.yInter)
            for (int j = 1; j <= ky - 1; ++j)
                interY(roundHalfEven(B - i * stepY - j * minorY));
    }

    // The ends of an open axis pair.
    if (!o.boxMode) {
        if (o.endMarks) {
            // The division loops stop before the last division, so the far end of each open axis
            // gets its mark here.
            mainLeft(T);
            mainBottom(R);
        } else {
            // Each arrowhead is two strokes from the axis tip: with half = 9 they run 18 pixels
            // back and 4 to either side.
            s.push_back({L, T, L - half / 2, T + 2 * half});
            s.push_back({L, T, L + half / 2, T + 2 * half});
            s.push_back({R, B, R - 2 * half, B + half / 2});
            s.push_back({R, B, R - 2 * half, B - half / 2});
        }
    }
    return s;
}

} // namespace tabulo::presentation
