// The shapes window and HadrNaDratech: it hands nothing back.

#include "plot3d/filigra/Filigra.h"
#include "shared/core/HandoffChannel.h"
#include "shared/core/MatrixHandoff.h"
#include "shared/testing/ModalCloser.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"
#include "shared/ui/HelpRouter.h"

#include <gtest/gtest.h>

using namespace tabulo;

namespace {

TEST(FiligraTest, OpensWithCaptionAndContextAndPutsNothingOnTheChannel) {
    tabulo::testing::ScriptedUiServices ui;
    tabulo::testing::TempRoot root;
    const QString progDir = root.path() + QLatin1Char('/');
    ClearHandoff(progDir);
    int context = -1;
    auto closed = tabulo::testing::closeNextModalWindow([&](QWidget* w) { context = helpContext(w); });
    HadrNaDratech("", progDir.toUtf8().constData(), "Results", "3D->2DGraphic", "Presentation", 0);
    ASSERT_TRUE(closed->seen);
    EXPECT_EQ(closed->title, QStringLiteral("3D -> 2D-Shapes"));
    EXPECT_EQ(context, 12200);
    EXPECT_FALSE(HandoffChannel::instance().hasText());
}

} // namespace
