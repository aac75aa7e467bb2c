// The colour and cut-out effects of bitmap objects. Expected pixels are
// worked out by hand from the rules in the comments (integer arithmetic,
// div truncating).
#include "presentation/render/BitmapEffects.h"
#include "presentation/tests/PictureFixtures.h"

#include <gtest/gtest.h>

namespace tabulo::presentation {
namespace {

using testing::solid;

TEST(BitmapEffects, PixelRules) {
    struct Case {
        const char* what;
        QRgb in;
        std::function<QImage(const QImage&)> effect;
        QRgb out;
    };
    const auto replaceRed = [](const QImage& i) {
        QImage o = i;
        replaceColor(o, qRgb(255, 0, 0), qRgb(0, 255, 0));
        return o;
    };
    const Case cases[] = {
        // (31 + 20 + 10) div 3 = 20
        {"monitor gray", qRgb(31, 20, 10), monitorGray, qRgb(20, 20, 20)},
        {"tone red on white", qRgb(255, 255, 255),
         [](const QImage& i) { return toneBitmap(i, qRgb(255, 0, 0)); }, qRgb(255, 0, 0)},
        // 200 * 128 div 255 = 100, 100 * 64 div 255 = 25, 50 * 200 div 255 = 39
        {"tone by components", qRgb(200, 100, 50),
         [](const QImage& i) { return toneBitmap(i, qRgb(128, 64, 200)); }, qRgb(100, 25, 39)},
        // each component less than 16 away from red's
        {"replace at red 240", qRgb(240, 15, 15), replaceRed, qRgb(0, 255, 0)},
        {"replace at red 255", qRgb(255, 0, 0), replaceRed, qRgb(0, 255, 0)},
        {"no replace at red 239", qRgb(239, 0, 0), replaceRed, qRgb(239, 0, 0)},
        {"no replace at green 16", qRgb(255, 16, 0), replaceRed, qRgb(255, 16, 0)},
    };
    for (const Case& c : cases) {
        const QImage in = solid(3, 2, c.in);
        const QImage out = c.effect(in);
        EXPECT_EQ(out.pixel(2, 1), c.out) << c.what;
        EXPECT_EQ(in.pixel(2, 1), c.in) << c.what << ": the source is left alone";
    }
}

TEST(BitmapEffects, PrinterGrayIsSureOfBlackAndWhiteOnlyWhereTheRuleIs) {
    // A grey ramp 0 .. 255: hi = 255, lo = 0, c = 0 + 255 * 255 * 12 div 100
    // = 7803. Grey g turns black when 7803 >= u * g * g: for every u < 1
    // exactly when g <= 88 (88^2 = 7744, 89^2 = 7921); g >= 251 is white.
    QImage ramp(256, 1, QImage::Format_RGB32);
    for (int g = 0; g < 256; ++g)
        ramp.setPixel(g, 0, qRgb(g, g, g));
    int draws = 0;
    const QImage nearlyOne = printerGray(ramp, [&] {
        ++draws;
        return 0.9999999;
    });
    EXPECT_EQ(draws, 250); // one per pixel of grey 1 .. 250
    const QImage zero = printerGray(ramp, [] { return 0.0; });
    for (int g = 0; g < 256; ++g) {
        const QRgb sure = g <= 88 ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
        EXPECT_EQ(nearlyOne.pixel(g, 0), sure) << g;
        EXPECT_EQ(zero.pixel(g, 0), g < 251 ? qRgb(0, 0, 0) : qRgb(255, 255, 255)) << g;
    }
    // A narrow range lowers c: greys 100 .. 110 give c = 100 + 100 * 12 div
    // 100 = 112, so grey 100 is black only when u <= 0.0112.
    QImage narrow = solid(2, 1, qRgb(100, 100, 100));
    narrow.setPixel(1, 0, qRgb(110, 110, 110));
    EXPECT_EQ(printerGray(narrow, [] { return 0.0112; }).pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(printerGray(narrow, [] { return 0.0113; }).pixel(0, 0), qRgb(255, 255, 255));
}

TEST(BitmapEffects, MirrorReversesEachRow) {
    QImage img = solid(3, 2, qRgb(0, 0, 0));
    img.setPixel(0, 1, qRgb(1, 2, 3));
    const QImage m = mirrored(img);
    EXPECT_EQ(m.pixel(2, 1), qRgb(1, 2, 3));
    EXPECT_EQ(m.pixel(0, 1), qRgb(0, 0, 0));
}

TEST(BitmapEffects, MarkedRectangleOnTheImage) {
    // An image of 100 x 100 whose top-left corner lies at (50, 40).
    const QPoint at(50, 40);
    const QSize size(100, 100);
    struct Case {
        const char* what;
        QPoint anchor, last;
        QRect expected;
    };
    const Case cases[] = {
        {"inside", {60, 50}, {70, 80}, QRect(10, 10, 10, 30)},
        {"dragged up and left", {70, 80}, {60, 50}, QRect(10, 10, 10, 30)},
        {"clipped to the image", {0, 0}, {300, 300}, QRect(0, 0, 100, 100)},
        {"one corner outside", {140, 130}, {200, 10}, QRect(90, 0, 10, 90)},
        {"corners on one column", {60, 50}, {60, 80}, QRect()},
        {"beside the image", {0, 0}, {40, 200}, QRect()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(markedRectOnImage(c.anchor, c.last, at, size), c.expected) << c.what;
}

TEST(BitmapEffects, FillAndCutOut) {
    const QImage img = solid(4, 4, qRgb(9, 9, 9));
    QImage fill = img;
    fillImageRect(fill, QRect(1, 1, 2, 2), qRgb(0, 0, 255));
    EXPECT_EQ(fill.pixel(1, 1), qRgb(0, 0, 255));
    EXPECT_EQ(fill.pixel(2, 2), qRgb(0, 0, 255));
    EXPECT_EQ(fill.pixel(3, 3), qRgb(9, 9, 9));
    EXPECT_EQ(img.pixel(1, 1), qRgb(9, 9, 9));
    fillImageRect(fill, QRect(), qRgb(0, 0, 0)); // nothing marked
    EXPECT_EQ(fill.pixel(1, 1), qRgb(0, 0, 255));

    const QImage cut = keepOnlyRect(img, QRect(1, 1, 2, 2));
    EXPECT_EQ(cut.pixel(1, 1), qRgb(9, 9, 9));
    EXPECT_EQ(cut.pixel(2, 2), qRgb(9, 9, 9));
    EXPECT_EQ(cut.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(cut.pixel(3, 1), qRgb(255, 255, 255));
}

TEST(BitmapEffects, MaskCutsTheImageByThePicture) {
    // The picture: black left half, white right half, 4 x 2. The image of
    // 4 x 2 lies one pixel to the right, so its last column is beside it.
    QImage picture = solid(4, 2, qRgb(255, 255, 255));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            picture.setPixel(x, y, qRgb(0, 0, 0));
    QImage image = solid(4, 2, qRgb(200, 100, 50));
    image.setPixel(0, 1, qRgb(1, 2, 3)); // the transparent colour, over black
    image.setPixel(2, 1, qRgb(1, 2, 3)); // over white
    const QImage m = maskedByPicture(image, picture, QPoint(1, 0), qRgb(1, 2, 3));
    EXPECT_EQ(m.pixel(0, 0), qRgb(200, 100, 50)); // over black: kept
    EXPECT_EQ(m.pixel(1, 0), qRgb(0, 0, 0));      // over white: black
    EXPECT_EQ(m.pixel(3, 0), qRgb(0, 0, 0));      // beside the picture
    EXPECT_EQ(m.pixel(0, 1), qRgb(0, 0, 0));      // transparent: the picture
    EXPECT_EQ(m.pixel(2, 1), qRgb(255, 255, 255));
    // Source AND NOT destination per component.
    QImage grey = solid(1, 1, qRgb(0x0F, 0xF0, 0x33));
    const QImage g = maskedByPicture(grey, solid(1, 1, qRgb(0x01, 0x10, 0xFF)), QPoint(0, 0), std::nullopt);
    EXPECT_EQ(g.pixel(0, 0), qRgb(0x0E, 0xE0, 0x00));
}

} // namespace
} // namespace tabulo::presentation
