// The module windows that are placeholders until their module is built,
// called through the libraries' exported entry points as the program calls
// them: caption and help context (from the module's form), what comes back
// on close, Esc, and the point indices written back.

#include "main/ui/LinkedEntryPoints.h"
#include "shared/core/HandoffChannel.h"
#include "shared/testing/EntryWindowProbe.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"
#include "shared/ui/PlaceholderModule.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tabulo;

namespace {

using Call = std::function<void(const char* progDir, int* row, int* col)>;

struct Case {
    const char* name;
    Call call;
    const char* caption;
    int helpContext;
    bool handsBackEmptyMatrix;
    bool escCloses;
    int rowBack, colBack; // the caller passes 4, 7
};

TEST(PlaceholderModulesTest, EveryPlaceholderBehavesAsItsModuleWindowAtItsEdges) {
    // Every module has its window now; a module added later gets its row here.
    const std::vector<Case> cases = {};
    tabulo::testing::ScriptedUiServices scripted;
    tabulo::testing::TempRoot root;
    const QString progDir = root.path() + QLatin1Char('/');
    const QByteArray dir = progDir.toUtf8();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto call = tabulo::testing::callEntryWindow(
            progDir, [&](int* row, int* col) { c.call(dir.constData(), row, col); });
        ASSERT_TRUE(call.seen);
        EXPECT_EQ(call.title, QString::fromUtf8(c.caption));
        EXPECT_EQ(call.helpContext, c.helpContext);
        EXPECT_EQ(call.openAfterEsc, !c.escCloses);
        EXPECT_EQ(call.pointRow, c.rowBack);
        EXPECT_EQ(call.pointCol, c.colBack);
        if (c.handsBackEmptyMatrix) {
            EXPECT_TRUE(tabulo::testing::handedBackEmptyGrid(progDir));
        } else {
            EXPECT_FALSE(HandoffChannel::instance().hasText());
        }
    }
    EXPECT_TRUE(scripted.messages.empty());
}

TEST(PlaceholderModulesTest, AnEntryPointWithoutARowShowsAnErrorInsteadOfAWindow) {
    tabulo::testing::ScriptedUiServices scripted;
    runPlaceholderEntry("Nowhere", kAnyMode, "", "", "", "", "", nullptr, nullptr, 0);
    ASSERT_EQ(scripted.messages.size(), 1u);
    EXPECT_EQ(scripted.messages[0].text, QStringLiteral("No window for Nowhere"));
}

} // namespace
