// The picture editor opened on the X server's screen, whatever its size: it
// comes up at a size that shows the whole picture and the panel column beside
// it, inside the screen, wherever the screen has room for that.

#include "presentation/tests/EditorFixture.h"
#include "presentation/ui/PictureCanvas.h"
#include "presentation/ui/TNPres.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWindow>
#include <gtest/gtest.h>

namespace tabulo::presentation {
namespace {

// The scroll area that holds `inner`.
QScrollArea* areaOf(QWidget* inner) {
    for (QWidget* w = inner; w; w = w->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(w)) return area;
    return nullptr;
}

TEST(EditorWindowSize, OpensShowingTheWholePictureAndItsPanels) {
    tabulo::testing::TempRoot root;
    tabulo::testing::ScriptedUiServices ui;
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect available = screen->availableGeometry();

    TNPres w(presentation::testing::newPictureRequest(root)); // sized from the screen
    // The picture side is 72 % of the screen height (864 on a 1200-pixel screen).
    EXPECT_EQ(w.pictRect().width(), screen->geometry().height() * 72 / 100);
    const QSize whole = w.wholeSize();
    if (whole.width() > available.width() || whole.height() > available.height())
        GTEST_SKIP() << "the screen's free area, " << available.width() << " x " << available.height()
                     << ", is smaller than the " << whole.width() << " x " << whole.height()
                     << " the editor needs to show the whole picture and its panels";
    EXPECT_EQ(w.size(), whole);
    w.show();
    QDeadlineTimer deadline(5000);
    while (!w.windowHandle()->isExposed() && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    QApplication::processEvents();

    const PictureCanvas* canvas = w.findChild<PictureCanvas*>();
    ASSERT_NE(canvas, nullptr);
    QScrollArea* pictureArea = areaOf(const_cast<PictureCanvas*>(canvas));
    ASSERT_NE(pictureArea, nullptr);
    EXPECT_GE(pictureArea->viewport()->width(), canvas->width());
    EXPECT_GE(pictureArea->viewport()->height(), canvas->height());
    EXPECT_FALSE(pictureArea->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(pictureArea->verticalScrollBar()->isVisible());

    // Every panel the switch shows fits the column's width and height.
    QScrollArea* panelArea = areaOf(w.findChild<QRadioButton*>(QStringLiteral("RadioButton1")));
    ASSERT_NE(panelArea, nullptr);
    for (const char* panel :
         {"RadioButton1", "RadioButton2", "RadioButton3", "RadioButton5", "RadioButton6"}) {
        w.findChild<QRadioButton*>(QString::fromLatin1(panel))->setChecked(true);
        QApplication::processEvents();
        EXPECT_FALSE(panelArea->horizontalScrollBar()->isVisible()) << panel;
        EXPECT_FALSE(panelArea->verticalScrollBar()->isVisible()) << panel;
    }

    EXPECT_TRUE(available.contains(w.geometry()))
        << w.geometry().x() << "," << w.geometry().y() << " " << w.width() << "x" << w.height();
}

} // namespace
} // namespace tabulo::presentation
