// The non-linear mapping window and its entry point.

#include "nonlinear/dunmere/Dunmere.h"
#include "nonlinear/dunmere/ui/TNoLinMap.h"
#include "shared/core/MatrixHandoff.h"
#include "shared/testing/ModalCloser.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"
#include "shared/ui/HelpRouter.h"

#include <gtest/gtest.h>

using namespace tabulo;

namespace {

TEST(DunmereTest, OpensWithCaptionAndHelpHandsBackAndWritesPointsBack) {
    tabulo::testing::ScriptedUiServices ui;
    tabulo::testing::TempRoot root;
    const QString progDir = root.path() + QLatin1Char('/');
    ClearHandoff(progDir);
    int row = 6, col = 2;
    int context = -1;
    auto closed = tabulo::testing::closeNextModalWindow([&](QWidget* w) { context = helpContext(w); });
    NelinMap("", progDir.toUtf8().constData(), "Results", "Folder", "Presentation", &row, &col, 1);
    ASSERT_TRUE(closed->seen);
    EXPECT_EQ(closed->title, QStringLiteral("Non Linear Mapping"));
    EXPECT_EQ(context, 10300);
    EXPECT_EQ(row, 6);
    EXPECT_EQ(col, 2);
    QString name = QStringLiteral("x");
    TextTable table;
    ASSERT_TRUE(GetMatrix(name, progDir, table));
    EXPECT_EQ(name, QString());
    EXPECT_EQ(table.colCount(), 2);
    EXPECT_EQ(table.cell(1, 1), QString());
    EXPECT_TRUE(ui.messages.empty());
}

} // namespace
