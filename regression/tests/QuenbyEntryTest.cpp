// The windows of Quenby through their exported entry points, as the main
// program calls them: caption and help context (by mode), Esc, what comes
// back on close and the point indices written back.
#include "regression/Quenby.h"
#include "shared/testing/EntryWindowProbe.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"
#include "shared/ui/HelpRouter.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tabulo;

namespace {

TEST(QuenbyEntryTest, WindowsCloseOnEscAndHandBackAnEmptyGrid) {
    using Call = std::function<void(const char* progDir, int* row, int* col)>;
    const char* help = "/help/index.html";
    const struct {
        const char* name;
        Call call;
        const char* caption;
        int helpContext;
    } cases[] = {
        {"MulReg", [&](auto d, auto r, auto c) { PrgMulreg(1, help, d, "Results", "MulReg", "P", r, c, 1); },
         "Multiple Linear Regression", 7000},
        {"omegaMulReg",
         [&](auto d, auto r, auto c) { PrgMulreg(2, help, d, "Results", "MulReg", "P", r, c, 1); },
         "Multiple Weighting Linear Regression", 7000},
        {"se-co omegaMulReg",
         [&](auto d, auto r, auto c) { PrgMulreg(3, help, d, "Results", "MulReg", "P", r, c, 1); },
         "Self-consistent Multiple Weighting Linear Regression", 7000},
        {"mode 0", [&](auto d, auto r, auto c) { PrgMulreg(0, help, d, "Results", "x", "P", r, c, 1); },
         "Multiple Linear Regression ", 7000},
        {"miMulReg",
         [&](auto d, auto r, auto c) { PrgMulVyber(help, d, "Results", "miMulReg", "P", r, c, 0); },
         "Mining of Best Variables for Multiplte Linear Regression", 7500},
    };
    tabulo::testing::ScriptedUiServices scripted;
    tabulo::testing::TempRoot root;
    const QString progDir = root.path() + QLatin1Char('/');
    const QByteArray dir = progDir.toUtf8();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto call = tabulo::testing::callEntryWindow(
            progDir, [&](int* row, int* col) { c.call(dir.constData(), row, col); });
        ASSERT_TRUE(call.seen);
        EXPECT_EQ(call.title, QString::fromUtf8(c.caption));
        EXPECT_EQ(call.helpContext, c.helpContext);
        EXPECT_FALSE(call.openAfterEsc);
        EXPECT_EQ(call.pointRow, 4);
        EXPECT_EQ(call.pointCol, 7);
        EXPECT_TRUE(tabulo::testing::handedBackEmptyGrid(progDir));
        // The caller's help file comes back after the call.
        EXPECT_NE(helpFile(), QString::fromUtf8(help));
    }
    EXPECT_TRUE(scripted.messages.empty());
}

} // namespace
