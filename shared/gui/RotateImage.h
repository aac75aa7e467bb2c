#pragma once
// Turning a picture about its centre, for the windows in which the user
// straightens or rotates a picture.

#include <QImage>
#include <QRgb>

namespace tabulo {

// Which way a positive angle turns the picture as it is seen on the screen.
enum class TurnSense { CounterClockwise, Clockwise };

// `source` turned by `degrees` about its centre onto a new image just large
// enough for the whole turned picture: ceil(w|cos| + h|sin|) by
// ceil(w|sin| + h|cos|). Every pixel takes the source pixel nearest to the
// point it comes from (no smoothing); pixels that come from outside the
// source get `fill`. An angle of 0 gives an exact copy and multiples of 90
// degrees give exact quarter turns. The result is RGB32, or ARGB32 when the
// source has an alpha channel (then `fill` keeps its alpha). A null source
// or a non-finite angle gives a null image.
QImage rotateImage(const QImage& source, double degrees, QRgb fill,
                   TurnSense positive = TurnSense::CounterClockwise);

} // namespace tabulo
