// The digitiser window and FromPlot: no Esc key, the point indices come back
// as 1, 1, and closing without saving hands nothing over.

#include "digitizer/Pictrace.h"
#include "digitizer/ui/TNFromPlot.h"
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

TEST(PictraceTest, EscDoesNotCloseTheDigitiser) {
    tabulo::digitizer::TNFromPlot window(ModuleArgs{});
    window.show();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent delivers the key before it returns, so the next check sees its effect without an
    // event loop. A plain QDialog would be closed by Esc.
    QApplication::sendEvent(&window, &esc);
    EXPECT_TRUE(window.isVisible());
    window.close();
}

TEST(PictraceTest, ClosingWithoutSavingReturnsOneOneAndHandsNothingOver) {
    tabulo::testing::ScriptedUiServices ui;
    tabulo::testing::TempRoot root;
    const QString progDir = root.path() + QLatin1Char('/');
    // The channel is reached through a shared instance, so text left there by an earlier test
    // would fail the last check.
    ClearHandoff(progDir);
    // None of these start values is an expected result, so a variable that is never written fails
    // its check.
    int row = 12, col = 4, context = -1;
    // Set up before FromPlot, which runs the modal window and returns only once it is closed.
    auto closed = tabulo::testing::closeNextModalWindow([&](QWidget* w) { context = helpContext(w); });
    FromPlot("", progDir.toUtf8().constData(), "Results", &row, &col);
    ASSERT_TRUE(closed->seen);
    EXPECT_EQ(closed->title, QStringLiteral("Data from Plot"));
    EXPECT_EQ(context, 525);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(col, 1);
    EXPECT_FALSE(HandoffChannel::instance().hasText());
}

} // namespace
