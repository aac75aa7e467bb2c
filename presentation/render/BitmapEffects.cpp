/*
 * Recolours, cuts out and masks images after bringing them to 32-bit RGB, so that rows can be
 * handled as arrays of QRgb. The recolouring functions pass a per-pixel function to mapPixels,
 * which works on a copy; replaceColor and fillImageRect then store their result in the caller's
 * image. markedRectOnImage turns a marking in picture pixels into image coordinates, the ones that
 * fillImageRect and keepOnlyRect clip and use.
 */
#include "presentation/render/BitmapEffects.h"

#include <algorithm>

namespace tabulo::presentation {

namespace {

// An image already in the format is returned as a shared copy; its pixels are duplicated only when
// a caller asks for a writable scanLine.
QImage rgb32(const QImage& image) {
    return image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
}

// Calls `f(pixel)` on every pixel of a detached copy of the image.
template <typename F> QImage mapPixels(const QImage& image, F f) {
    QImage out = rgb32(image);
    const int w = out.width();
    // The order matters to printerGray, whose function draws random numbers: it settles which
    // pixel gets which draw.
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = f(line[x]);
    }
    return out;
}

int greyOf(QRgb p) {
    return (qRed(p) + qGreen(p) + qBlue(p)) / 3;
}

} // namespace

QImage monitorGray(const QImage& image) {
    return mapPixels(image, [](QRgb p) {
        const int g = greyOf(p);
        return qRgb(g, g, g);
    });
}

QImage toneBitmap(const QImage& image, QRgb tone) {
    // A tone component of 255 keeps the pixel's component and 0 removes it; 200 with a tone of 128
    // gives 200 * 128 / 255 = 100.
    const int tr = qRed(tone), tg = qGreen(tone), tb = qBlue(tone);
    return mapPixels(
        image, [=](QRgb p) { return qRgb(qRed(p) * tr / 255, qGreen(p) * tg / 255, qBlue(p) * tb / 255); });
}

void replaceColor(QImage& image, QRgb from, QRgb to) {
    const int fr = qRed(from), fg = qGreen(from), fb = qBlue(from);
    // Rebuilt without the alpha of `to`, so replaced pixels are opaque. A `from` component of 100
    // matches 85 to 115.
    const QRgb target = qRgb(qRed(to), qGreen(to), qBlue(to));
    image = mapPixels(image, [=](QRgb p) {
        const bool near =
            std::abs(qRed(p) - fr) < 16 && std::abs(qGreen(p) - fg) < 16 && std::abs(qBlue(p) - fb) < 16;
        return near ? target : p;
    });
}

QImage printerGray(const QImage& image, const std::function<double()>& random) {
    const QImage src = rgb32(image);
    // Both start at or beyond the far end of the component range, so the first pixel sets them.
    int hi = 0, lo = 256;
    for (int y = 0; y < src.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int x = 0; x < src.width(); ++x) {
            const QRgb p = line[x];
            hi = std::max({hi, qRed(p), qGreen(p), qBlue(p)});
            lo = std::min({lo, qRed(p), qGreen(p), qBlue(p)});
        }
    }
    // Full contrast, lo = 0 and hi = 255, gives c = 7803. Grey 88 has the square 7744 and always
    // turns black, while grey 200 has 40000 and turns black for about one draw in five.
    const long long c = lo + static_cast<long long>(hi - lo) * (hi - lo) * 12 / 100;
    const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
    return mapPixels(src, [&](QRgb p) {
        const int g = greyOf(p);
        if (g == 0) return black;
        if (g >= 251) return white;
        return static_cast<double>(c) >= random() * g * g ? black : white;
    });
}

QImage mirrored(const QImage& image) {
    return rgb32(image).mirrored(true, false);
}

QRect markedRectOnImage(QPoint anchor, QPoint lastPos, QPoint imageTopLeft, QSize size) {
    const int left = std::max(std::min(anchor.x(), lastPos.x()), imageTopLeft.x()) - imageTopLeft.x();
    const int right =
        std::min(std::max(anchor.x(), lastPos.x()), imageTopLeft.x() + size.width()) - imageTopLeft.x();
    const int top = std::max(std::min(anchor.y(), lastPos.y()), imageTopLeft.y()) - imageTopLeft.y();
    const int bottom =
        std::min(std::max(anchor.y(), lastPos.y()), imageTopLeft.y() + size.height()) - imageTopLeft.y();
    if (right <= left || bottom <= top) return QRect();
    return QRect(left, top, right - left, bottom - top);
}

void fillImageRect(QImage& image, const QRect& rect, QRgb colour) {
    const QRect r = rect & image.rect();
    // Returning before the conversion leaves the image and its format untouched when nothing is to
    // be filled.
    if (r.isEmpty()) return;
    image = rgb32(image);
    const QRgb c = qRgb(qRed(colour), qGreen(colour), qBlue(colour));
    for (int y = r.top(); y <= r.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // QRect::right() is the last column inside the rectangle, so the end pointer needs one
        // more.
        std::fill(line + r.left(), line + r.right() + 1, c);
    }
}

QImage keepOnlyRect(const QImage& image, const QRect& rect) {
    const QImage src = rgb32(image);
    QImage out(src.size(), QImage::Format_RGB32);
    out.fill(Qt::white);
    const QRect r = rect & src.rect();
    for (int y = r.top(); y <= r.bottom() && !r.isEmpty(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        auto* to = reinterpret_cast<QRgb*>(out.scanLine(y));
        std::copy(from + r.left(), from + r.right() + 1, to + r.left());
    }
    return out;
}

QImage maskedByPicture(const QImage& image, const QImage& picture, QPoint imageTopLeft,
                       std::optional<QRgb> transparent) {
    QImage out = rgb32(image);
    const QImage pic = rgb32(picture);
    // Whole pixel words are compared below, so the key needs the same opaque top byte as an RGB32
    // pixel.
    const QRgb key = transparent ? (*transparent | 0xFF000000u) : 0;
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        // imageTopLeft may put part of the image outside the picture on any side; such rows and
        // columns take white as their destination.
        const int py = y + imageTopLeft.y();
        const QRgb* picLine =
            py >= 0 && py < pic.height() ? reinterpret_cast<const QRgb*>(pic.constScanLine(py)) : nullptr;
        for (int x = 0; x < out.width(); ++x) {
            const int px = x + imageTopLeft.x();
            const QRgb dest = picLine && px >= 0 && px < pic.width() ? picLine[px] : qRgb(255, 255, 255);
            // The test uses the image's own pixel before it is overwritten. Otherwise each bit
            // survives only where the destination bit is 0: 0xF0 over 0x3C gives 0xC0.
            if (transparent && line[x] == key)
                line[x] = dest; // not drawn: the picture shows through
            else
                line[x] = 0xFF000000u | (line[x] & ~dest & 0x00FFFFFFu);
        }
    }
    return out;
}

} // namespace tabulo::presentation
