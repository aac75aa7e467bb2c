// The 3D plot window and Turistika: caption and help context by mode, the
// hand-back of the surface table on close.

#include "plot3d/montaro/Montaro.h"
#include "plot3d/montaro/ui/TNLand.h"
#include "shared/core/MatrixHandoff.h"
#include "shared/testing/ModalCloser.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"
#include "shared/ui/HelpRouter.h"

#include <gtest/gtest.h>

using namespace tabulo;

namespace {

TEST(MontaroTest, EachModeOpensItsCaptionAndContextAndHandsBackTheEmptySurface) {
    tabulo::testing::ScriptedUiServices ui;
    tabulo::testing::TempRoot root;
    const QString progDir = root.path() + QLatin1Char('/');
    const struct {
        int mode;
        const char* caption;
        int context;
    } cases[] = {
        {1, "3D-Plot-Interpol - xyzTab", 12700},
        {2, "3D-Plot-Interpol", 12750},
        {3, "3D-Plot-Aprox - xyzTab", 12800},
        {4, "3D-Plot-Aprox", 12850},
        {0, "3D-Plot", 0},
    };
    for (const auto& c : cases) {
        ClearHandoff(progDir);
        int context = -1;
        auto closed = tabulo::testing::closeNextModalWindow([&](QWidget* w) { context = helpContext(w); });
        Turistika(6, "", progDir.toUtf8().constData(), "Results", "3D-Graphic", "Presentation", c.mode, 1);
        ASSERT_TRUE(closed->seen) << c.mode;
        EXPECT_EQ(closed->title, QString::fromUtf8(c.caption));
        EXPECT_EQ(context, c.context);
        QString name = QStringLiteral("x");
        TextTable table;
        ASSERT_TRUE(GetMatrix(name, progDir, table)) << c.mode;
        EXPECT_EQ(name, QString());
        EXPECT_EQ(table.cell(1, 1), QString());
    }
    EXPECT_TRUE(ui.messages.empty());
}

} // namespace
