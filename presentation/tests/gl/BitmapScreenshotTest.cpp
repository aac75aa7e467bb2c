// A pasted picture placed and moved with the mouse in the picture editor on
// an X server (xvfb-run), then a rectangle marked on it with the right
// button. The window is saved as "PresentBitmap.png" in the folder named by
// TABULO_TEST_OUTPUT (the build's test output).

#include "main/tests/gl/ModalScreenshots.h"
#include "presentation/tests/MouseEvents.h"
#include "presentation/ui/PictureCanvas.h"
#include "presentation/ui/TNPres.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

namespace tabulo::presentation {
namespace {

// A picture worth pasting: colour bands under a dark disc, 240 x 160.
QImage samplePicture() {
    QImage img(240, 160, QImage::Format_RGB32);
    QPainter p(&img);
    const QColor bands[] = {QColor(230, 60, 50), QColor(250, 200, 40), QColor(60, 170, 90),
                            QColor(50, 110, 220)};
    for (int i = 0; i < 4; ++i)
        p.fillRect(i * 60, 0, 60, 160, bands[i]);
    p.setBrush(QColor(30, 30, 60));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPoint(120, 80), 50, 50);
    return img;
}

TEST(BitmapScreenshot, PastedPictureDrawnWithTheMouse) {
    tabulo::testing::TempRoot root;
    tabulo::testing::ScriptedUiServices ui;
    root.mkdir("Data/Presentation");
    PictureEditorRequest r;
    r.progDir = root.path();
    r.presentDir = QStringLiteral("Presentation");
    r.pictSize = 300;
    r.pictExists = false;
    TNPres w(r, 1080);
    w.resize(1600, 1150);
    w.show();
    QApplication::processEvents();
    w.findChild<QRadioButton*>(QStringLiteral("RadioButton6"))->setChecked(true); // BitMaps
    ui.clipboardImage = samplePicture();
    w.findChild<QPushButton*>(QStringLiteral("BitBtn9"))->click(); // Paste

    // Placed at the press, then dragged 60 pixels right and 40 up.
    const QPoint at = w.pictRect().topLeft() + QPoint(330, 420);
    using namespace testing;
    press(w, at);
    release(w, at);
    drag(w, at, {at + QPoint(20, -10), at + QPoint(40, -25), at + QPoint(60, -40), at + QPoint(61, -40)});
    // The marked rectangle over the disc.
    const QPoint centre = at + QPoint(60, -40);
    drag(w, centre + QPoint(-60, -50), {centre + QPoint(0, 0), centre + QPoint(60, 50)}, Qt::RightButton);
    QApplication::processEvents();

    // The picture shows the pasted bands at their own size about the centre.
    const QImage& picture = w.picture();
    const QPoint c = centre - w.pictRect().topLeft();
    EXPECT_EQ(picture.pixelColor(c + QPoint(-100, -70)), QColor(230, 60, 50));
    EXPECT_EQ(picture.pixelColor(c + QPoint(100, 70)), QColor(50, 110, 220));
    EXPECT_EQ(picture.pixelColor(c), QColor(30, 30, 60));
    tabulo::testing::saveShot(&w, QStringLiteral("PresentBitmap.png"));
}

} // namespace
} // namespace tabulo::presentation
