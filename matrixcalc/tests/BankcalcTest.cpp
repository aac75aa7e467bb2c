// The calculator window and multiDNumer: no Esc key, the point indices follow
// bank A's current cell, nothing is handed over when no bank was read or saved.

#include "matrixcalc/Bankcalc.h"
#include "matrixcalc/ui/TNNumer.h"
#include "shared/core/HandoffChannel.h"
#include "shared/core/MatrixHandoff.h"
#include "shared/testing/ModalCloser.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"
#include "shared/ui/HelpRouter.h"

#include <QKeyEvent>
#include <gtest/gtest.h>

using namespace tabulo;

namespace {

TEST(BankcalcTest, EscDoesNotCloseTheCalculator) {
    tabulo::matrixcalc::TNNumer window(ModuleArgs{});
    window.show();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&window, &esc);
    EXPECT_TRUE(window.isVisible());
    window.close();
    EXPECT_FALSE(window.isVisible());
}

TEST(BankcalcTest, PointIndicesBecomeBankACurrentCell) {
    tabulo::testing::ScriptedUiServices ui;
    tabulo::testing::TempRoot root;
    const QString progDir = root.path() + QLatin1Char('/');
    // (row, col) passed in -> written back: only (1, 1) lies in bank A's body.
    const struct { int row, col; } cases[] = {{1, 1}, {5, 3}, {0, 0}};
    for (const auto& c : cases) {
        ClearHandoff(progDir);
        int row = c.row, col = c.col, context = -1;
        auto closed = tabulo::testing::closeNextModalWindow([&](QWidget* w) { context = helpContext(w); });
        multiDNumer("", progDir.toUtf8().constData(), "Results", "2DNumCal", "Presentation", &row, &col, 1);
        ASSERT_TRUE(closed->seen);
        EXPECT_EQ(closed->title, QStringLiteral("2D-Numerical Calculations"));
        EXPECT_EQ(context, 2000);
        EXPECT_EQ(row, 1);
        EXPECT_EQ(col, 1);
        EXPECT_FALSE(HandoffChannel::instance().hasText());
    }
}

} // namespace
