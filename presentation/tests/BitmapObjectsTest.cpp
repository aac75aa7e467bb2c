// Bitmap objects: their files, the stored square image and the skews.
#include "presentation/render/BitmapObjects.h"

#include "shared/testing/TempRoot.h"

#include <gtest/gtest.h>

#include <QImageReader>

namespace tabulo::presentation {
namespace {

using testing::TempRoot;

// A bitmap table whose rows 1 to `rows` carry their object numbers.
TextTable objectRows(int rows, int columns = 17) {
    TextTable t(columns, rows + 1);
    for (int i = 1; i <= rows; ++i)
        t.setCell(1, i, QString::number(i));
    return t;
}

TEST(BitmapObjects, FilesLoadPaddedToASquareAndSaveAs24BitBitmaps) {
    TempRoot root;
    // Objects 1 and 3 have files (a 20 x 10 picture); 2 is missing; 4 has no
    // row in the table.
    QImage wide(20, 10, QImage::Format_RGB32);
    wide.fill(qRgb(200, 0, 0));
    ASSERT_TRUE(wide.save(root.path("IntPresent1.bmp")));
    ASSERT_TRUE(wide.save(root.path("IntPresent3.bmp")));
    ASSERT_TRUE(wide.save(root.path("IntPresent4.bmp")));
    const BitmapLoadResult r = loadBitmapObjects(root.path(), 4, objectRows(3), false, 40);
    EXPECT_EQ(r.loaded, (std::vector<int>{1, 3}));
    EXPECT_EQ(r.message, "Missing IntPresent2.bmp");
    ASSERT_NE(r.store.image(1), nullptr);
    EXPECT_EQ(r.store.image(2), nullptr);
    EXPECT_EQ(r.store.image(4), nullptr);
    const QImage& stored = *r.store.image(1);
    EXPECT_EQ(stored.size(), QSize(40, 40));
    EXPECT_EQ(stored.pixel(5, 5), qRgb(200, 0, 0));      // the picture in the top half
    EXPECT_EQ(stored.pixel(5, 30), qRgb(255, 255, 255)); // the white padding below it

    // A missing folder is an error.
    EXPECT_TRUE(saveBitmapObjects(root.path("out"), r.store, 3, true).startsWith("Cannot write file: "));
    root.mkdir("out");
    ASSERT_EQ(saveBitmapObjects(root.path("out"), r.store, 3, true), "");
    const QByteArray bmp = root.readBytes("out/IntPresent1.bmp");
    ASSERT_GT(bmp.size(), 30);
    EXPECT_EQ(bmp.mid(0, 2), "BM");
    EXPECT_EQ(static_cast<int>(bmp[28]), 24); // bits per pixel
    EXPECT_TRUE(QFileInfo::exists(root.path("out/IntPresent3.jpg")));
    EXPECT_FALSE(QFileInfo::exists(root.path("out/IntPresent2.bmp")));
    EXPECT_EQ(QImageReader(root.path("out/IntPresent1.jpg")).format(), "jpeg");
}

// However many files a picture names, it gets one message, and only rows
// with an object number ask for a file.
TEST(BitmapObjects, MissingFilesGiveOneMessage) {
    TempRoot root;
    QImage small(4, 4, QImage::Format_RGB32);
    small.fill(Qt::red);
    ASSERT_TRUE(small.save(root.path("intpresent2.JPG"))); // found whatever its case
    root.writeBytes("IntPresent4.jpg", "not a picture");   // unreadable
    struct Case {
        const char* name;
        int count;
        TextTable table;
        std::vector<int> loaded;
        const char* message;
    };
    TextTable gap = objectRows(3);
    gap.setCell(1, 1, QString()); // row 1 names no object
    const Case cases[] = {
        {"one missing", 3, gap, {2}, "Missing IntPresent3.jpg"},
        {"many missing",
         9,
         objectRows(9),
         {2},
         "Missing 7 files: IntPresent1.jpg, IntPresent3.jpg, IntPresent5.jpg, IntPresent6.jpg, "
         "IntPresent7.jpg and 2 more\nIntPresent4.jpg cannot be read: "},
        // A huge count over a one-column table of many rows: no row holds
        // an object number, nothing is asked for.
        {"no object numbers", 2000000000, objectRows(0, 1), {}, ""},
        {"count beyond the rows", 2000000000, objectRows(2), {2}, "Missing IntPresent1.jpg"},
    };
    for (const Case& c : cases) {
        TextTable table = c.table;
        if (table.colCount() == 1) table.setRowCount(250000);
        const BitmapLoadResult r = loadBitmapObjects(root.path(), c.count, table, true, 8);
        EXPECT_EQ(r.loaded, c.loaded) << c.name;
        if (*c.message)
            EXPECT_TRUE(r.message.startsWith(QString::fromLatin1(c.message)))
                << c.name << ": " << r.message.toStdString();
        else
            EXPECT_TRUE(r.message.isEmpty()) << c.name << ": " << r.message.toStdString();
    }
}

TEST(BitmapObjects, SkewsShiftRowsAndColumnsOverWhite) {
    QImage img(100, 100, QImage::Format_RGB32);
    img.fill(qRgb(0, 0, 0));
    // 50 %: a work image 150 wide; the top row moves by 50, the bottom one
    // not at all; squeezed back to 100 wide the top row starts a third in.
    const QImage x = skewHorizontally(img, 50);
    EXPECT_EQ(x.size(), img.size());
    EXPECT_EQ(x.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(x.pixel(40, 0), qRgb(0, 0, 0));
    EXPECT_EQ(x.pixel(0, 99), qRgb(0, 0, 0));
    EXPECT_EQ(x.pixel(99, 99), qRgb(255, 255, 255));
    const QImage back = skewHorizontally(img, -50); // the bottom row moves
    EXPECT_EQ(back.pixel(0, 99), qRgb(255, 255, 255));
    EXPECT_EQ(back.pixel(0, 0), qRgb(0, 0, 0));
    const QImage y = skewVertically(img, 50); // the left column moves down
    EXPECT_EQ(y.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(y.pixel(99, 0), qRgb(0, 0, 0));
    // Skews beyond the fields' range are limited to it.
    EXPECT_EQ(skewHorizontally(img, 1000000), skewHorizontally(img, 100));

    QImage levels = img;
    levels.fill(qRgb(10, 100, 250));
    applyLevels(levels, buildLevelsTable(200, 128));
    EXPECT_EQ(levels.pixel(3, 3), qRgb(82, 172, 255));
}

TEST(BitmapObjects, TheStoreKeepsOtherObjectsWhenOneChanges) {
    BitmapObjectStore s;
    QImage a(2, 2, QImage::Format_RGB32), b(3, 3, QImage::Format_RGB32);
    s.set(2, a);
    EXPECT_EQ(s.size(), 3);
    const auto r2 = s.revision(2);
    s.set(1, b);
    EXPECT_EQ(s.revision(2), r2);
    s.set(2, b);
    EXPECT_NE(s.revision(2), r2);
    s.remove(1);
    EXPECT_EQ(s.image(1)->size(), QSize(3, 3));
    EXPECT_EQ(s.image(2), nullptr);
}

} // namespace
} // namespace tabulo::presentation
