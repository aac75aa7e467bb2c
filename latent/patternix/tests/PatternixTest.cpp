// The pattern-model window and the exports of Patternix.

#include "latent/patternix/Patternix.h"
#include "latent/common/ProgressDigits.h"
#include "latent/patternix/ui/TNModLat.h"
#include "shared/core/MatrixHandoff.h"
#include "shared/testing/ModalCloser.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"
#include "shared/ui/HelpRouter.h"

#include <QLabel>
#include <QProgressBar>
#include <gtest/gtest.h>

using namespace tabulo;
using tabulo::latent::TNModLat;

namespace {

class PatternixTest : public ::testing::Test {
protected:
    void SetUp() override {
        root.mkdir(QStringLiteral("Data"));
        ClearHandoff(progDir());
    }
    QString progDir() const { return root.path() + QLatin1Char('/'); }
    tabulo::testing::ScriptedUiServices uiServices;
    tabulo::testing::TempRoot root;
};

TEST_F(PatternixTest, ProgressExportsActOnTheOpenWindow) {
    InfoModLatVV(10); // no window: nothing happens
    ModuleArgs args{QString(),
                    progDir(),
                    QStringLiteral("Results"),
                    QStringLiteral("RivEzU"),
                    QStringLiteral("Presentation"),
                    1,
                    1,
                    false};
    TNModLat window(args);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Modelling of Latent Variables"));
    EXPECT_EQ(helpContext(&window), 9500);
    InfoModLatVV(62);
    InfoModLatProgr(30);
    EXPECT_EQ(window.progress()->varianceGauge()->value(), 62);
    EXPECT_EQ(window.progress()->progressGauge()->value(), 30);
    uiServices.randomValue = 0.5;
    InfoModLat(0);
    EXPECT_EQ(window.progress()->digit(12)->text(), QStringLiteral("1"));
}

TEST_F(PatternixTest, EntryPointHandsBackEmptyGridAndWritesPointsBack) {
    int row = 2, col = 9;
    auto closed = tabulo::testing::closeNextModalWindow();
    PrgModLat("", progDir().toUtf8().constData(), "Results", "RivEzU", "Presentation", &row, &col, 0);
    ASSERT_TRUE(closed->seen);
    EXPECT_EQ(closed->title, QStringLiteral("Modelling of Latent Variables"));
    EXPECT_EQ(row, 2);
    EXPECT_EQ(col, 9);
    QString name;
    TextTable table;
    ASSERT_TRUE(GetMatrix(name, progDir(), table));
    EXPECT_EQ(name, QString());
    EXPECT_EQ(table.rowCount(), 2);
}

} // namespace
