#pragma once
// Where each character of a text object goes: horizontal, slanted by an
// angle, or spread over a half or full circle, upright or turned along it.
//
// Arrangements (the text table's column 5): 1 horizontal; 2 upper half
// circle, upright letters; 3 lower half circle, upright; 4 full circle,
// upright; 5 slanted by an angle; 6 upper half circle, letters standing on it;
// 7 lower half circle, letters hanging from it; 8 full circle, standing.
// Positions are the characters' bottom-left corners in picture pixels.

#include "presentation/core/numerics/PictureGeometry.h"

#include <optional>
#include <span>
#include <vector>

namespace tabulo::presentation {

// One character as its font measures it, before any turning.
struct GlyphBox {
    int width = 0;
    int height = 0;
    int offsetTwips = 0; // raised (> 0) or lowered (< 0)
};

struct GlyphPlace {
    int x = 0, y = 0;
    int escapement = 0; // tenths of a degree
    bool operator==(const GlyphPlace&) const = default;
};

// What the arrangement is measured against.
struct ArrangementFrame {
    FrameGeometry frame;
    AxisMapping mapping;
    double scale = 1.0;
    int axisFontHeight = 0; // negative: the axis labels' character height
    int xLabelBaseline = 0; // bottom of the X labels
};

struct TextAnchor {
    int arrangement = 1;
    double x = 0, y = 0;      // axis units
    double radiusOrAngle = 0; // x units, or degrees for arrangement 5
};

// One place per glyph; std::nullopt for a glyph that falls off every canvas.
// An arrangement outside 1..8 places nothing.
std::vector<std::optional<GlyphPlace>>
arrangeGlyphs(const TextAnchor& anchor, std::span<const GlyphBox> glyphs, const ArrangementFrame& f);

// The angle step between characters on a circle (radians); a single
// character on a half circle does not step.
double arrangementAngleStep(int arrangement, int characterCount);

} // namespace tabulo::presentation
