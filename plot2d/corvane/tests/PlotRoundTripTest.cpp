// "Export and run" of the 2D plot window into the real picture editor (no
// stand-in): Longley's GNP against Employment, shown as render_picture draws
// the exported files; a bitmap is opened and placed, then "A-Save", "A-New"
// and "A-Open" bring the picture back pixel for pixel, with its axis.

#include "plot2d/corvane/core/PlotySession.h"
#include "plot2d/corvane/ui/TNPlot.h"
#include "plot2d/tests/PlotWindowFixture.h"

#include "presentation/tests/EditorRoundTrip.h"
#include "presentation/tests/MouseEvents.h"
#include "presentation/ui/TNPres.h"

#include <QFile>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace tabulo;
using namespace tabulo::plot2d;
using namespace tabulo::plot2d::testfix;
using namespace tabulo::presentation::testing;

namespace {

struct PlotRoundTrip : PlotWindowFixture {
    void SetUp() override {
        plotySession() = PlotySession();
        PlotWindowFixture::SetUp();
        QFile longley(tabulo::testing::TempRoot::sourceDir() +
                      QStringLiteral("/package/Data/MulReg/Longley.dat"));
        ASSERT_TRUE(longley.open(QIODevice::ReadOnly));
        file = root.writeBytes(QStringLiteral("Data/Results/Longley.dat"), longley.readAll());
    }
    QString folder() const { return root.path(QStringLiteral("Data/Presentation")); }
};

TEST_F(PlotRoundTrip, GnpAgainstEmploymentWithAPlacedBitmapComesBack) {
    const QString photo = root.path(QStringLiteral("photo.bmp"));
    QImage red(200, 200, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(photo, "BMP"));

    const PlotyArgs a = PlotWindowFixture::args(true, false);
    TNPlot w(a, kTestScreenHeight);
    w.activate();
    w.pickColumn(2); // X: GNP
    w.pickColumn(0); // Y: Employment
    auto trip = driveEditorRoundTrip(folder(), 2244, [&](presentation::TNPres& editor) {
        // BitMaps, Open an image, place it in the middle of the picture.
        editor.showBitmapPanel();
        ui.openAnswers.push_back(photo);
        editor.findChild<QPushButton*>(QStringLiteral("BitBtn10"))->click();
        const QPoint middle =
            editor.pictRect().topLeft() + QPoint(editor.editorSide() / 2, editor.editorSide() / 2);
        press(editor, middle);
        release(editor, middle);
    });
    ui.messageAnswers.push_back(No); // "Save data ?": the page composer stays closed
    child<QPushButton>(w, "BitBtn2")->click();

    expectThePictureCameBack(*trip);
    EXPECT_TRUE(trip->axisAfterReopen);
    const int middle = trip->editorSide / 2;
    EXPECT_EQ(trip->reopened.pixel(middle, middle), qRgb(255, 0, 0)) << "the placed bitmap";
    EXPECT_GT(pixelsOtherThan(trip->shown, qRgb(255, 255, 255)), 1000) << "the exported plot shows";
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("Save data ?")});
}

} // namespace
