// The picture print window: the page layout, the footer, what lands on the
// page, and the window's buttons through the scripted printer (PDF).
#include "main/core/PrintBitmapLayout.h"
#include "main/ui/TFormPrintBitmap.h"
#include "shared/testing/DamagedPictures.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"

#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace tabulo {
namespace {

using testing::ScriptedUiServices;
using testing::TempRoot;

// Checks the picture print from the arithmetic outwards: first the computed positions and the
// footer text, then the pixels of a painted page, then the window that loads a picture and prints
// it. The layout takes plain numbers, so it is tested without a printer or fonts. The paint test
// relies on the same percentages but has to search for the picture's top, which depends on the
// text height. In the window test the steps build on each other, since printing stays disabled
// until a picture has been loaded.
TEST(PrintBitmapLayoutTest, PictureTitleAndFooterSitWhereThePageSays) {
    PrintBitmapPage page;
    page.pageWidth = 4800;
    page.pageHeight = 6600;
    page.textHeight = 110;
    page.titleWidth = 1000;
    page.footerHeight = 75;
    page.bitmapWidth = 400;
    page.bitmapHeight = 300;
    const PrintBitmapLayout l = printBitmapLayout(page);
    // 12 % of 4800 is 576, and the width below is 76 % of it, 3648, which leaves equal margins on
    // both sides.
    EXPECT_EQ(l.pictureLeft, 576);
    EXPECT_EQ(l.pictureWidth, 3648);
    // Vertical places count in text heights of 110: the picture starts at five of them, 550, and
    // the title at three, 330.
    EXPECT_EQ(l.pictureTop, 550);
    EXPECT_EQ(l.pictureHeight, 2736); // 300 * 3648 div 400
    // The title is centred: (4800 - 1000) / 2 = 1900.
    EXPECT_EQ(l.titleX, 1900);
    EXPECT_EQ(l.titleY, 330);
    EXPECT_EQ(l.footerX, 576);
    // The footer ends at the page's lower edge: 6600 - 75 = 6525.
    EXPECT_EQ(l.footerY, 6525);

    // A title wider than the page starts left of it (truncated towards zero).
    page.titleWidth = 5801;
    // (4800 - 5801) / 2 is -500.5; rounding down would give -501.
    EXPECT_EQ(printBitmapLayout(page).titleX, -500);
    // Percentages are rounded: 12 % of 1001 is 120.12, 76 % is 760.76.
    page.pageWidth = 1001;
    EXPECT_EQ(printBitmapLayout(page).pictureLeft, 120);
    EXPECT_EQ(printBitmapLayout(page).pictureWidth, 761);
    // The height is scaled by dividing by the bitmap's width, so a width of 0 needs its own
    // answer, a height of 0, instead of a division by zero.
    page.bitmapWidth = 0;
    EXPECT_EQ(printBitmapLayout(page).pictureHeight, 0);
}

// Month, day and hour carry no leading zero, minutes and the two-digit year do, and seconds are
// dropped: 14:07:09 prints as "14:07" and nine o'clock as "9:00".
TEST(PrintBitmapLayoutTest, FooterIsMonthDayYearAndTimeWithLiteralSeparators) {
    EXPECT_EQ(printBitmapFooter(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))),
              QStringLiteral("3/5/24  14:07"));
    EXPECT_EQ(printBitmapFooter(QDateTime(QDate(2009, 12, 31), QTime(9, 0))),
              QStringLiteral("12/31/09  9:00"));
}

TEST(PrintBitmapTest, PicturePaintsIntoItsRectangle) {
    QImage page(1000, 1400, QImage::Format_RGB32);
    page.fill(Qt::white);
    page.setDotsPerMeterX(3780); // 96 dpi
    page.setDotsPerMeterY(3780);
    QImage picture(50, 25, QImage::Format_RGB888);
    picture.fill(Qt::red);
    ASSERT_TRUE(TFormPrintBitmap::paintPage(page, QStringLiteral("Title"), picture,
                                            QDateTime(QDate(2024, 3, 5), QTime(14, 7))));
    // 12 % of 1000 is 120, 76 % is 760, the height 25 * 760 / 50 = 380.
    int top = -1;
    // Column 500 runs through the middle of the picture, so the first pure red pixel going down is
    // its top edge. The search stops there and leaves -1 when there is no red at all.
    for (int y = 0; y < page.height() && top < 0; ++y)
        if (page.pixelColor(500, y) == QColor(Qt::red)) top = y;
    ASSERT_GT(top, 0);
    // Half of the expected height of 380, well away from the upper and lower edges.
    const int mid = top + 190;
    // The picture covers columns 120 to 879, since 120 + 760 = 880 is the first column outside.
    // The rows work the same way, from top to top + 379.
    EXPECT_EQ(page.pixelColor(119, mid), QColor(Qt::white));
    EXPECT_EQ(page.pixelColor(120, mid), QColor(Qt::red));
    EXPECT_EQ(page.pixelColor(879, mid), QColor(Qt::red));
    EXPECT_EQ(page.pixelColor(880, mid), QColor(Qt::white));
    EXPECT_EQ(page.pixelColor(500, top + 379), QColor(Qt::red));
    EXPECT_EQ(page.pixelColor(500, top + 380), QColor(Qt::white));
    // Something dark (the title and the footer) above and at the bottom.
    auto darkIn = [&](int y0, int y1) {
        // The end row is excluded. Pure red has a lightness of about 127, so the limit of 100
        // accepts dark text but never the picture itself.
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < page.width(); ++x)
                if (page.pixelColor(x, y).lightness() < 100) return true;
        return false;
    };
    EXPECT_TRUE(darkIn(0, top));
    EXPECT_TRUE(darkIn(page.height() - 30, page.height()));
}

TEST(PrintBitmapTest, WindowLoadsAPictureAndPrintsItToPdf) {
    ScriptedUiServices ui;
    TempRoot root;
    TFormPrintBitmap window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("FormPrintBitmap"));
    auto* print = window.findChild<QPushButton*>(QStringLiteral("ButtonPrint"));
    ASSERT_NE(print, nullptr);
    EXPECT_FALSE(print->isEnabled());

    // A file that is no picture, or whose chunk claims a gigabyte: reported,
    // nothing loaded.
    ui.openAnswers = {root.writeBytes(QStringLiteral("not.bmp"), "no picture"),
                      root.writeBytes(QStringLiteral("huge.png"), tabulo::testing::pngWithHugeTextChunk())};
    window.findChild<QPushButton*>(QStringLiteral("ButtonLoad"))->click();
    window.findChild<QPushButton*>(QStringLiteral("ButtonLoad"))->click();
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_TRUE(ui.messages[0].text.startsWith(QStringLiteral("Cannot read the picture ")));
    EXPECT_TRUE(ui.messages[1].text.startsWith(QStringLiteral("Cannot read the picture ") +
                                               root.path("huge.png") +
                                               QStringLiteral(": its PNG chunk \"tEXt\"")))
        << ui.messages[1].text.toStdString();
    EXPECT_FALSE(print->isEnabled());

    QImage indexed(40, 20, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(0, 0, 255)});
    // For an indexed image this fills with colour index 0, the blue set above, not with black.
    indexed.fill(0);
    const QString bmp = root.path(QStringLiteral("pic.bmp"));
    ASSERT_TRUE(indexed.save(bmp, "BMP"));
    ui.messages.clear();
    ui.openAnswers = {bmp};
    window.ButtonLoadClick();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(print->isEnabled());
    // The saved picture was indexed, so this shows that loading converts it to the one format the
    // window keeps.
    EXPECT_EQ(window.picture().format(), QImage::Format_RGB888);
    EXPECT_EQ(window.picture().size(), QSize(40, 20));

    auto* image = window.findChild<QLabel*>(QStringLiteral("Image"));
    window.findChild<QCheckBox*>(QStringLiteral("CheckBoxStretch"))->setChecked(true);
    EXPECT_TRUE(image->hasScaledContents());

    // Nothing can print here: said so, nothing printed.
    print->click();
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("No printer is installed.")});
    ui.messages.clear();

    // The print dialog cancelled: nothing happens.
    ui.hasPrinter = true;
    ui.cancelPrint = true;
    print->click();
    EXPECT_TRUE(ui.messages.empty());
    ui.cancelPrint = false;

    // The folder is new, so a PDF found in it can only come from the click below.
    ui.printFolder = root.mkdir(QStringLiteral("printed"));
    print->click();
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("Bitmap printed")});
    const QStringList pdfs = QDir(ui.printFolder).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    ASSERT_EQ(pdfs.size(), 1);
    EXPECT_TRUE(root.readBytes(QStringLiteral("printed/") + pdfs.first()).startsWith("%PDF"));
    // Every start of the busy state was ended again, also on the paths that failed or were
    // cancelled.
    EXPECT_EQ(ui.busyDepth, 0);
}

} // namespace
} // namespace tabulo
