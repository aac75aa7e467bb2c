// The module and outside method libraries as the program links them: every
// library in the package's "ExeS" folder exports its entry points, the
// linked functions have the signatures the launchers call, and the menu items
// run the real windows with the main window's matrix kept when nothing comes
// back.

#include "main/ui/LinkedEntryPoints.h"
#include "main/ui/ModuleLauncherMenu.h"
#include "shared/core/HandoffChannel.h"
#include "shared/core/MatrixHandoff.h"
#include "shared/testing/ModalCloser.h"

#include "MainFixture.h"

#include <QDir>
#include <QFileInfo>
#include <dlfcn.h>
#include <gtest/gtest.h>

using namespace tabulo;

namespace {

struct LibraryExports {
    const char* library;
    std::vector<const char*> entries;
};

const std::vector<LibraryExports> kLibraries = {
    {"Quenby", {"PrgMulreg", "PrgMulVyber"}},
    {"Factorium", {"PrgLatent", "InfoProgr", "Info"}},
    {"Patternix", {"PrgModLat", "InfoModLat", "InfoModLatVV", "InfoModLatProgr"}},
    {"Sorvald", {"PrgClass"}},
    {"Quillon", {"PrgModFac"}},
    {"Dunmere", {"NelinMap"}},
    {"Montaro", {"Turistika"}},
    {"Filigra", {"HadrNaDratech"}},
    {"Bankcalc", {"multiDNumer"}},
    {"Pictrace", {"FromPlot"}},
    {"Corvane", {"Ploty"}},
    {"Veldrin", {"ImplicKriv"}},
    {"Graybel", {"Interpol"}},
    {"Dallow", {"MFiSne"}},
    {"Penfrey", {"monoDStatAnal", "multiDStatAnal"}},
    {"Morwick", {"PrgAnoVa"}},
    {"Kestane", {"PrgOptim"}},
    {"Brevant", {"Kalibr"}},
    {"Stellan", {"Planety"}},
};

void* linkedAddress(const EntryPoints& linked, const QString& name) {
    return std::visit(
        [](auto f) -> void* {
            if constexpr (std::is_same_v<decltype(f), std::monostate>)
                return nullptr;
            else
                return reinterpret_cast<void*>(f);
        },
        entryPointer(linked, name));
}

TEST(ModuleLibrariesTest, EveryLibraryInExeSExportsItsEntryPoints) {
    const EntryPoints linked = linkedEntryPoints();
    for (const LibraryExports& lib : kLibraries) {
        SCOPED_TRACE(lib.library);
        // Found through the test's run path, which is the package's "ExeS".
        const QByteArray file = QByteArray("lib") + lib.library + ".so";
        void* handle = dlopen(file.constData(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle, nullptr) << dlerror();
        for (const char* entry : lib.entries) {
            void* symbol = dlsym(handle, entry);
            ASSERT_NE(symbol, nullptr) << entry;
            Dl_info info{};
            ASSERT_NE(dladdr(symbol, &info), 0);
            const QFileInfo where(QString::fromUtf8(info.dli_fname));
            EXPECT_EQ(where.fileName(), QString::fromUtf8(file)) << entry;
            EXPECT_EQ(where.absoluteDir().dirName(), QStringLiteral("ExeS")) << entry;
            // The program calls the very function the library exports.
            if (void* l = linkedAddress(linked, QString::fromLatin1(entry))) {
                EXPECT_EQ(l, symbol) << entry;
            }
        }
        dlclose(handle);
    }
}

TEST(ModuleLibrariesTest, LinkedEntryPointsTakeTheArgumentListsOfTheTable) {
    const EntryPoints linked = linkedEntryPoints();
    for (const ModuleLauncher& l : moduleLaunchers()) {
        const EntryPointer p = entryPointer(linked, QString::fromLatin1(l.entryPoint));
        ASSERT_FALSE(std::holds_alternative<std::monostate>(p)) << l.entryPoint;
        EXPECT_EQ(argumentListOf(p), l.arguments) << l.handler;
    }
}

class ModuleMenuTest : public tabulo::testing::MainFixture {
protected:
    void SetUp() override {
        MainFixture::SetUp();
        makeCompletePackage();
        storeRoots();
        window = startedWindow();
        installModuleLaunchers(*window);
        ClearHandoff(window->config().progDir);
        current = TextTable(3, 3);
        current.setCell(0, 0, QStringLiteral("Vexa"));
        current.setCell(1, 1, QStringLiteral("4.25"));
        window->state().matrix = current;
        window->state().dataFileName = QStringLiteral("/data/Iris.dat");
        window->setCaption(QStringLiteral("Tabulo, File: /data/Iris.dat"));
        window->menus().setEnabled(QStringLiteral("Save1Click"), true);
    }
    void TearDown() override {
        ClearHandoff(window->config().progDir);
        window.reset();
        MainFixture::TearDown();
    }
    void expectCurrentKept() {
        EXPECT_EQ(window->state().matrix, current);
        EXPECT_EQ(window->state().dataFileName, QStringLiteral("/data/Iris.dat"));
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Tabulo, File: /data/Iris.dat"));
        EXPECT_TRUE(window->menus().wantsEnabled(QStringLiteral("Save1Click")));
    }

    std::unique_ptr<TNVexa> window;
    TextTable current;
};

TEST_F(ModuleMenuTest, PlaceholderModuleHandsBackAnEmptyGridAndTheCurrentMatrixStays) {
    for (const char* id :
         {"PCAClick", "MulregClick", "CALDA1Click", "N3DPlotInterpol1Click", "FromPlot1Click"}) {
        SCOPED_TRACE(id);
        auto closed = tabulo::testing::closeNextModalWindow();
        window->menus().trigger(QString::fromLatin1(id));
        ASSERT_TRUE(closed->seen);
        expectCurrentKept();
        EXPECT_FALSE(HandoffChannel::instance().hasText());
    }
    // "CA, LDA" resets the point indices afterwards.
    EXPECT_EQ(window->state().pointRow, 1);
    EXPECT_EQ(window->state().pointCol, 1);
}

// What the calculator hands over (a bank it saved) stays on the channel for
// the next reader; the reload after a later module takes only what that
// module handed over.
TEST_F(ModuleMenuTest, CalculatorsMatrixStaysForTheNextReaderButNoLaterReloadTakesIt) {
    const QString progDir = window->config().progDir;
    TextTable bank(2, 2);
    bank.setCell(1, 1, QStringLiteral("9"));
    auto closed = tabulo::testing::closeNextModalWindow(
        [&](QWidget*) { PutMatrix(progDir, QStringLiteral("NumerBank 1"), bank); });
    window->menus().trigger(QStringLiteral("MulNumCalClick"));
    ASSERT_TRUE(closed->seen);
    expectCurrentKept();
    EXPECT_TRUE(HandoffChannel::instance().hasText());
    // The next module hands nothing back: the bank does not turn up, and
    // the reload empties the channel.
    closed = tabulo::testing::closeNextModalWindow();
    window->menus().trigger(QStringLiteral("FromPlot1Click"));
    ASSERT_TRUE(closed->seen);
    expectCurrentKept();
    EXPECT_FALSE(HandoffChannel::instance().hasText());
}

TEST_F(ModuleMenuTest, MatrixHandedBackBecomesTheCurrentOneWithItsNameAndDataItems) {
    // What an outside method hands over during its call is taken afterwards.
    TextTable handed(2, 3);
    handed.setCell(1, 0, QStringLiteral("y"));
    handed.setCell(1, 1, QStringLiteral("1.5"));
    window->menus().setEnabled(QStringLiteral("Save1Click"), false);
    const QString progDir = window->config().progDir;
    auto closed = tabulo::testing::closeNextModalWindow(
        [&](QWidget*) { PutMatrix(progDir, QStringLiteral("/data/Result.dat"), handed); });
    window->menus().trigger(QStringLiteral("AnovaClick"));
    ASSERT_TRUE(closed->seen);
    EXPECT_EQ(window->state().dataFileName, QStringLiteral("/data/Result.dat"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tabulo, File: /data/Result.dat"));
    EXPECT_EQ(window->state().matrix.cell(1, 1), QStringLiteral("1.5"));
    EXPECT_TRUE(window->state().matrix.hasValidData());
    EXPECT_TRUE(window->menus().wantsEnabled(QStringLiteral("Save1Click")));
    EXPECT_TRUE(window->menus().wantsEnabled(QStringLiteral("EditaceClick")));
}

} // namespace
