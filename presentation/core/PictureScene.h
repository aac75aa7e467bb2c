#pragma once
// The objects of a picture read from its tables into numbers: which rows take
// part, their values as doubles (NaN where a cell holds no number), the
// groupings of lines and shapes, the spline samples and the parsed rich
// texts. The renderer draws from this; it is rebuilt per table only when the
// table (or the count that limits it) changed, so a redraw does not convert
// text again.

#include "presentation/core/PictureDocument.h"
#include "presentation/core/PictureStyles.h"
#include "presentation/core/numerics/PointLines.h"
#include "shared/core/RtfText.h"

#include <QString>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace tabulo::presentation {

// Bitmap table rows whose cells 1 to 15 are all filled.
struct BitmapItem {
    int row = 0;
    double x = NAN, y = NAN;          // centre, axis units
    bool top = false;                 // "Horni"; "Dolni" draws underneath
    double width = NAN, height = NAN; // axis units at 100 %
    bool transparent = false;         // "Pruhled"
    double widthPercent = NAN, heightPercent = NAN;
    // The effects as their cells hold them ("0" or "128" means none).
    QString skewXText, skewYText, rotationText, brightnessText, contrastText;
    double skewX = NAN, skewY = NAN, rotation = NAN;
    int brightness = 128, contrast = 128;
    std::optional<TColor> transparentColour;
};

struct PointItem {
    int row = 0;
    double x = NAN, y = NAN;
    long long kind = 0;
    double size = NAN;
    std::optional<long long> colourCode;
    double penWidth = NAN;
};

// A line-table row that takes part in a line (cells 1, 2, 3, 8, 9, 10, 11
// filled).
struct LineRowItem {
    int row = 0;
    double x = NAN, y = NAN;
    bool hasControls = false; // cells 4 to 7 filled
    double c1x = NAN, c1y = NAN, c2x = NAN, c2y = NAN;
    std::optional<long long> style, colourCode, kind;
    double penWidth = NAN;
    // The next table row's point, when that row has cells 2 and 3.
    bool hasNext = false;
    double nextX = NAN, nextY = NAN;
};

struct PointLineItem {
    int number = 0;
    std::vector<LineRowItem> rows;
    // Spline lines (last row of kind 3): their samples in axis units.
    std::optional<SplineLineSamples> spline;
};

struct FunctionLineItem {
    int number = 0;
    bool hasPen = false;
    std::optional<long long> style, colourCode;
    double penWidth = NAN;
    std::vector<double> x, y; // NaN where a sample does not convert: the line breaks there
};

struct ShapeItem {
    int number = 0;
    double x = NAN, y = NAN; // centre
    std::optional<long long> colour;
    std::optional<long long> fillStyle;
    double penWidth = NAN;
    bool blackBorder = false;                       // cell 9 is "2"
    std::vector<std::pair<double, double>> offsets; // vertex offsets, axis units, y downwards
    QString lastKind;                               // cell 8 of the shape's last row: "1" pie, "2" arc
};

struct TextItem {
    int row = 0;
    double x = NAN, y = NAN;
    long long arrangement = 0;
    bool hasRadius = false;
    double radiusOrAngle = NAN;
    RtfText text; // empty when the RTF could not be read
};

class PictureScene {
public:
    // Brings every part up to date with the document; parts whose table and
    // limiting count did not change are kept.
    void update(const PictureDocument& doc);

    const std::vector<BitmapItem>& bitmaps() const { return m_bitmaps; }
    const std::vector<PointItem>& points() const { return m_points; }
    const std::vector<PointLineItem>& pointLines() const { return m_pointLines; }
    const std::vector<FunctionLineItem>& functionLines() const { return m_functionLines; }
    const std::vector<ShapeItem>& shapes() const { return m_shapes; }
    const std::vector<TextItem>& texts() const { return m_texts; }
    // Changes whenever that part was read again.
    std::uint64_t version(PictureTable t) const { return m_versions[static_cast<int>(t)]; }

private:
    struct Key {
        std::uint64_t revision = 0;
        long long limit = -1;
        bool operator==(const Key&) const = default;
    };
    std::optional<Key> m_keys[kPictureTableCount];
    std::uint64_t m_versions[kPictureTableCount] = {};
    std::vector<BitmapItem> m_bitmaps;
    std::vector<PointItem> m_points;
    std::vector<PointLineItem> m_pointLines;
    std::vector<FunctionLineItem> m_functionLines;
    std::vector<ShapeItem> m_shapes;
    std::vector<TextItem> m_texts;
    std::map<QString, RtfText> m_rtfCache; // RTF source -> runs, kept across rebuilds
};

} // namespace tabulo::presentation
