// The "DriVec  " items in a started main window: they work on the main
// window's drive vector, and Esc in the drive-vector window ends the program.
#include "main/tests/MainFixture.h"
#include "main/ui/DriVecMenu.h"
#include "main/ui/TNRidVec.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTableWidget>

namespace tabulo {
namespace {

class DriveVectorMainWindow : public testing::MainFixture {};

TEST_F(DriveVectorMainWindow, ItemsWorkOnTheMainWindowsVectorAndEscEndsTheProgram) {
    makeCompletePackage();
    storeRoots();
    auto main = startedWindow();
    ASSERT_TRUE(main->started());
    DriVecMenu* menu = installDriVecMenu(*main);
    main->activate();
    main->show();
    MainMenus& menus = main->menus();
    EXPECT_TRUE(menus.isEnabled(QStringLiteral("RVOpen1Click")));
    EXPECT_FALSE(menus.isEnabled(QStringLiteral("RVEditClick")));

    const QString riv =
        root.writeBytes(QStringLiteral("pkg/Data/F10/ridvec/a.riv"), "a.riv\r\n2\r\nx a\r\ny b\r\n");
    ui.openAnswers = {riv};
    menus.trigger(QStringLiteral("RVOpen1Click"));
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Tabulo, File: ") + riv);
    EXPECT_EQ(main->state().driveVectorFileName, riv);
    EXPECT_EQ(main->state().driveVector.cell(1, 2), QStringLiteral("y"));
    EXPECT_TRUE(menus.isEnabled(QStringLiteral("RVEditClick")));
    EXPECT_TRUE(menus.isEnabled(QStringLiteral("RVSaveClick")));

    menu->setShowWindow([](TNRidVec& w) {
        w.show();
        EXPECT_EQ(w.StringGrid3()->rowCount(), 2);
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(w.StringGrid3(), &esc);
    });
    menus.trigger(QStringLiteral("RVEditClick"));
    EXPECT_FALSE(main->isVisible()) << "Esc closes the main window";
    EXPECT_TRUE(ui.saveRequests.empty());
    EXPECT_FALSE(main->paused()) << "the item resumed on its way out";
}

} // namespace
} // namespace tabulo
