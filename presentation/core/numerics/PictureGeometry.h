#pragma once
// Geometry of a presentation picture: the editor's sizes from the screen
// height, the axis frame in pixels from its percentages, the mapping from axis
// units to picture and layer pixels, and the axis marks.
//
// Round is half to even; div truncates towards zero. A position that is not
// finite or lies far outside any canvas maps to no pixel (std::nullopt), so
// callers skip it.

#include <optional>
#include <vector>

namespace tabulo::presentation {

// The picture side while editing: Screen.Height * 72 div 100.
inline int editorSideFor(int screenHeight) {
    return screenHeight * 72 / 100;
}
// Where the picture starts below the top of the editor's canvas.
inline int pictureTopFor(int screenHeight) {
    return screenHeight * 4 / 150;
}
// The sides a picture can be rendered at.
inline constexpr int kMinPictureSide = 16;
inline constexpr int kMaxPictureSide = 8000;

// The axis frame of a picture of `side` pixels, and the inner rectangle that
// the object layer covers.
struct FrameGeometry {
    int side = 0;
    int inset = 0; // side div 31
    int left = 0, right = 0, top = 0, bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    int innerLeft() const { return left + inset; }
    int innerTop() const { return top + inset; }
    int innerRight() const { return right - inset; }
    int innerBottom() const { return bottom - inset; }
    int layerWidth() const { return innerRight() - innerLeft(); }
    int layerHeight() const { return innerBottom() - innerTop(); }
    // Half the length of a main mark.
    int markHalf() const { return inset / 2; }
    bool operator==(const FrameGeometry&) const = default;
};

// Each edge is limited to one picture side beyond the picture (-100 % to
// 200 %), so the frame's sizes stay within an int.
FrameGeometry frameGeometry(int side, int leftPercent, int rightPercent, int topPercent, int bottomPercent);

// Axis units to pixels: x from `xMin` on the frame's left edge to `xMax` on
// its right, y from `yMin` on the bottom to `yMax` on the top. Before any
// axis range was valid both axes run from 0 to 10.
struct AxisMapping {
    double xMin = 0, xMax = 10, xRange = 10;
    double yMin = 0, yMax = 10, yRange = 10;

    // Unrounded picture coordinates.
    double pictureXReal(const FrameGeometry& g, double x) const {
        return (x - xMin) / xRange * g.width() + g.left;
    }
    double pictureYReal(const FrameGeometry& g, double y) const {
        return (1 - (y - yMin) / yRange) * g.height() + g.top;
    }
    std::optional<int> pictureX(const FrameGeometry& g, double x) const;
    std::optional<int> pictureY(const FrameGeometry& g, double y) const;
    // Layer coordinates (the layer starts at the inner rectangle); `mirrored`
    // measures x from the right end (a reversed x axis).
    std::optional<int> layerX(const FrameGeometry& g, double x, bool mirrored = false) const;
    std::optional<int> layerY(const FrameGeometry& g, double y) const;
    // Pixels covered by a length in axis units.
    double xPixels(const FrameGeometry& g, double dx) const { return dx / xRange * g.width(); }
    double yPixels(const FrameGeometry& g, double dy) const { return dy / yRange * g.height(); }
    bool operator==(const AxisMapping&) const = default;
};

// What the marks of the frame depend on.
struct MarkOptions {
    int xDivisions = 5; // "Divide X by", 1..20
    int yDivisions = 5;
    bool boxMode = true;     // closed box; otherwise only the left and bottom axes
    bool marksCross = false; // main marks cross the frame line
    bool endMarks = true;    // axis mode: a mark at each axis end instead of an arrowhead
    bool xInter = false;     // intermediate marks
    int xInterCount = 2;
    bool yInter = false;
    int yInterCount = 2;
};

struct Segment {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool operator==(const Segment&) const = default;
};

// Every mark, end mark and arrowhead line of the frame, in drawing order.
std::vector<Segment> axisMarks(const FrameGeometry& g, const MarkOptions& o);

// Label count of an axis: one label per inner main mark, one more at the end
// of an open axis with end marks.
int axisLabelCount(int divisions, bool boxMode, bool endMarks);

} // namespace tabulo::presentation
