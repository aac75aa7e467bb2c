#include "plot3d/montaro/core/numerics/OffscreenLayout.h"

#include "shared/numerics/RoundHalfEven.h"

namespace tabulo::montaro {

OffscreenLayout offscreenLayout(OffscreenKind kind, int dpi, int clientWidth, int clientHeight) {
    OffscreenLayout l;
    l.dpi = dpi;
    l.pointSize = dpi / 70;
    l.lineWidth = dpi / 150;
    l.rectStart = roundHalfEven(dpi * 300.0 / 254.0);
    l.rectEnd = roundHalfEven(dpi * 1900.0 / 254.0);
    l.pictureSide = l.rectEnd - l.rectStart;
    const double aspect =
        clientWidth > 0 && clientHeight > 0 ? double(clientHeight) / double(clientWidth) : 1.0;
    if (aspect < 1) {
        l.width = l.pictureSide;
        l.height = l.pictureSide * aspect;
    } else {
        l.width = l.pictureSide / aspect;
        l.height = l.pictureSide;
    }
    while (l.width * l.height > kMaxOffscreenPixels) {
        l.width /= 2;
        l.height /= 2;
    }
    l.renderWidth = roundHalfEven(l.width);
    l.renderHeight = roundHalfEven(l.height);
    l.cropLeft = l.renderWidth - (95 * l.renderHeight / 100);
    l.targetLeft = kind == OffscreenKind::Print ? 0 : roundHalfEven(12.0 * l.renderHeight / 100.0);
    return l;
}

} // namespace tabulo::montaro
