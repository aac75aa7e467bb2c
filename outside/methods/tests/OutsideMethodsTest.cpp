// The outside method libraries: each entry point opens the one window that
// names the method, with the menu item's help context, hands nothing over and
// leaves the point indices as they came.

#include "outside/methods/brevant/Brevant.h"
#include "outside/methods/common/OutsideMethodWindow.h"
#include "outside/methods/dallow/Dallow.h"
#include "outside/methods/graybel/Graybel.h"
#include "outside/methods/kestane/Kestane.h"
#include "outside/methods/morwick/Morwick.h"
#include "outside/methods/penfrey/Penfrey.h"
#include "outside/stellan/Stellan.h"
#include "shared/core/HandoffChannel.h"
#include "shared/core/MatrixHandoff.h"
#include "shared/core/TextTable.h"
#include "shared/testing/ModalCloser.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/ui/HelpRouter.h"

#include <QLabel>
#include <dlfcn.h>
#include <functional>
#include <gtest/gtest.h>
#include <type_traits>

using namespace tabulo;

namespace {

using Std8 = void (*)(const char*, const char*, const char*, const char*, const char*, int*, int*,
                      unsigned char);

TEST(OutsideMethodsTest, EveryEntryShowsItsMethodAndHandsNothingOver) {
    tabulo::testing::ScriptedUiServices ui;
    int row = 8, col = 3;
    const auto std8 = [&](Std8 f) {
        return [&row, &col, f] { f("", "/data/", "R", "M", "P", &row, &col, 1); };
    };
    const struct {
        std::function<void()> call;
        const char* title;
        const char* library;
        int context;
    } cases[] = {
        {std8(Interpol), "1D-NumCal", "Graybel", 1000},
        {[] { MFiSne("", "/data/"); }, "f-Functions & Quantiles", "Dallow", 3000},
        {std8(monoDStatAnal), "1D-StatAnal", "Penfrey", 4000},
        {std8(multiDStatAnal), "mD-StatAnal", "Penfrey", 4500},
        {std8(PrgAnoVa), "Anova", "Morwick", 6000},
        {std8(PrgOptim), "Optim", "Kestane", 8000},
        {std8(Kalibr), "Calibration", "Brevant", 10500},
        {[] { Planety(6, "", "/data/", "R", "M", "P", 1); }, "3D-Implicit surfaces,  f(x,y,z) = const",
         "Stellan", 12400},
    };
    for (const auto& c : cases) {
        // A matrix already on the channel stays there untouched.
        const QString before = buildHandoffText(QStringLiteral("kept.dat"), TextTable(2, 2));
        HandoffChannel::instance().put(before);
        int context = -1;
        QString notice;
        auto closed = tabulo::testing::closeNextModalWindow([&](QWidget* w) {
            context = helpContext(w);
            if (auto* label = w->findChild<QLabel*>(QStringLiteral("notice"))) notice = label->text();
        });
        c.call();
        ASSERT_TRUE(closed->seen) << c.title;
        EXPECT_EQ(closed->title, QString::fromUtf8(c.title));
        EXPECT_EQ(context, c.context) << c.title;
        EXPECT_TRUE(notice.contains(QStringLiteral("provided by a separate package, ") +
                                    QString::fromUtf8(c.library)))
            << notice.toStdString();
        EXPECT_EQ(HandoffChannel::instance().peek(), std::optional<QString>(before));
    }
    EXPECT_EQ(row, 8);
    EXPECT_EQ(col, 3);
    EXPECT_TRUE(ui.messages.empty());
    HandoffChannel::instance().clear();
}

// Stellan's entry point as the classification module and the main program
// find it in the library: by name, with its argument list.
TEST(OutsideMethodsTest, PlanetyIsExportedWithItsArgumentList) {
    tabulo::testing::ScriptedUiServices ui;
    void* handle = dlopen("libStellan.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    using PlanetyEntry =
        void (*)(int, const char*, const char*, const char*, const char*, const char*, unsigned char);
    static_assert(std::is_same_v<decltype(&::Planety), PlanetyEntry>);
    auto planety = reinterpret_cast<PlanetyEntry>(dlsym(handle, "Planety"));
    ASSERT_NE(planety, nullptr);
    HandoffChannel::instance().clear();
    auto closed = tabulo::testing::closeNextModalWindow([](QWidget*) {});
    planety(6, "", "/data/", "Results", "Class", "Presentation", 0);
    EXPECT_TRUE(closed->seen);
    EXPECT_EQ(closed->title, "3D-Implicit surfaces,  f(x,y,z) = const");
    EXPECT_FALSE(HandoffChannel::instance().hasText());
    EXPECT_TRUE(ui.messages.empty());
    dlclose(handle);
}

} // namespace
