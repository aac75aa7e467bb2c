// The check that runs before a picture's decoder: sizes a file declares but
// does not hold are refused before anything is allocated for them, and a
// JPEG that libjpeg decodes only with a warning is damaged.
#include "shared/gui/PictureCheck.h"
#include "shared/gui/PictureFileReader.h"
#include "shared/testing/DamagedPictures.h"
#include "shared/testing/TempRoot.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>

namespace tabulo {
namespace {

using namespace testing;

// Encodes in memory, so that a case can cut or compare the very bytes of a file. The buffer writes
// straight into `bytes`, which is returned once the image has been saved into it.
QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Each channel changes at its own rate and wraps at 256: red is 252 at x = 28 and 5 at x = 29.
// Neighbouring pixels therefore differ.
QImage pattern(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x * 9 % 256, y * 11 % 256, (x + y) % 256));
    return image;
}

// Runs the byte array form of pictureProblem over sound and damaged pictures and compares the
// reason as well as the refusal, so a picture refused on the wrong ground fails too.
TEST(PictureCheck, SoundPicturesPassAndDamagedOnesSayWhy) {
    const QByteArray jpeg = soundJpeg();
    const QByteArray png = encoded(pattern(40, 30), "PNG");
    // At 24 bits a row of 41 pixels takes 123 bytes and one of padding; a width of 40 would need
    // no padding, and there would be none to cut off.
    const QByteArray bmp = encoded(pattern(41, 30), "BMP"); // rows padded to 4 bytes
    struct Case {
        const char* what;
        QByteArray bytes;
        QString why; // "" for a sound picture, else a part of the reason
    };
    // Offsets and sizes follow from the formats. An IEND chunk is 12 bytes (length, type,
    // checksum), so cutting 12 leaves whole chunks and only the end missing. A JPEG segment's
    // length counts its own two bytes, so 65533 bytes of content are reported as 65535. The 20000
    // x 20000 bitmap claims 1,200,000,000 bytes at 3 bytes a pixel.
    const Case cases[] = {
        {"a JPEG", jpeg, ""},
        {"a PNG", png, ""},
        {"a bitmap", bmp, ""},
        {"a bitmap without its last row's padding", bmp.chopped(1), ""}, // 41 x 3 bytes + 1
        {"a GIF passes unchecked", encoded(pattern(8, 8), "GIF"), ""},
        {"an empty file", QByteArray(), ""},
        {"a text chunk claiming 2^30 bytes", pngWithHugeTextChunk(),
         "\"tEXt\" at byte 86 claims 1073741824 bytes, more than the file holds"},
        {"a PNG cut in its image data", cutShort(png, 0.9), "its PNG chunk \"IDAT\" at byte 54 claims"},
        {"a PNG cut after a chunk", png.left(png.size() - 12),
         "its PNG data end early, before its IEND chunk"},
        {"a JPEG cut at half", cutShort(jpeg, 0.5),
         "its JPEG data end early, before its end-of-image marker"},
        {"a JPEG cut at 90 %", cutShort(jpeg, 0.9),
         "its JPEG data end early, before its end-of-image marker"},
        {"a changed byte in the image data", withChangedScanByte(jpeg),
         "its JPEG data are damaged: Corrupt JPEG data"},
        {"a segment claiming 65533 bytes", jpegWithHugeSegment(),
         "its JPEG segment 0xFFFE at byte 2 claims 65535 bytes, more than the file holds"},
        {"bitmap pixels the file lacks", bitmapWithMissingPixels(),
         "its pixels (20000 x 20000 at 24 bits) claim more bytes than the file holds"},
        {"bitmap pixels cut short", cutShort(bmp, 0.8), "claim more bytes than the file holds"},
        {"an icon's PNG", iconWithHugePng(), "its image 1: its PNG chunk \"tEXt\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString why = pictureProblem(c.bytes);
        // A sound picture must give exactly no reason; for a damaged one a characteristic part is
        // enough, as libjpeg's own wording may follow.
        if (c.why.isEmpty())
            EXPECT_EQ(why, QString());
        else
            EXPECT_TRUE(why.startsWith(c.why) || why.contains(c.why)) << why.toStdString();
    }
}

TEST(PictureCheck, TheDeviceIsLeftAtItsStart) {
    const QByteArray jpeg = soundJpeg();
    QBuffer buffer;
    buffer.setData(jpeg);
    buffer.open(QIODevice::ReadOnly);
    // Starting away from 0 shows that the check rewinds by itself and does not return to the
    // caller's position.
    buffer.seek(100);
    EXPECT_EQ(pictureProblem(buffer), QString());
    EXPECT_EQ(buffer.pos(), 0);
    // readAll continues from the current position, so the picture decodes here only because the
    // device stands at its first byte again.
    EXPECT_FALSE(QImage::fromData(buffer.readAll()).isNull());
}

// Every picture file of the package is read through PictureFileReader: it
// refuses before the decoder sees the file, and says why.
TEST(PictureCheck, TheFileReaderRefusesBeforeDecoding) {
    TempRoot root;
    const struct {
        const char* name;
        QByteArray bytes;
    } files[] = {
        {"huge.png", pngWithHugeTextChunk()},
        {"half.jpg", cutShort(soundJpeg(), 0.5)},
        {"changed.jpeg", withChangedScanByte(soundJpeg())},
        {"segment.jpg", jpegWithHugeSegment()},
        {"pixels.bmp", bitmapWithMissingPixels()},
        {"icon.ico", iconWithHugePng()},
        {"named.bmp", pngWithHugeTextChunk()}, // the content decides, not the name
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        const QString path = root.writeBytes(QString::fromLatin1(f.name), f.bytes);
        PictureFileReader picture(path);
        EXPECT_FALSE(picture.opened());
        // The reason must pass through the reader unchanged, so the file and the same bytes in
        // memory give equal text.
        EXPECT_EQ(picture.errorString(), pictureProblem(f.bytes));
        // A refused file is never set as the reader's device, so even asking for the size yields
        // nothing.
        EXPECT_FALSE(picture.reader().size().isValid());
        EXPECT_TRUE(picture.reader().read().isNull());
    }
    // The counterpart: without a file that opens and decodes, a reader refusing everything would
    // pass the loop above.
    PictureFileReader sound(root.writeBytes("sound.jpg", soundJpeg()));
    EXPECT_TRUE(sound.opened());
    EXPECT_EQ(sound.reader().read().size(), QSize(96, 64));
}

} // namespace
} // namespace tabulo
