// The main window's start sequence, its menus, pause and resume, Esc and the
// close, on temporary package roots with isolated settings.
#include "MainFixture.h"

#include "main/core/StartSettings.h"
#include "main/ui/AboutPanel.h"
#include "main/ui/MainProgram.h"
#include "shared/testing/DamagedPictures.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

using namespace tabulo;
using tabulo::testing::MainFixture;

namespace {

const QStringList kDropDowns = {QStringLiteral("File1Click"), QStringLiteral("Edit1Click"),
                                QStringLiteral("Run1Click"), QStringLiteral("Results1Click"),
                                QStringLiteral("Plots1Click")};
const QStringList kCommandsAlwaysOn = {QStringLiteral("Av1Click"), QStringLiteral("Help1Click"),
                                       QStringLiteral("Exit1Click")};

using MainWindowTest = MainFixture;

TEST_F(MainWindowTest, CompleteStartReadsTheConfigurationAndClearsLeftovers) {
    makeCompletePackage();
    storeRoots();
    root.writeBytes(QStringLiteral("pkg/Data/Compile/LastPathRegFce.txt"), "old\r\n");
    root.writeBytes(QStringLiteral("pkg/VexaInfo.txt"), "old page\r\n");

    auto w = startedWindow();
    EXPECT_TRUE(ui.messages.empty()) << ui.messageTexts().join(QLatin1Char('|')).toStdString();
    const MainConfig& c = w->config();
    EXPECT_EQ(c.packageRoot, pkg());
    EXPECT_EQ(c.progDir, pkg());
    EXPECT_EQ(c.helpKind, 6);
    EXPECT_EQ(c.helpFile, pkg() + QStringLiteral("ExeS/help/index.html"));
    EXPECT_TRUE(c.configComplete);
    EXPECT_TRUE(c.printingOn);
    EXPECT_EQ(c.folder(PcaFolder), QStringLiteral("F10"));
    EXPECT_EQ(w->state().resultsFileName, pkg() + QStringLiteral("Data/F0/TempResult.txt"));
    EXPECT_EQ(w->state().driveVectorFileName, pkg() + QStringLiteral("Data/*.riv"));
    EXPECT_EQ(w->state().pointRow, 1);
    EXPECT_EQ(w->state().pointCol, 1);
    EXPECT_TRUE(w->state().dataFileName.isEmpty());
    EXPECT_EQ(w->state().matrix.colCount(), 2);
    EXPECT_EQ(w->state().matrix.rowCount(), 2);
    EXPECT_FALSE(QFile::exists(root.path(QStringLiteral("pkg/Data/Compile/LastPathRegFce.txt"))));
    EXPECT_FALSE(QFile::exists(root.path(QStringLiteral("pkg/VexaInfo.txt"))));
    EXPECT_EQ(helpFile(), c.helpFile);
    EXPECT_TRUE(helpShown.empty()); // the start's help call has context 0

    // Before the first activation only the three commands work.
    MainMenus& m = w->menus();
    for (const QString& id : kDropDowns)
        EXPECT_FALSE(m.isEnabled(id)) << id.toStdString();
    for (const QString& id : kCommandsAlwaysOn)
        EXPECT_TRUE(m.isEnabled(id)) << id.toStdString();
    EXPECT_FALSE(w->timerActive());

    w->activate();
    for (const QString& id : kDropDowns)
        EXPECT_TRUE(m.isEnabled(id)) << id.toStdString();
    EXPECT_TRUE(w->timerActive());
    EXPECT_EQ(w->aboutPanel()->width(), 800 * 40 / 100);
    EXPECT_DOUBLE_EQ(w->aboutPanel()->scale(), 1.0);
}

TEST_F(MainWindowTest, ItemsFollowTheirStateOnlyOnceAHandlerExists) {
    makeCompletePackage();
    storeRoots();
    auto w = startedWindow();
    w->activate();
    MainMenus& m = w->menus();
    // Not built yet: shown, disabled.
    EXPECT_TRUE(m.action(QStringLiteral("Open1Click"))->isVisible());
    EXPECT_FALSE(m.isEnabled(QStringLiteral("Open1Click")));
    EXPECT_FALSE(m.isEnabled(QStringLiteral("Presentation1Click")));

    int opened = 0;
    m.setHandler(QStringLiteral("Open1Click"), [&] { ++opened; });
    m.setHandler(QStringLiteral("Save1Click"), [] {});
    m.setHandler(QStringLiteral("Presentation1Click"), [] {});
    EXPECT_TRUE(m.isEnabled(QStringLiteral("Open1Click")));
    EXPECT_FALSE(m.isEnabled(QStringLiteral("Save1Click"))); // starts disabled until data is loaded
    EXPECT_TRUE(m.isEnabled(QStringLiteral("Presentation1Click")));
    m.setEnabled(QStringLiteral("Save1Click"), true);
    EXPECT_TRUE(m.isEnabled(QStringLiteral("Save1Click")));

    m.action(QStringLiteral("Open1Click"))->trigger();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(helpContext(m.action(QStringLiteral("Open1Click"))), 520);
    EXPECT_EQ(helpContext(m.action(QStringLiteral("Plots1Click"))), 12000);
    EXPECT_EQ(m.action(QStringLiteral("Plots1Click"))->text(), QStringLiteral("Plots && Surfaces  "));
}

TEST_F(MainWindowTest, MisspeltFifthTagLeavesOnlyTheThreeCommands) {
    QStringList lines = completeStructLib();
    lines[8] = QStringLiteral("###mDStatAnal");
    makePackage(&lines);
    storeRoots();
    auto w = startedWindow();
    EXPECT_TRUE(ui.messages.empty()); // no message for a mismatch
    EXPECT_FALSE(w->config().configComplete);
    w->menus().setHandler(QStringLiteral("Presentation1Click"), [] {});
    w->activate();
    for (const QString& id : kDropDowns)
        EXPECT_FALSE(w->menus().isEnabled(id)) << id.toStdString();
    EXPECT_FALSE(w->menus().isEnabled(QStringLiteral("Presentation1Click")));
    for (const QString& id : kCommandsAlwaysOn)
        EXPECT_TRUE(w->menus().isEnabled(id)) << id.toStdString();
}

TEST_F(MainWindowTest, PrinterLineAndInstalledPrintersDecidePrinting) {
    struct Case {
        QStringList tail;
        bool printerInstalled;
        bool available;
    };
    const Case cases[] = {
        {{}, true, true},
        {{QStringLiteral("###Printer"), QStringLiteral("No")}, true, false},
        {{QStringLiteral("###Printer"), QStringLiteral("no")}, true, true},
        {{}, false, false},
    };
    for (const Case& c : cases) {
        const QStringList lines = completeStructLib() + c.tail;
        makePackage(&lines);
        storeRoots();
        ui.hasPrinter = c.printerInstalled;
        auto w = startedWindow();
        const std::string label = c.tail.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(w->config().printerAvailable, c.available) << label;
        w->menus().setHandler(QStringLiteral("ResPrintClick"), [] {});
        EXPECT_EQ(w->menus().isEnabled(QStringLiteral("ResPrintClick")), c.available) << label;
    }
}

TEST_F(MainWindowTest, MissingCompileFolderEndsTheProgramWithItsMessage) {
    const QStringList lines = completeStructLib();
    makePackage(&lines, /*withCompile=*/false);
    storeRoots();
    EXPECT_NE(runTabulo(options()), 0);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("Library ...\\Program Vexa\\Data\\Compile was not found"));
    EXPECT_EQ(ui.messages[0].icon, MsgIcon::Error);
    EXPECT_EQ(ui.messages[0].buttons, MsgButtons(Ok));
}

TEST_F(MainWindowTest, MissingStructLibEndsTheProgramWithItsMessage) {
    makePackage(nullptr);
    storeRoots();
    root.writeBytes(QStringLiteral("pkg/Data/Compile/LastPathRegFce.txt"), "old\r\n");
    EXPECT_NE(runTabulo(options()), 0);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              QStringLiteral("File ...\\Program Vexa\\ExeS\\StructLib.txt was not found"));
    EXPECT_EQ(ui.messages[0].icon, MsgIcon::Error);
    // The compiler's leftover is deleted before the configuration is looked for.
    EXPECT_FALSE(QFile::exists(root.path(QStringLiteral("pkg/Data/Compile/LastPathRegFce.txt"))));
}

TEST_F(MainWindowTest, FirstStartTakesTheRootFromTheProgramsFolder) {
    makeCompletePackage();
    auto w = std::make_unique<TNVexa>(options(root.path(QStringLiteral("pkg/ExeS"))));
    ASSERT_TRUE(w->start());
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(w->config().packageRoot, pkg());
    EXPECT_EQ(w->config().progDir, pkg());
    EXPECT_TRUE(w->config().configComplete); // found pkg/ExeS/StructLib.txt

    QSettings settings(QStringLiteral("Program Vexa"), QStringLiteral("Tabulo"));
    EXPECT_EQ(settings.value(QStringLiteral("ExeS")).toString(), pkg());
    EXPECT_EQ(settings.value(QStringLiteral("Data")).toString(), pkg());
    EXPECT_EQ(settings.value(QStringLiteral("Default")).toString(), pkg());
    QSettings organisation(QStringLiteral("Program Vexa"));
    EXPECT_EQ(organisation.value(QStringLiteral("PathVexa")).toString(), pkg());

    // The next start reads the stored roots, wherever the program lies.
    auto again = std::make_unique<TNVexa>(options(root.path(QStringLiteral("elsewhere"))));
    ASSERT_TRUE(again->start());
    EXPECT_EQ(again->config().packageRoot, pkg());
}

TEST(StartSettings, RootFromProgramFolder) {
    const struct {
        const char* folder;
        const char* root;
    } cases[] = {
        {"/opt/tabulo/ExeS", "/opt/tabulo/"},
        {"/opt/tabulo/ExeS/", "/opt/tabulo/"},
        {"/opt/tabulo/exes", "/opt/tabulo/"},
        {"/opt/tabulo", "/opt/tabulo/"},
        // Only a final ExeS is dropped, not one inside the path.
        {"/home/ExeS/tabulo/bin", "/home/ExeS/tabulo/bin/"},
        {"/home/ExeSx", "/home/ExeSx/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rootFromProgramFolder(QString::fromUtf8(c.folder)), QString::fromUtf8(c.root)) << c.folder;
}

TEST_F(MainWindowTest, MenusPauseAndAClickOnTheWindowResumes) {
    makeCompletePackage();
    storeRoots();
    auto w = startedWindow();
    w->activate();
    for (int i = 0; i < 5; ++i)
        w->timerTick();
    EXPECT_EQ(w->animation().ticks, 5);

    // Opening a drop-down and dismissing it leaves the program paused.
    emit w->menus().menu(QStringLiteral("Run1Click"))->aboutToShow();
    EXPECT_TRUE(w->paused());
    EXPECT_FALSE(w->timerActive());
    EXPECT_EQ(w->animation().ticks, 0);
    w->timerTick(); // a tick queued before the pause does nothing
    EXPECT_EQ(w->animation().ticks, 0);

    QMouseEvent click(QEvent::MouseButtonPress, QPointF(5, 50), QPointF(5, 50), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w.get(), &click);
    EXPECT_FALSE(w->paused());
    EXPECT_TRUE(w->timerActive());

    // An item runs paused and resumes afterwards, also when it fails.
    bool pausedInside = false;
    w->menus().setHandler(QStringLiteral("PCAClick"), [&] {
        pausedInside = w->paused();
        throw std::runtime_error("module failed");
    });
    w->menus().trigger(QStringLiteral("PCAClick"));
    EXPECT_TRUE(pausedInside);
    EXPECT_FALSE(w->paused());
    EXPECT_TRUE(w->timerActive());
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("module failed")});

    // "Copy to Clipboard" does not pause.
    w->menus().setHandler(QStringLiteral("CopytoClipboard1Click"), [&] { pausedInside = w->paused(); });
    w->menus().setEnabled(QStringLiteral("CopytoClipboard1Click"), true);
    w->menus().trigger(QStringLiteral("CopytoClipboard1Click"));
    EXPECT_FALSE(pausedInside);
}

TEST_F(MainWindowTest, AboutPanelHidesAfterAnUninterruptedRunOfTicks) {
    makeCompletePackage();
    storeRoots();
    auto o = options();
    o.cpuMHz = [] { return 600.0; }; // 100 ticks
    TNVexa w(o);
    ASSERT_TRUE(w.start());
    w.activate();
    int hooked = 0;
    w.setTickHook([&] { ++hooked; });
    for (int i = 0; i < 60; ++i)
        w.timerTick();
    w.pauseMain(); // a menu action restarts the count
    w.resumeMain();
    for (int i = 0; i < 100; ++i)
        w.timerTick();
    EXPECT_FALSE(w.aboutPanel()->isHidden());
    w.timerTick();
    EXPECT_TRUE(w.aboutPanel()->isHidden());
    EXPECT_EQ(hooked, 161);
    // Once hidden it stays hidden, also over later activations.
    w.activate();
    EXPECT_TRUE(w.aboutPanel()->isHidden());
}

TEST_F(MainWindowTest, HelpShowsTheMainPageAndF1TheNearestContext) {
    makeCompletePackage();
    storeRoots();
    auto w = startedWindow();
    w->activate();
    w->menus().trigger(QStringLiteral("Help1Click"));
    EXPECT_EQ(helpShown, std::vector<int>{10});
    EXPECT_FALSE(w->paused());

    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(w->aboutPanel(), &f1);
    EXPECT_EQ(helpShown, (std::vector<int>{10, 10}));

    // A module pointed the help elsewhere: the next activation takes it back.
    setHelpFile(QStringLiteral("/elsewhere/index.html"));
    w->activate();
    EXPECT_EQ(helpFile(), w->config().helpFile);
}

TEST_F(MainWindowTest, EscClosesAndTheCloseDeletesTheCompilersLeftover) {
    makeCompletePackage();
    storeRoots();
    auto w = startedWindow();
    w->show();
    w->activate();
    root.writeBytes(QStringLiteral("pkg/Data/Compile/LastPathRegFce.txt"), "from a module\r\n");
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(w.get(), &esc);
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(w->timerActive());
    EXPECT_FALSE(QFile::exists(root.path(QStringLiteral("pkg/Data/Compile/LastPathRegFce.txt"))));
}

TEST_F(MainWindowTest, UnreadableSplashPictureCostsOnlyTheTexture) {
    makeCompletePackage();
    storeRoots();
    // The last one is refused before its decoder would allocate its pixels.
    for (const QByteArray& bytes :
         {QByteArray("not a picture"), tabulo::testing::bitmapWithMissingPixels()}) {
        ui.messages.clear();
        root.writeBytes(QStringLiteral("pkg/IkonaVexa.BMP"), bytes);
        auto w = startedWindow();
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_TRUE(ui.messages[0].text.startsWith(QStringLiteral("Cannot read the splash picture ")));
        EXPECT_TRUE(w->started());
    }
    EXPECT_TRUE(ui.messages[0].text.endsWith(
        QStringLiteral(": its pixels (20000 x 20000 at 24 bits) claim more bytes than the file holds")))
        << ui.messages[0].text.toStdString();
}

} // namespace
