// Picture files are read only when they are regular files.
#include "shared/gui/PictureFileReader.h"
#include "shared/testing/TempRoot.h"

#include <gtest/gtest.h>

#include <QImage>

#include <sys/stat.h>

namespace tabulo {
namespace {

using testing::TempRoot;

// Puts regular files, a FIFO, a device and a missing path through the same steps: construct, read,
// then compare the state and the error text.
TEST(PictureFileReader, ReadsPicturesAndRefusesWhatIsNoRegularFile) {
    TempRoot root;
    QImage red(3, 2, QImage::Format_RGB32);
    red.fill(qRgb(255, 0, 0));
    ASSERT_TRUE(red.save(root.path("red.png")));
    // The extension suggests JPEG, so reading it shows that the content settles the format.
    ASSERT_TRUE(red.save(root.path("bitmap.jpg"), "BMP")); // a bitmap under another name
    const QString fifo = root.path("fifo.jpg");
    // Nothing ever writes to this FIFO, so a plain blocking open for reading would hang the test
    // instead of failing it.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    struct Case {
        QString path;
        QString error; // "" when the picture is read
    };
    const Case cases[] = {
        {root.path("red.png"), ""},
        {root.path("bitmap.jpg"), ""},
        {fifo, fifo + " is not a regular file"},
        {"/dev/zero", "/dev/zero is not a regular file"},
        {root.path("none.bmp"), "File not found: " + root.path("none.bmp")},
    };
    for (const Case& c : cases) {
        PictureFileReader picture(c.path);
        // Read before opened() is looked at: a refused file must give a null image, without a
        // crash or a wait.
        const QImage image = picture.reader().read();
        EXPECT_EQ(picture.opened(), c.error.isEmpty()) << c.path.toStdString();
        if (c.error.isEmpty()) {
            EXPECT_EQ(image.size(), QSize(3, 2)) << c.path.toStdString();
            // PNG and BMP keep the colour exactly, so no tolerance is needed.
            EXPECT_EQ(image.pixel(1, 1), qRgb(255, 0, 0));
        } else {
            EXPECT_TRUE(image.isNull());
            EXPECT_EQ(picture.errorString(), c.error);
        }
    }
}

} // namespace
} // namespace tabulo
