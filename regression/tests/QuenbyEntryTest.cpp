// The regression window through its exported entry point, as the main
// program calls it: caption and help context by mode, Esc, what comes back
// on close and the point indices written back.
#include "regression/Quenby.h"
#include "shared/core/HandoffChannel.h"
#include "shared/core/MatrixHandoff.h"
#include "shared/testing/ModalCloser.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"
#include "shared/ui/HelpRouter.h"

#include <QApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>

using namespace tabulo;

namespace {

TEST(QuenbyEntryTest, RegressionWindowByModeClosesOnEscAndHandsBackAnEmptyGrid) {
    const struct {
        int mode;
        const char* caption;
    } cases[] = {
        {1, "Multiple Linear Regression"},
        {2, "Multiple Weighting Linear Regression"},
        {3, "Self-consistent Multiple Weighting Linear Regression"},
        {0, "Multiple Linear Regression "},
    };
    tabulo::testing::ScriptedUiServices scripted;
    tabulo::testing::TempRoot root;
    const QByteArray progDir = (root.path() + QLatin1Char('/')).toUtf8();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        ClearHandoff(QString::fromUtf8(progDir));
        int row = 4, col = 7, context = -1;
        bool openAfterEsc = true;
        auto closed = tabulo::testing::closeNextModalWindow([&](QWidget* w) {
            context = helpContext(w);
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(w, &esc);
            openAfterEsc = w->isVisible();
        });
        PrgMulreg(static_cast<unsigned char>(c.mode), "/help/index.html", progDir.constData(), "Results",
                  "MulReg", "Presentation", &row, &col, 1);
        ASSERT_TRUE(closed->seen);
        EXPECT_EQ(closed->title, QString::fromUtf8(c.caption));
        EXPECT_EQ(context, 7000);
        EXPECT_FALSE(openAfterEsc);
        EXPECT_EQ(row, 4);
        EXPECT_EQ(col, 7);
        QString name = QStringLiteral("x");
        TextTable table;
        ASSERT_TRUE(GetMatrix(name, QString::fromUtf8(progDir), table));
        EXPECT_EQ(name, QString());
        EXPECT_EQ(table.colCount(), 2);
        EXPECT_EQ(table.rowCount(), 2);
        // The caller's help file comes back after the call.
        EXPECT_NE(helpFile(), QStringLiteral("/help/index.html"));
    }
    EXPECT_TRUE(scripted.messages.empty());
}

} // namespace
