// Pictures that the digitiser refuses before decoding them: parts that claim
// more bytes than the file holds (a 283-byte PNG cost a gigabyte), and JPEGs
// that the decoder reads only with a warning.

#include "FromPlotFixture.h"

#include "shared/testing/DamagedPictures.h"

using namespace tabulo;
using tabulo::digitizer::testing::FromPlotFixture;

namespace {

class DamagedPlotPicture : public FromPlotFixture {};

TEST_F(DamagedPlotPicture, IsRefusedWithItsNameAndWhyAndChangesNothing) {
    loadPlot();
    const QImage shown = window->plotView().source();
    const QByteArray jpeg = tabulo::testing::soundJpeg(QSize(300, 200));
    const struct {
        const char* name;
        QByteArray bytes;
        QString why;
    } cases[] = {
        {"Data/note.png", tabulo::testing::pngWithHugeTextChunk(), "its PNG chunk \"tEXt\""},
        {"Data/scan.jpg", tabulo::testing::cutShort(jpeg, 0.5),
         "its JPEG data end early, before its end-of-image marker"},
        {"Data/scan.jpeg", tabulo::testing::withChangedScanByte(jpeg), "its JPEG data are damaged: "},
        {"Data/comment.jpg", tabulo::testing::jpegWithHugeSegment(), "its JPEG segment 0xFFFE at byte 2"},
        {"Data/big.bmp", tabulo::testing::bitmapWithMissingPixels(), "its pixels (20000 x 20000 at 24 bits)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ui.messages.clear();
        const QString path = root.writeBytes(QString::fromLatin1(c.name), c.bytes);
        load(path);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_TRUE(ui.messages[0].text.startsWith(QStringLiteral("The picture ") + path +
                                                   QStringLiteral(" cannot be read: ") + c.why))
            << ui.messages[0].text.toStdString();
        EXPECT_EQ(window->plotView().source(), shown);
    }
}

} // namespace
