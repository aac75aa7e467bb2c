#pragma once
// The shapes window's drawing: a surface table (all three coordinates in
// [0, 1]) drawn in one of nine ways onto a canvas of W x H pixels, and
// recorded at the same time as the line, shape and text objects that
// "Export and run" hands to the presentation's picture editor.
//
// Wires, cage, plates and tiles use the oblique projection
// X = x + y cos(angle), Y = z + y sin(angle), scaled separately on each axis
// to fill the canvas; rings and horizontal plates use the level chains
// projected onto plates; contour lines use the level chains in the plane of
// the table, recorded at their positions in the table's own units. Later
// primitives cover earlier ones; that is the only hidden-surface method.

#include "plot3d/core/numerics/LevelSlicing.h"
#include "plot3d/core/numerics/XyzTable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tabulo::plot3d {

using Colour = std::uint32_t; // 0x00BBGGRR
inline constexpr Colour kWhite = 0xFFFFFF;

inline Colour greyColour(int g) {
    return Colour(g) | (Colour(g) << 8) | (Colour(g) << 16);
}

struct Pixel {
    int u = 0; // to the right
    int v = 0; // downward
    bool operator==(const Pixel&) const = default;
};

// What the drawing needs of a canvas: lines and outlines in a black pen of
// width 1, fills in a colour, and texts in Arial 8 pt.
class ShapeCanvas {
public:
    virtual ~ShapeCanvas() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual void clear() = 0; // all white
    virtual void polyline(const std::vector<Pixel>& points) = 0;
    // Filled with `fill`, outlined black, closed from the last point to the first.
    virtual void polygon(const std::vector<Pixel>& points, Colour fill) = 0;
    virtual void textSize(const std::string& text, int& width, int& height) = 0;
    // The text with its top-left corner at (u, v).
    virtual void text(int u, int v, const std::string& text) = 0;
};

// The drawing types in the order of their numbers (DrawType 1..9).
enum class DrawType {
    XzWires = 1,
    YzWires,
    Rings,
    Cage,
    XzPlates,
    YzPlates,
    HorizontalPlates,
    Tiles,
    Contours,
};

// True for the types that cut the surface into levels.
inline bool slicesLevels(DrawType t) {
    return t == DrawType::Rings || t == DrawType::HorizontalPlates || t == DrawType::Contours;
}

struct DrawOptions {
    DrawType type = DrawType::Tiles;
    double viewAngle = 0.5235987755982988; // radians; 30 degrees
    Colour fillColour = kWhite;
    bool gray = true;
    bool numbers = false;
    int plateCount = 20; // below 3: no levels are sliced
    ShapeFrame frame;    // the table as read: contour positions and export margins
};

struct LinePointRecord {
    int line = 0;
    double x = 0, y = 0;
};

struct ShapeRecord {
    double cx = 0, cy = 0;
    Colour colour = kWhite;
    int fillStyle = 1;               // 1 solid, -1 a grey contour area
    std::vector<PlanePoint> offsets; // from the centre, y growing downward
};

struct TextRecord {
    double x = 0, y = 0;
    std::string rtf;
};

// What a drawing recorded, and the axis limits of the export.
struct ShapeRecords {
    int lineCount = 0;
    std::vector<LinePointRecord> linePoints;
    std::vector<ShapeRecord> shapes;
    std::vector<TextRecord> texts;
    double xFrom = 0, xTo = 0, yFrom = 0, yTo = 0;
};

// Pixel positions of every table point in the oblique projection, row by row
// (row 1 first), scaled to the canvas of w x h: u = round((X - Xmin) sx),
// v = h - round((Y - Ymin) sy) - 1 with sx = (w - 2)/(Xmax - Xmin) and
// sy = (h - 2)/(Ymax - Ymin); a zero extent puts the points on the middle line.
std::vector<Pixel> FitToImage(const XyzTable& table, double viewAngle, int w, int h);

// Clears the canvas, draws the table as `options` say and returns what was
// recorded. Rings, plates and contours slice `options.plateCount` levels.
// The table must be complete (no missing value).
ShapeRecords DrawShapes(const XyzTable& table, const DrawOptions& options, ShapeCanvas& canvas);

} // namespace tabulo::plot3d
