// Nearest-neighbour turns about the centre. The expected pixels of the
// quarter and half turns are worked out by hand on a 3 x 2 picture with six
// distinct colours; the bounding sizes follow from the rectangle's geometry.

#include "shared/gui/RotateImage.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace tabulo;

namespace {

constexpr QRgb kFill = 0xff000000u;

// 3 x 2, pixel (x, y) = colour 10 * y + x + 1 in the blue channel:
//   1 2 3
//   11 12 13
QImage sixPixels() {
    QImage image(3, 2, QImage::Format_RGB32);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            image.setPixel(x, y, qRgb(0, 0, 10 * y + x + 1));
    return image;
}

std::vector<std::vector<int>> blues(const QImage& image) {
    std::vector<std::vector<int>> rows(image.height(), std::vector<int>(image.width()));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            rows[y][x] = qBlue(image.pixel(x, y));
    return rows;
}

TEST(RotateImage, QuarterAndHalfTurnsMoveWholePixels) {
    using Rows = std::vector<std::vector<int>>;
    struct Case {
        double degrees;
        TurnSense sense;
        Rows expected;
    };
    const Case cases[] = {
        {0, TurnSense::CounterClockwise, {{1, 2, 3}, {11, 12, 13}}},
        {360, TurnSense::CounterClockwise, {{1, 2, 3}, {11, 12, 13}}},
        // Counter-clockwise on the screen: the right column becomes the top row.
        {90, TurnSense::CounterClockwise, {{3, 13}, {2, 12}, {1, 11}}},
        {-270, TurnSense::CounterClockwise, {{3, 13}, {2, 12}, {1, 11}}},
        {90, TurnSense::Clockwise, {{11, 1}, {12, 2}, {13, 3}}},
        {-90, TurnSense::CounterClockwise, {{11, 1}, {12, 2}, {13, 3}}},
        {180, TurnSense::Clockwise, {{13, 12, 11}, {3, 2, 1}}},
    };
    for (const Case& c : cases) {
        const QImage turned = rotateImage(sixPixels(), c.degrees, kFill, c.sense);
        EXPECT_EQ(blues(turned), c.expected) << c.degrees;
    }
}

TEST(RotateImage, SmallTurnFitsTheWholePictureAndFillsTheCorners) {
    QImage white(400, 300, QImage::Format_RGB32);
    white.fill(Qt::white);
    const double degrees = 9.9;
    const double a = degrees * M_PI / 180;
    const QImage turned = rotateImage(white, degrees, qRgb(255, 0, 0));
    EXPECT_EQ(turned.width(), static_cast<int>(std::ceil(400 * std::cos(a) + 300 * std::sin(a))));
    EXPECT_EQ(turned.height(), static_cast<int>(std::ceil(400 * std::sin(a) + 300 * std::cos(a))));
    EXPECT_EQ(turned.format(), QImage::Format_RGB32);
    // Corners lie outside the turned rectangle, the centre inside.
    for (QPoint corner : {QPoint(0, 0), QPoint(turned.width() - 1, 0), QPoint(0, turned.height() - 1),
                          QPoint(turned.width() - 1, turned.height() - 1)})
        EXPECT_EQ(turned.pixel(corner), qRgb(255, 0, 0));
    EXPECT_EQ(turned.pixel(turned.width() / 2, turned.height() / 2), qRgb(255, 255, 255));
    // Counter-clockwise: the picture's top-right corner rises to the top
    // edge of the bounding box, right of the middle.
    int topmostX = -1;
    for (int y = 0; y < turned.height() && topmostX < 0; ++y)
        for (int x = 0; x < turned.width() && topmostX < 0; ++x)
            if (turned.pixel(x, y) == qRgb(255, 255, 255)) topmostX = x;
    EXPECT_GT(topmostX, turned.width() / 2);
}

TEST(RotateImage, AlphaIsKeptAndBadInputGivesANullImage) {
    QImage seeThrough(4, 4, QImage::Format_ARGB32);
    seeThrough.fill(qRgba(10, 20, 30, 40));
    const QImage turned = rotateImage(seeThrough, 45, qRgba(0, 0, 0, 0));
    EXPECT_EQ(turned.format(), QImage::Format_ARGB32);
    EXPECT_EQ(turned.pixel(0, 0), qRgba(0, 0, 0, 0));
    EXPECT_EQ(turned.pixel(turned.width() / 2, turned.height() / 2), qRgba(10, 20, 30, 40));

    EXPECT_TRUE(rotateImage(QImage(), 10, kFill).isNull());
    EXPECT_TRUE(rotateImage(sixPixels(), std::nan(""), kFill).isNull());
}

} // namespace
