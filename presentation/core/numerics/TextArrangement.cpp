/*
 * Turns a row of measured glyphs into pixel positions and escapements. arrangeGlyphs converts the
 * anchor to pixels once and then visits the glyphs in order: the straight layouts add up widths in
 * pixels, while the circular ones step an angle, compute in axis units and map each point to the
 * picture. A glyph whose position fails checkedPixel yields an empty entry, so for a valid
 * arrangement the output stays index for index with the input.
 */
#include "presentation/core/numerics/TextArrangement.h"

#include "shared/numerics/PixelMath.h"
#include "shared/numerics/RoundHalfEven.h"

#include <cmath>
#include <numbers>

namespace tabulo::presentation {

namespace {

constexpr double kPi = std::numbers::pi;

std::optional<GlyphPlace> place(double x, double y, int escapement) {
    const auto px = checkedPixel(x);
    const auto py = checkedPixel(y);
    if (!px || !py) return std::nullopt;
    return GlyphPlace{*px, *py, escapement};
}

} // namespace

// Half circles divide pi by the n - 1 gaps, so the first and last glyph sit on the two ends; a
// full circle divides by n, since its end point is its start. Five glyphs in arrangement 2 step by
// -pi/4, four in arrangement 4 by -pi/2.
double arrangementAngleStep(int arrangement, int n) {
    switch (arrangement) {
    case 2:
    case 6:
        return n > 1 ? -kPi / (n - 1) : 0.0;
    case 3:
    case 7:
        return n > 1 ? kPi / (n - 1) : 0.0;
    case 4:
    case 8:
        return n > 0 ? -2 * kPi / n : 0.0;
    default:
        return 0.0;
    }
}

std::vector<std::optional<GlyphPlace>> arrangeGlyphs(const TextAnchor& a, std::span<const GlyphBox> glyphs,
                                                     const ArrangementFrame& f) {
    std::vector<std::optional<GlyphPlace>> out;
    if (a.arrangement < 1 || a.arrangement > 8) return out;
    out.reserve(glyphs.size());
    const FrameGeometry& g = f.frame;
    const AxisMapping& m = f.mapping;
    const int n = static_cast<int>(glyphs.size());
    const double step = arrangementAngleStep(a.arrangement, n);

    const double x0Real = m.pictureXReal(g, a.x);
    double y0Real = m.pictureYReal(g, a.y);
    const auto x0 = checkedPixel(x0Real);
    // Not const, because arrangement 1 may move it to the X label baseline. axisFontHeight is
    // negative, so a bottom of 400 and a height of -20 make the range 420 to 440.
    auto y0 = checkedPixel(y0Real);
    // Axis titles placed one to two label heights under the frame sit on the
    // line of the X labels.
    if (a.arrangement == 1 && y0 && g.bottom - f.axisFontHeight <= *y0 &&
        *y0 <= g.bottom - 2 * f.axisFontHeight)
        y0 = f.xLabelBaseline;

    double acc = 0; // horizontal advance
    const double r = a.radiusOrAngle;
    for (int i = 0; i < n; ++i) {
        const GlyphBox& c = glyphs[i];
        // The division by 12 is an integer one: 30 twips at scale 1.5 give 2 * 1.5 = 3 pixels.
        const int lift = roundHalfEven((c.offsetTwips / 12) * f.scale);
        const double w = c.width, h = c.height;
        // Circles start at their left end, theta = pi. A negative step then passes pi/2, where the
        // axis y is largest, and a positive one 3pi/2, where it is smallest.
        const double theta = kPi + i * step;
        switch (a.arrangement) {
        case 1:
            out.push_back(x0 && y0 ? place(*x0 + acc, static_cast<double>(*y0) - lift, 0) : std::nullopt);
            acc += w;
            break;
        // acc runs along the slanted line and is split into x and y; picture y grows downwards,
        // hence the minus. With r = 30 and acc = 100 a glyph lies 87 pixels right and 50 up, with
        // escapement 300.
        case 5: {
            const double alpha = r * kPi / 180;
            const int esc = roundHalfEven(10 * r);
            if (x0 && y0)
                out.push_back(
                    place(std::nearbyint(*x0 + std::cos(alpha) * acc),
                          std::nearbyint(*y0 - std::sin(alpha) * acc - (c.offsetTwips / 12) * f.scale), esc));
            else
                out.push_back(std::nullopt);
            acc += w;
            break;
        }
        default: {
            const bool hanging = a.arrangement == 7;
            // The height is in pixels and the radius in x units, so xRange / width converts it: h
            // = 12, xRange 10 and width 500 shorten r by 0.06, or lengthen it by 0.08 for hanging
            // letters.
            const double rc =
                hanging ? r + (h / 3) * m.xRange / g.width() : r - (h / 4) * m.xRange / g.width();
            const double cx = a.x + std::cos(theta) * rc;
            const double cy = a.y + std::sin(theta) * rc * m.yRange / m.xRange;
            const double mx = m.pictureXReal(g, cx);
            const double my = m.pictureYReal(g, cy);
            if (a.arrangement <= 4) {
                const auto py = checkedPixel(my + h / 3);
                out.push_back(py ? place(std::nearbyint(mx - w / 2), static_cast<double>(*py) - lift, 0)
                                 : std::nullopt);
            } else if (hanging) {
                // Steps back half a width along the tangent to centre the glyph on its angle. At
                // theta = 3pi/2 this is w / 2 to the left, with escapement 2700 + 900 = 3600, a
                // full turn.
                const auto py = checkedPixel(my + w * std::cos(theta) / 2);
                out.push_back(py ? place(std::nearbyint(mx + w * std::sin(theta) / 2),
                                         static_cast<double>(*py) - lift,
                                         roundHalfEven(theta * 1800 / kPi + 900))
                                 : std::nullopt);
            } else {
                // The same centring for standing letters: at theta = pi/2 the glyph moves w / 2
                // left with escapement 0, and at theta = pi it moves w / 2 down with escapement
                // 900.
                const auto py = checkedPixel(my - w * std::cos(theta) / 2);
                out.push_back(py ? place(std::nearbyint(mx - w * std::sin(theta) / 2),
                                         static_cast<double>(*py) - lift,
                                         roundHalfEven(theta * 1800 / kPi - 900))
                                 : std::nullopt);
            }
            break;
        }
        }
    }
    return out;
}

} // namespace tabulo::presentation
