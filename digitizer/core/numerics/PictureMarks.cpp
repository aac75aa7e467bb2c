#include "digitizer/core/numerics/PictureMarks.h"

#include <cmath>

namespace tabulo::digitizer {

namespace {

// Cosine and sine of a turn in tenths of a degree; exact for no turn.
void cosSin(int tenths, double& c, double& s) {
    if (tenths == 0) {
        c = 1;
        s = 0;
        return;
    }
    const double radians = tenths / 10.0 * (M_PI / 180.0);
    c = std::cos(radians);
    s = std::sin(radians);
}

// Offsets from the source square's centre, in the frame of a view turned by
// `tenths`: the turned picture shows the offset (ex, ey) at
// (ex c + ey s, -ex s + ey c).
PicturePoint turnedOffset(int tenths, double ex, double ey) {
    double c = 1, s = 0;
    cosSin(tenths, c, s);
    return {ex * c + ey * s, -ex * s + ey * c};
}

PicturePoint unturnedOffset(int tenths, double dx, double dy) {
    double c = 1, s = 0;
    cosSin(tenths, c, s);
    return {dx * c - dy * s, dx * s + dy * c};
}

// Where the view's bottom row (x marks) or left column (y marks) lies.
double bottomRow(const ViewTransform& t) {
    return t.side - 1;
}
constexpr double kLeftColumn = 0;

// Where the line through view points a and b meets the row v = row
// (`alongRow`) or the column u = row; a's place when it runs along it.
double crossing(const PicturePoint& a, const PicturePoint& b, double row, bool alongRow) {
    const double da = alongRow ? b.y - a.y : b.x - a.x;
    const double db = alongRow ? b.x - a.x : b.y - a.y;
    const double from = alongRow ? a.y : a.x;
    const double at = alongRow ? a.x : a.y;
    if (std::fabs(da) < 1e-12) return at;
    return at + (row - from) / da * db;
}

} // namespace

ViewTransform identityTransform(int side) {
    return ViewTransform{side, 0, side, Edges{0, 0, side, side}};
}

PicturePoint viewToPicture(const ViewTransform& t, double u, double v) {
    const double width = t.target.right - t.target.left;
    const double height = t.target.bottom - t.target.top;
    // Pixel edges from here on: the turned picture's and the source's.
    const double tx = (u + 0.5 - t.target.left) * t.turnedSide / width;
    const double ty = (v + 0.5 - t.target.top) * t.turnedSide / height;
    const PicturePoint e = unturnedOffset(t.angle, tx - t.turnedSide / 2.0, ty - t.turnedSide / 2.0);
    return {t.side / 2.0 + e.x - 0.5, t.side / 2.0 + e.y - 0.5};
}

PicturePoint pictureToView(const ViewTransform& t, double x, double y) {
    const double width = t.target.right - t.target.left;
    const double height = t.target.bottom - t.target.top;
    const PicturePoint d = turnedOffset(t.angle, x + 0.5 - t.side / 2.0, y + 0.5 - t.side / 2.0);
    return {t.target.left + (d.x + t.turnedSide / 2.0) * width / t.turnedSide - 0.5,
            t.target.top + (d.y + t.turnedSide / 2.0) * height / t.turnedSide - 0.5};
}

PictureMarks marksOnPicture(const AxisMarks& marks, const ViewTransform& t) {
    PictureMarks p;
    p.left = viewToPicture(t, marks.uL, bottomRow(t));
    p.right = viewToPicture(t, marks.uR, bottomRow(t));
    p.top = viewToPicture(t, kLeftColumn, marks.vT);
    p.bottom = viewToPicture(t, kLeftColumn, marks.vB);
    p.angle = t.angle;
    return p;
}

AxisMarks marksInView(const PictureMarks& marks, const ViewTransform& t) {
    // A mark's line on the picture: through its point, along the columns
    // (x marks) or rows (y marks) of the view it was set in.
    const PicturePoint down = unturnedOffset(marks.angle, 0, 100);
    const PicturePoint across = unturnedOffset(marks.angle, 100, 0);
    const auto where = [&](const PicturePoint& point, const PicturePoint& along, bool xMark) {
        const PicturePoint a = pictureToView(t, point.x, point.y);
        const PicturePoint b = pictureToView(t, point.x + along.x, point.y + along.y);
        return xMark ? crossing(a, b, bottomRow(t), true) : crossing(a, b, kLeftColumn, false);
    };
    return AxisMarks{where(marks.left, down, true), where(marks.right, down, true),
                     where(marks.top, across, false), where(marks.bottom, across, false)};
}

MarkFrame inMarkFrame(double u, double v, const PictureMarks& marks, const ViewTransform& t) {
    const auto frame = [&](const PicturePoint& p) {
        return turnedOffset(marks.angle, p.x - t.side / 2.0, p.y - t.side / 2.0);
    };
    const PicturePoint at = frame(viewToPicture(t, u, v));
    return MarkFrame{
        at.x, at.y,
        AxisMarks{frame(marks.left).x, frame(marks.right).x, frame(marks.top).y, frame(marks.bottom).y}};
}

} // namespace tabulo::digitizer
