#pragma once
// The arithmetic of the viewer's offscreen pictures: at `dpi` the print
// rectangle runs from 30 mm to 190 mm of the page, its side is the picture
// side; the scene is laid out at that side with the window's aspect (both
// halved while the layout, or its height's square where that is larger, has
// more than 10 485 760 pixels) and the square of its height is rendered,
// from the view's right part: the window's panel covers the left part.

namespace tabulo::montaro {

enum class OffscreenKind { Print = 1, Copy = 2, Export = 3 };

inline constexpr double kMaxOffscreenPixels = 10485760.0;

struct OffscreenLayout {
    int dpi = 300;
    int rectStart = 0; // left = top, printer pixels
    int rectEnd = 0;   // right = bottom
    int pictureSide = 0;
    double width = 0, height = 0; // the render size before rounding
    int renderWidth = 0, renderHeight = 0;
    int pointSize = 0, lineWidth = 0; // dpi / 70, dpi / 150
    // The square picture has the render's height as its side. Its columns
    // from targetLeft on show the view from render column cropLeft on; the
    // columns left of targetLeft stay white. Where the view is too narrow
    // for the square, the picture goes on beyond the view's right edge.
    int cropLeft = 0;
    int targetLeft = 0;
};

// `clientWidth` x `clientHeight`: the view's size in pixels, of which the
// left `coveredWidth` pixels lie under the window's panel.
OffscreenLayout offscreenLayout(OffscreenKind kind, int dpi, int clientWidth, int clientHeight,
                                int coveredWidth = 0);

} // namespace tabulo::montaro
