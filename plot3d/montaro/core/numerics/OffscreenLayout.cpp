#include "plot3d/montaro/core/numerics/OffscreenLayout.h"

#include "shared/numerics/RoundHalfEven.h"

#include <algorithm>

namespace tabulo::montaro {

OffscreenLayout offscreenLayout(OffscreenKind kind, int dpi, int clientWidth, int clientHeight,
                                int coveredWidth) {
    OffscreenLayout l;
    l.dpi = dpi;
    l.pointSize = dpi / 70;
    l.lineWidth = dpi / 150;
    l.rectStart = roundHalfEven(dpi * 300.0 / 254.0);
    l.rectEnd = roundHalfEven(dpi * 1900.0 / 254.0);
    l.pictureSide = l.rectEnd - l.rectStart;
    const bool sized = clientWidth > 0 && clientHeight > 0;
    const double aspect = sized ? double(clientHeight) / double(clientWidth) : 1.0;
    if (aspect < 1) {
        l.width = l.pictureSide;
        l.height = l.pictureSide * aspect;
    } else {
        l.width = l.pictureSide / aspect;
        l.height = l.pictureSide;
    }
    // A view taller than wide renders the square of its height.
    while (std::max(l.width, l.height) * l.height > kMaxOffscreenPixels) {
        l.width /= 2;
        l.height /= 2;
    }
    l.renderWidth = roundHalfEven(l.width);
    l.renderHeight = roundHalfEven(l.height);
    l.targetLeft = kind == OffscreenKind::Print ? 0 : roundHalfEven(12.0 * l.renderHeight / 100.0);
    // A wide view gives the square of its right part; in a narrower one the
    // square starts where the panel ends, so it never shows what the panel
    // hides.
    const int covered =
        sized ? roundHalfEven(double(std::clamp(coveredWidth, 0, clientWidth)) * l.renderWidth / clientWidth)
              : 0;
    l.cropLeft = std::max(l.renderWidth - (95 * l.renderHeight / 100), covered);
    return l;
}

} // namespace tabulo::montaro
