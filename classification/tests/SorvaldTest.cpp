// The classification window and its entry point.

#include "classification/Sorvald.h"
#include "classification/ui/TNClass.h"
#include "shared/core/MatrixHandoff.h"
#include "shared/testing/ModalCloser.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"
#include "shared/ui/HelpRouter.h"

#include <QKeyEvent>
#include <gtest/gtest.h>

using namespace tabulo;

namespace {

TEST(SorvaldTest, EscClosesTheWindowAndTheEmptyTableGoesBackUnderAnEmptyName) {
    tabulo::testing::ScriptedUiServices ui;
    tabulo::testing::TempRoot root;
    const QString progDir = root.path() + QLatin1Char('/');
    ClearHandoff(progDir);
    int context = -1;
    auto closed = tabulo::testing::closeNextModalWindow([&](QWidget* w) {
        context = helpContext(w);
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(w, &esc);
        EXPECT_FALSE(w->isVisible());
    });
    PrgClass(6, "", progDir.toUtf8().constData(), "Results", "Class", "Presentation", 1);
    ASSERT_TRUE(closed->seen);
    EXPECT_EQ(closed->title, QStringLiteral("Classification Methods"));
    EXPECT_EQ(context, 10000);
    QString name = QStringLiteral("x");
    TextTable table;
    ASSERT_TRUE(GetMatrix(name, progDir, table));
    EXPECT_EQ(name, QString());
    EXPECT_EQ(table.cell(1, 1), QString());
}

} // namespace
