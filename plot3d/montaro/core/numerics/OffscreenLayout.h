#pragma once
// The arithmetic of the viewer's offscreen pictures: at `dpi` the print
// rectangle runs from 30 mm to 190 mm of the page, its side is the picture
// side; the scene is rendered with the window's aspect at that side (halved
// while it has more than 10 485 760 pixels) and a square of the render's
// height is cut from it.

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
    // The square picture has the render's height as its side; the block of
    // the render from x = cropLeft on lands at x = targetLeft of it.
    int cropLeft = 0;
    int targetLeft = 0;
};

// `clientWidth` x `clientHeight`: the view's size in pixels.
OffscreenLayout offscreenLayout(OffscreenKind kind, int dpi, int clientWidth, int clientHeight);

} // namespace tabulo::montaro
