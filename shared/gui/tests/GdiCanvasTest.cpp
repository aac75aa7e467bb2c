// The drawing conventions of the canvas, checked on pixels.
#include "shared/gui/GdiCanvas.h"

#include <gtest/gtest.h>

namespace tabulo::gdi {
namespace {

constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kRed = 0x0000FF;
constexpr TColor kBlue = 0xFF0000;

QImage blank(int w, int h, TColor c = kWhite) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(toRgb(c));
    return img;
}

TColor at(const QImage& img, int x, int y) {
    return fromRgb(img.pixel(x, y));
}

// Bounding box of the pixels that differ from `background`.
QRect inked(const QImage& img, TColor background) {
    QRect r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (at(img, x, y) != background) r |= QRect(x, y, 1, 1);
    return r;
}

TEST(GdiCanvas, ColoursAreTColors) {
    EXPECT_EQ(toRgb(kRed) & 0xFFFFFF, 0xFF0000u); // QRgb is 0xRRGGBB
    EXPECT_EQ(fromRgb(qRgb(1, 2, 3)), 0x030201u);
    EXPECT_EQ(toQColor(0x123456), QColor(0x56, 0x34, 0x12));
}

TEST(GdiCanvas, BoxesLeaveTheirRightAndBottomEdgeOutside) {
    QImage img = blank(40, 40);
    {
        Canvas c(img);
        c.pen = {kRed, 1, PenStyle::Solid};
        c.brush = {kRed, BrushStyle::Solid};
        c.ellipse(30, 30, 10, 10); // given the wrong way round: normalised
        c.rectangle(0, 0, 5, 3);
    }
    // The ellipse fills columns and rows 10 to 29 at most, and reaches 28.
    const QRect e = inked(img.copy(8, 8, 30, 30), kWhite).translated(8, 8);
    EXPECT_GE(e.left(), 10);
    EXPECT_GE(e.top(), 10);
    EXPECT_LE(e.right(), 29);
    EXPECT_LE(e.bottom(), 29);
    EXPECT_GE(e.right(), 28);
    EXPECT_EQ(at(img, 20, 20), kRed);
    EXPECT_EQ(at(img, 4, 2), kRed);
    EXPECT_EQ(at(img, 5, 1), kWhite);
    EXPECT_EQ(at(img, 1, 3), kWhite);
}

TEST(GdiCanvas, HatchGapsStayTransparentAndWidePensDash) {
    QImage img = blank(60, 60, kRed);
    {
        Canvas c(img);
        c.pen.style = PenStyle::Clear;
        c.brush = {kBlue, BrushStyle::Horizontal};
        c.rectangle(0, 0, 60, 30);
        c.pen = {0, 3, PenStyle::Dash};
        c.line({0, 45}, {59, 45});
    }
    int blue = 0, red = 0;
    for (int y = 0; y < 28; ++y) {
        blue += at(img, 20, y) == kBlue;
        red += at(img, 20, y) == kRed;
    }
    EXPECT_GT(blue, 0);
    EXPECT_GT(red, blue); // the gaps show what was there before
    int black = 0, gaps = 0;
    for (int x = 0; x < 60; ++x) {
        black += at(img, x, 45) == 0;
        gaps += at(img, x, 45) == kRed;
    }
    EXPECT_GT(black, 20);
    EXPECT_GT(gaps, 3);
}

TEST(GdiCanvas, PieFollowsTheRaysOnAnEccentricEllipse) {
    // From the ray at 0 degrees to the ray at 45 degrees, counter-clockwise,
    // on an ellipse five times wider than high. A point at 40 degrees lies in
    // the pie, one at 50 degrees does not (taking the angles as the ellipse's
    // parameter would leave out everything above about 11 degrees).
    QImage img = blank(220, 60);
    {
        Canvas c(img);
        c.pen.style = PenStyle::Clear;
        c.brush = {kBlue, BrushStyle::Solid};
        c.pie(10, 10, 211, 51, QPoint(200, 30), QPoint(120, 20)); // centre (110, 30)
    }
    const auto probe = [&](double degrees) {
        const double r = 15, a = degrees * 3.14159265358979 / 180;
        return at(img, static_cast<int>(std::lround(110 + r * std::cos(a))),
                  static_cast<int>(std::lround(30 - r * std::sin(a))));
    };
    EXPECT_EQ(probe(40), kBlue);
    EXPECT_EQ(probe(5), kBlue);
    EXPECT_EQ(probe(50), kWhite);
    EXPECT_EQ(probe(200), kWhite);
}

TEST(GdiCanvas, SrcEraseIsSourceAndNotDestination) {
    QImage img = blank(4, 1);
    img.setPixel(1, 0, toRgb(0));
    img.setPixel(2, 0, toRgb(0x0F0F0F));
    QImage src = blank(4, 1, 0x33F0AA);
    src.setPixel(2, 0, toRgb(kWhite));
    {
        Canvas c(img);
        c.drawImage(QRect(0, 0, 4, 1), src, ImageOp::SourceAndNotDestination);
    }
    EXPECT_EQ(at(img, 0, 0), 0u);        // on white: black
    EXPECT_EQ(at(img, 1, 0), 0x33F0AAu); // on black: the source
    EXPECT_EQ(at(img, 2, 0), 0xF0F0F0u);
}

TEST(GdiCanvas, ImagesStretchClippedAndWithATransparentColour) {
    QImage src(2, 2, QImage::Format_RGB32);
    src.setPixel(0, 0, toRgb(kRed));
    src.setPixel(1, 0, toRgb(kBlue));
    src.setPixel(0, 1, toRgb(kBlue));
    src.setPixel(1, 1, toRgb(0x00FF00));
    QImage img = blank(100, 100);
    {
        Canvas c(img);
        // Each source pixel becomes 200 x 200; only the corner around the
        // middle of the stretched image shows.
        c.drawImage(QRect(-150, -150, 400, 400), src);
    }
    EXPECT_EQ(at(img, 49, 49), kRed);
    EXPECT_EQ(at(img, 50, 50), 0x00FF00u);
    EXPECT_EQ(at(img, 50, 10), kBlue);

    QImage keyed = blank(10, 10);
    {
        Canvas c(keyed);
        c.drawImage(QRect(0, 0, 10, 10), colourKeyed(src, kBlue));
    }
    EXPECT_EQ(at(keyed, 1, 1), kRed);
    EXPECT_EQ(at(keyed, 8, 1), kWhite); // the transparent colour left out
}

TEST(GdiCanvas, TextIsAnchoredAtItsBottomLeftAndTurnsAboutIt) {
    QImage img = blank(200, 200);
    QSize size;
    {
        Canvas c(img);
        c.font.height = 20;
        c.font.colour = kRed;
        size = c.textExtent(QStringLiteral("Hxg"));
        c.textOut(20, 50, QStringLiteral("Hxg"));
        c.font.escapement = 900; // a quarter turn counter-clockwise: upwards
        c.textOut(150, 190, QStringLiteral("Hxg"));
    }
    const QRect flat = inked(img.copy(0, 0, 120, 100), kWhite);
    EXPECT_GE(flat.left(), 20);
    EXPECT_LE(flat.bottom(), 49);
    EXPECT_GE(flat.top(), 50 - size.height());
    EXPECT_LE(flat.right(), 20 + size.width());
    const QRect up = inked(img.copy(120, 100, 80, 100), kWhite).translated(120, 100);
    EXPECT_LE(up.right(), 150);
    EXPECT_GE(up.left(), 150 - size.height());
    EXPECT_LE(up.bottom(), 190);
    EXPECT_GE(up.top(), 190 - size.width());
}

TEST(GdiCanvas, FarLinesAreClippedAndEverythingIsTraced) {
    QImage img = blank(50, 50);
    CanvasTrace trace;
    {
        Canvas c(img, &trace);
        c.pen = {kRed, 2, PenStyle::Dot};
        const QPoint far[] = {{-10000000, 20}, {10000000, 20}, {10000000, 10000000}};
        c.polyline(far);
        c.pen = {kBlue, 1, PenStyle::Solid};
        const QPoint bez[] = {{0, 40}, {10, 30}, {20, 30}, {30, 40}, {40, 45}};
        c.polyBezier(bez);
    }
    int red = 0;
    for (int x = 0; x < 50; ++x)
        red += at(img, x, 20) == kRed;
    EXPECT_GT(red, 10);
    ASSERT_EQ(trace.ops.size(), 2u);
    EXPECT_EQ(trace.ops[0].kind, CanvasOp::Kind::Polyline);
    EXPECT_EQ(trace.ops[0].pen.width, 2);
    EXPECT_EQ(trace.ops[1].kind, CanvasOp::Kind::PolyBezier);
    EXPECT_EQ(trace.ops[1].points.size(), 5u);
    EXPECT_EQ(at(img, 0, 40), kBlue); // the curve starts at its first point
}

} // namespace
} // namespace tabulo::gdi
