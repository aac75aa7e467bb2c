// The latent-variable window and the exports of Factorium: caption and help
// context by mode, the progress exports, the hand-back and the points.

#include "latent/Factorium.h"
#include "latent/common/ProgressDigits.h"
#include "latent/ui/TNLatent.h"
#include "shared/core/HandoffChannel.h"
#include "shared/core/MatrixHandoff.h"
#include "shared/testing/ModalCloser.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"
#include "shared/ui/HelpRouter.h"

#include <QLabel>
#include <QProgressBar>
#include <gtest/gtest.h>

using namespace tabulo;
using tabulo::latent::TNLatent;

namespace {

class FactoriumTest : public ::testing::Test {
protected:
    void SetUp() override {
        root.mkdir(QStringLiteral("Data"));
        ClearHandoff(progDir());
    }
    QString progDir() const { return root.path() + QLatin1Char('/'); }
    ModuleArgs args() const {
        return ModuleArgs{QString(),
                          progDir(),
                          QStringLiteral("Results"),
                          QStringLiteral("PCA"),
                          QStringLiteral("Presentation"),
                          3,
                          5,
                          false};
    }
    tabulo::testing::ScriptedUiServices uiServices;
    tabulo::testing::TempRoot root;
};

TEST_F(FactoriumTest, CaptionAndHelpContextByMode) {
    const struct {
        int mode;
        const char* caption;
        int context;
    } cases[] = {
        {1, "Principal Component Analysis - PCA", 9100},
        {2, "Factor Analysis - FA", 9300},
        {3, "Conjugated Deviation Analysis - CDA", 9400},
        {4, "Canonical Correlation Analysis - CCA", 9600},
        {5, "Partial Least Squares - PLS", 9700},
        {6, "Principal Component Analysis with Weight - omegaPCA", 9200},
        {7, "TP Matrix Decomposition", 9150},
        {8, "Methods with Latent Variable", 0},
    };
    for (const auto& c : cases) {
        TNLatent window(args(), c.mode);
        EXPECT_EQ(window.windowTitle(), QString::fromUtf8(c.caption)) << c.mode;
        EXPECT_EQ(helpContext(&window), c.context) << c.mode;
    }
}

TEST_F(FactoriumTest, ProgressExportsActOnTheOpenWindowOnly) {
    InfoProgr(40); // no window: nothing happens
    Info(0);
    {
        TNLatent window(args(), 2);
        InfoProgr(40);
        EXPECT_EQ(window.progress()->progressGauge()->value(), 40);
        uiServices.randomValue = 0.0;
        Info(0);
        EXPECT_EQ(window.progress()->digit(0)->text(), QStringLiteral("1"));
        Info(0);
        EXPECT_EQ(window.progress()->digit(0)->text(), QStringLiteral("0"));
        uiServices.randomValue = 0.999;
        Info(7);
        EXPECT_EQ(window.progress()->digit(23)->text(), QStringLiteral("1"));
    }
    EXPECT_EQ(TNLatent::openWindow(), nullptr);
    InfoProgr(50);
    EXPECT_TRUE(uiServices.messages.empty());
}

TEST_F(FactoriumTest, EntryPointHandsBackEmptyGridAndWritesPointsBack) {
    int row = 3, col = 5;
    int context = -1;
    auto closed = tabulo::testing::closeNextModalWindow([&](QWidget* w) { context = helpContext(w); });
    PrgLatent("", progDir().toUtf8().constData(), "Results", "PLS", "Presentation", 5, &row, &col, 1);
    ASSERT_TRUE(closed->seen);
    EXPECT_EQ(closed->title, QStringLiteral("Partial Least Squares - PLS"));
    EXPECT_EQ(context, 9700);
    EXPECT_EQ(row, 3);
    EXPECT_EQ(col, 5);
    QString name = QStringLiteral("x");
    TextTable table;
    ASSERT_TRUE(GetMatrix(name, progDir(), table));
    EXPECT_EQ(name, QString());
    EXPECT_EQ(table.colCount(), 2);
    EXPECT_EQ(table.rowCount(), 2);
    EXPECT_EQ(table.cell(1, 1), QString());
}

} // namespace
