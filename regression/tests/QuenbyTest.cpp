// The regression module's windows and entry points: captions and help
// contexts by mode, the hand-back on close and the point indices.

#include "regression/Quenby.h"
#include "regression/ui/TNMulreg.h"
#include "regression/ui/TNVyber.h"
#include "shared/core/HandoffChannel.h"
#include "shared/core/MatrixHandoff.h"
#include "shared/testing/ModalCloser.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"
#include "shared/ui/HelpRouter.h"

#include <gtest/gtest.h>

using namespace tabulo;
using tabulo::regression::TNMulreg;
using tabulo::regression::TNVyber;

namespace {

struct HandBack {
    bool taken = false;
    QString name;
    TextTable table;
};

HandBack takeHandBack(const QString& progDir) {
    HandBack h;
    h.taken = GetMatrix(h.name, progDir, h.table);
    return h;
}

bool onlyBlankCells(const TextTable& t) {
    for (int r = 0; r < t.rowCount(); ++r)
        for (int c = 0; c < t.colCount(); ++c)
            if ((r || c) && !t.cell(c, r).trimmed().isEmpty()) return false;
    return true;
}

class QuenbyTest : public ::testing::Test {
protected:
    void SetUp() override {
        root.mkdir(QStringLiteral("Data"));
        ClearHandoff(progDir());
    }
    QString progDir() const { return root.path() + QLatin1Char('/'); }
    ModuleArgs args() const {
        return ModuleArgs{QStringLiteral("/help/index.html"),
                          progDir(),
                          QStringLiteral("Results"),
                          QStringLiteral("MulReg"),
                          QStringLiteral("Presentation"),
                          4,
                          7,
                          true};
    }
    tabulo::testing::ScriptedUiServices uiServices;
    tabulo::testing::TempRoot root;
};

TEST_F(QuenbyTest, RegressionWindowCaptionByMode) {
    const struct {
        int mode;
        const char* caption;
    } cases[] = {
        {1, "Multiple Linear Regression"},
        {2, "Multiple Weighting Linear Regression"},
        {3, "Self-consistent Multiple Weighting Linear Regression"},
        {0, "Multiple Linear Regression "},
    };
    for (const auto& c : cases) {
        TNMulreg window(args(), c.mode);
        EXPECT_EQ(window.windowTitle(), QString::fromUtf8(c.caption)) << c.mode;
        EXPECT_EQ(helpContext(&window), 7000);
    }
}

TEST_F(QuenbyTest, ClosingWithoutLoadHandsBackEmptyGridUnderEmptyName) {
    for (int which = 0; which < 2; ++which) {
        std::unique_ptr<QDialog> window;
        if (which == 0)
            window = std::make_unique<TNMulreg>(args(), 2);
        else
            window = std::make_unique<TNVyber>(args());
        window->show();
        window->close();
        const HandBack h = takeHandBack(progDir());
        ASSERT_TRUE(h.taken) << which;
        EXPECT_EQ(h.name, QString());
        EXPECT_EQ(h.table.colCount(), 2);
        EXPECT_EQ(h.table.rowCount(), 2);
        EXPECT_TRUE(onlyBlankCells(h.table));
    }
}

TEST_F(QuenbyTest, EntryPointsOpenTheirWindowAndWriteThePointsBack) {
    int row = 4, col = 7;
    int seenContext = -1;
    auto closed = tabulo::testing::closeNextModalWindow([&](QWidget* w) { seenContext = helpContext(w); });
    PrgMulreg(3, "/help/index.html", progDir().toUtf8().constData(), "Results", "omegaMulreg", "Presentation",
              &row, &col, 1);
    EXPECT_TRUE(closed->seen);
    EXPECT_EQ(closed->title, QStringLiteral("Self-consistent Multiple Weighting Linear Regression"));
    EXPECT_EQ(seenContext, 7000);
    EXPECT_EQ(row, 4);
    EXPECT_EQ(col, 7);
    EXPECT_TRUE(HandoffChannel::instance().hasText());
    // The caller's help file comes back after the call.
    EXPECT_NE(helpFile(), QStringLiteral("/help/index.html"));

    closed = tabulo::testing::closeNextModalWindow([&](QWidget* w) { seenContext = helpContext(w); });
    PrgMulVyber("", progDir().toUtf8().constData(), "Results", "miMulReg", "Presentation", nullptr, &col, 0);
    EXPECT_EQ(closed->title, QStringLiteral("Mining of Best Variables for Multiplte Linear Regression"));
    EXPECT_EQ(seenContext, 7500);
    EXPECT_EQ(col, 7);
    EXPECT_TRUE(uiServices.messages.empty());
}

} // namespace
