#pragma once
// The colour and cut-out effects of the bitmap panel, which change a bitmap
// object's stored image for good (the renderer's levels, skews and rotation
// are applied anew at every drawing, see BitmapObjects.h). Pure functions on
// 32-bit RGB images; colours are QRgb.

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <functional>
#include <optional>

namespace tabulo::presentation {

// Every pixel's three components := (blue + green + red) div 3.
QImage monitorGray(const QImage& image);

// Every component := component x the tone's matching component div 255.
QImage toneBitmap(const QImage& image, QRgb tone);

// Pixels whose red, green and blue each differ from `from`'s by less than 16
// become `to`; the others stay.
void replaceColor(QImage& image, QRgb from, QRgb to);

// A black-and-white dither for black-and-white printers. Over all components
// the largest value hi and the smallest lo give c = lo + (hi - lo)^2 x 12 div
// 100; a pixel of grey g = (b + g + r) div 3 becomes black when g = 0, white
// when g >= 251, and otherwise black exactly when c >= u x g^2 for a uniform
// u in [0, 1) drawn from `random` (one draw per such pixel, row by row).
QImage printerGray(const QImage& image, const std::function<double()>& random);

// Each row reversed left to right.
QImage mirrored(const QImage& image);

// Where a marked rectangle (two corners in picture pixels, in either order)
// meets an image of `size` whose top-left corner lies at `imageTopLeft`, in
// the image's coordinates; empty when the corners coincide on an axis or the
// rectangle misses the image. The far corner is exclusive.
QRect markedRectOnImage(QPoint anchor, QPoint lastPos, QPoint imageTopLeft, QSize size);

// `rect` of the image filled with `colour`.
void fillImageRect(QImage& image, const QRect& rect, QRgb colour);

// A white image of the same size holding only `rect` of the image.
QImage keepOnlyRect(const QImage& image, const QRect& rect);

// The image drawn onto `picture` at `imageTopLeft` with source AND NOT
// destination (pixels of `transparent` not drawn) and the same square read
// back: a pixel stays where the picture is black and turns black where it is
// white. Outside the picture the image meets white.
QImage maskedByPicture(const QImage& image, const QImage& picture, QPoint imageTopLeft,
                       std::optional<QRgb> transparent);

} // namespace tabulo::presentation
