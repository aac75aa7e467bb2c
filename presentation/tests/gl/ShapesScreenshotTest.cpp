// A hexagon dropped with the mouse in the picture editor's shapes panel on
// an X server (xvfb-run), then turned by three moves in rotation mode. The
// window is saved as "PresentHexagon.png" in the folder named by
// TABULO_TEST_OUTPUT (the build's test output).

#include "main/tests/gl/ModalScreenshots.h"
#include "presentation/tests/EditorFixture.h"
#include "presentation/tests/MouseEvents.h"
#include "presentation/ui/TNPres.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>

namespace tabulo::presentation {
namespace {

TEST(ShapesScreenshot, HexagonDrawnWithTheMouse) {
    tabulo::testing::TempRoot root;
    tabulo::testing::ScriptedUiServices ui;
    PictureEditorRequest r = testing::newPictureRequest(root);
    r.pictSize = 300;
    TNPres w(r, 1080);
    w.resize(1600, 1150);
    w.show();
    QApplication::processEvents();
    w.findChild<QRadioButton*>(QStringLiteral("RadioButton2"))->setChecked(true); // Shapes
    w.findChild<QSpinBox*>(QStringLiteral("SpinEdit13"))->setValue(6);
    w.findChild<QSpinBox*>(QStringLiteral("SpinEdit15"))->setValue(400); // 80 pixels from the centre
    w.findChild<QToolButton*>(QStringLiteral("ToolButton38"))->click();  // blue

    using namespace testing;
    const QPoint centre = w.pictRect().topLeft() + QPoint(388, 388);
    drag(w, centre, {});
    w.findChild<QRadioButton*>(QStringLiteral("RadioButton39"))->click(); // Rotation
    drag(w, centre + QPoint(120, 0),
         {centre + QPoint(120, 10), centre + QPoint(120, 20), centre + QPoint(120, 30)});
    QApplication::processEvents();

    // Blue inside the hexagon, the plot colour just beyond its corner.
    const QImage& picture = w.picture();
    const QPoint c = centre - w.pictRect().topLeft();
    EXPECT_EQ(picture.pixelColor(c), QColor(0, 0, 255));
    EXPECT_EQ(picture.pixelColor(c + QPoint(70, 0)), QColor(0, 0, 255));
    EXPECT_EQ(picture.pixelColor(c + QPoint(90, 0)), QColor(255, 255, 255));
    tabulo::testing::saveShot(&w, QStringLiteral("PresentHexagon.png"));
}

} // namespace
} // namespace tabulo::presentation
