// The drive-vector window and the "DriVec  " menu, driven through the
// scripted UiServices.
#include "main/tests/DriveVectorTestSupport.h"
#include "main/ui/DriVecMenu.h"
#include "main/ui/MainMenus.h"
#include "main/ui/TNRidVec.h"
#include "shared/core/DriveVectorFile.h"
#include "shared/core/MatrixFile.h"
#include "shared/core/TextFile.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"
#include "shared/ui/HelpRouter.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <cmath>
#include <gtest/gtest.h>

namespace tabulo {
namespace {

void typeKey(QWidget* target, int key, const QString& text = QString()) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

void typeText(QWidget* target, const QString& keys) {
    for (QChar c : keys)
        typeKey(target, Qt::Key_A + (c.toUpper().unicode() - 'A'), QString(c));
}

// A data root with a matrix of three columns and a drive vector for it.
class DriVecFixture : public ::testing::Test {
protected:
    void SetUp() override {
        root.mkdir("Data/PCA/ridvec");
        TextTable matrix(4, 2);
        matrix.setCell(0, 0, "Vexa");
        for (int c = 1; c <= 3; ++c) {
            matrix.setCell(c, 0, QStringLiteral("Col") + QString::number(c));
            matrix.setCell(c, 1, QString::number(c));
        }
        matrix.setCell(0, 1, "r1");
        dat = root.path("Data/PCA/plants.dat");
        ASSERT_TRUE(WriteMatrixFile(dat, matrix, dat));
        riv = root.writeBytes(
            "Data/PCA/ridvec/plants.riv",
            "plants.riv\r\n3\r\nx     1     Col1\r\ny     2     Col2\r\n-     3     Col3\r\n");
        fileName = progDir() + "Data/*.riv";
        window = std::make_unique<TNRidVec>(owned.refs(), progDir());
        menus = std::make_unique<MainMenus>(
            &bar, [this] { ++pauses; }, [this] { ++resumes; });
        menus->setConfigComplete(true);
        menu = std::make_unique<DriVecMenu>(owned.refs(), progDir(), true, window.get());
        menu->setCaptionCallback([this](const QString& c) { mainCaption = c; });
        menu->attach(*menus);
    }

    // Runs the item as the main menu does.
    void click(DriVecItem item) { menus->trigger(DriVecMenu::itemId(item)); }

    QString progDir() const { return root.path() + "/"; }

    // What the user does while the window is shown; the window is then
    // closed with its close button unless the script ended the program.
    void whileShown(std::function<void(TNRidVec&)> script) {
        menu->setShowWindow([script](TNRidVec& w) {
            w.show();
            script(w);
            if (w.isVisible()) w.BitBtn1()->click();
        });
    }

    QString enabledItems() const {
        QString out;
        const char* names = "NOSADEP";
        for (int i = 0; i < 7; ++i)
            out += menus->isEnabled(DriVecMenu::itemId(DriVecItem(i))) ? QChar::fromLatin1(names[i])
                                                                       : QChar('.');
        return out;
    }

    testing::ScriptedUiServices ui;
    testing::TempRoot root;
    QString dat, riv, mainCaption;
    int pauses = 0, resumes = 0;
    testing::OwnedDriveVector owned;
    TextTable& table = owned.table;
    QString& fileName = owned.fileName;
    QMenuBar bar;
    std::unique_ptr<TNRidVec> window;
    std::unique_ptr<MainMenus> menus;
    std::unique_ptr<DriVecMenu> menu;
};

TEST_F(DriVecFixture, MenuItemsCaptionsHelpAndStartStates) {
    QMenu* m = menus->menu(QStringLiteral("Edit1Click"));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->title(), QStringLiteral("DriVec  "));
    QStringList captions, ids;
    QList<int> contexts;
    for (QAction* a : m->actions()) {
        captions << a->text();
        contexts << helpContext(a);
    }
    for (int i = 0; i < 7; ++i)
        ids << DriVecMenu::itemId(DriVecItem(i));
    EXPECT_EQ(captions, QStringList({"New", "From File", "Save to File", "Save to File  as ...",
                                     "Delete File", "Edit", "Print"}));
    EXPECT_EQ(contexts, QList<int>({710, 720, 730, 740, 750, 760, 770}));
    for (const QString& id : ids)
        EXPECT_TRUE(menus->hasHandler(id)) << id.toStdString();
    EXPECT_EQ(enabledItems(), "NO..D..");
    EXPECT_EQ(helpContext(window.get()), 700);
}

TEST_F(DriVecFixture, WindowKeysDoubleClickAndCaption) {
    table.resize(2, 4);
    for (int r = 1; r <= 3; ++r)
        table.setCell(1, r, "x");
    table.setCell(0, 2, "    "); // shown as the row number
    fileName = riv;
    window->show();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("DriVec, File: ") + riv);
    QTableWidget* grid = window->StringGrid3();
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), QStringLiteral("  No    Name of Column"));
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), QStringLiteral("@"));
    EXPECT_EQ(grid->item(1, 0)->text(), QStringLiteral("    2"));
    EXPECT_EQ(grid->currentRow(), 0);
    EXPECT_EQ(grid->currentColumn(), 1);

    typeText(grid, "y");
    EXPECT_EQ(grid->item(0, 1)->text(), "y");
    EXPECT_EQ(grid->currentRow(), 1);
    typeText(grid, "q");
    EXPECT_EQ(grid->item(1, 1)->text(), "");
    EXPECT_EQ(grid->currentRow(), 1);
    typeKey(grid, Qt::Key_Down);
    EXPECT_EQ(grid->currentRow(), 2) << "the arrow moves once";
    typeText(grid, "p");
    EXPECT_EQ(grid->currentRow(), 2) << "the last row stays";

    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(grid->viewport(), &dbl);
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(grid->item(r, 1)->text(), "x");

    window->BitBtn1()->click();
    EXPECT_TRUE(owned.complete);
    EXPECT_TRUE(window->Edited());
    EXPECT_EQ(table.cell(1, 1), "x");
}

TEST_F(DriVecFixture, EscInTheTableOrOnAButtonEndsTheProgram) {
    for (int target = 0; target < 3; ++target) {
        int endRequests = 0;
        auto connection =
            QObject::connect(window.get(), &TNRidVec::endProgramRequested, [&endRequests] { ++endRequests; });
        table.resize(2, 2);
        table.setCell(1, 1, "x");
        window->show();
        typeText(window->StringGrid3(), "q"); // a change that must not reach the main table
        QWidget* widgets[] = {window->StringGrid3(), window->Button1(), window->BitBtn1()};
        typeKey(widgets[target], Qt::Key_Escape);
        EXPECT_EQ(endRequests, 1) << target;
        EXPECT_FALSE(window->isVisible()) << target;
        EXPECT_TRUE(window->endRequested()) << target;
        EXPECT_EQ(table.cell(1, 1), "x") << target;
        QObject::disconnect(connection);
    }
}

TEST_F(DriVecFixture, LabelsAndCharactersStayInViewAtAnyWindowWidth) {
    ASSERT_TRUE(ReadDriveVectorFile(riv, table).ok);
    const int standard = int(std::lround(QGuiApplication::primaryScreen()->geometry().height() * 0.33));
    QTableWidget* grid = window->StringGrid3();
    window->setWindowState(Qt::WindowNoState);
    window->show();
    for (int width : {220, 320, 480, 2 * standard + 300, 1500}) {
        window->resize(width, 400);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        grid->setCurrentCell(2, 1); // the grid scrolls to the current character
        const int visible = grid->viewport()->width();
        EXPECT_EQ(grid->columnViewportPosition(0), 0) << width;
        EXPECT_LE(grid->columnViewportPosition(1) + grid->columnWidth(1), visible) << width;
        EXPECT_GT(grid->columnWidth(0), grid->columnWidth(1) / 2) << width << ": the labels keep room";
        EXPECT_GT(grid->columnWidth(1), 0) << width;
        if (visible >= 2 * standard) {
            EXPECT_EQ(grid->columnWidth(0), standard) << width;
            EXPECT_EQ(grid->columnWidth(1), standard) << width;
        }
    }
}

TEST_F(DriVecFixture, NewFromADataMatrixProposesItsRidvecFolder) {
    ui.openAnswers = {dat};
    whileShown([](TNRidVec& w) {
        w.Button1()->click();
        w.StringGrid3DblClick();
    });
    const QString target = root.path("Data/PCA/ridvec/chosen.riv");
    ui.saveAnswers = {target};
    click(DriVecItem::New);

    ASSERT_EQ(ui.saveRequests.size(), 1u);
    const FileDialogRequest& save = ui.saveRequests[0];
    EXPECT_EQ(save.title, QStringLiteral("New Drive Vector Save As"));
    EXPECT_EQ(save.folder, root.path("Data/PCA/ridvec/"));
    EXPECT_EQ(save.fileName, QStringLiteral("plants.riv"));
    EXPECT_EQ(save.filters, QStringList{"Vexa Drive vector (*.riv)"});
    EXPECT_EQ(fileName, target);
    const auto lines = readTextLines(target).lines;
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], target);
    EXPECT_EQ(lines[1], "3");
    EXPECT_EQ(lines[2], QStringLiteral("x     1     Col1                "));
    EXPECT_EQ(enabledItems(), "NOSADEP");
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(resumes, 1);
}

TEST_F(DriVecFixture, NewLeftIncompleteWritesNothing) {
    whileShown([](TNRidVec& w) { EXPECT_EQ(w.windowTitle(), QStringLiteral("DriVec, File: New.riv")); });
    click(DriVecItem::New);
    EXPECT_EQ(ui.messageTexts(), QStringList{"Error in drive vector"});
    EXPECT_TRUE(ui.saveRequests.empty());
    EXPECT_EQ(enabledItems(), "NO..DE.") << "the new vector can be edited";
}

// NewData pressed, then its dialog cancelled or a file that does not read:
// the vector being edited comes back from the window whole, in "Edit" of
// an opened vector and in "New" after an earlier NewData.
TEST_F(DriVecFixture, NewDataCancelledOrFailedKeepsTheVectorBeingEdited) {
    const QString bad = root.writeBytes("Data/bad.dat", "t\r\nabc\r\n");
    for (const bool fromNew : {false, true}) {
        for (const QString& answer : {QString(), bad}) {
            SCOPED_TRACE(std::string(fromNew ? "New" : "Edit") +
                         (answer.isEmpty() ? ", cancelled" : ", bad"));
            ui.messages.clear();
            ui.saveRequests.clear();
            QString titleAfter;
            int rowsAfter = 0;
            if (fromNew) {
                ui.openAnswers = {dat, answer};
                whileShown([&](TNRidVec& w) {
                    w.Button1()->click(); // the matrix of three columns
                    w.StringGrid3DblClick();
                    const QString title = w.windowTitle();
                    w.Button1()->click();
                    titleAfter = w.windowTitle() == title ? QStringLiteral("kept") : w.windowTitle();
                    rowsAfter = w.StringGrid3()->rowCount();
                });
                ui.saveAnswers = {QString()}; // the vector is complete: the save dialog is cancelled
                ui.messageAnswers = {No};     // "Save data ?" for the vector the last round left unsaved
                click(DriVecItem::New);
            } else {
                ui.openAnswers = {riv};
                click(DriVecItem::Open);
                ui.openAnswers = {answer};
                whileShown([&](TNRidVec& w) {
                    const QString title = w.windowTitle();
                    w.Button1()->click();
                    titleAfter = w.windowTitle() == title ? QStringLiteral("kept") : w.windowTitle();
                    rowsAfter = w.StringGrid3()->rowCount();
                });
                click(DriVecItem::Edit);
            }
            EXPECT_EQ(titleAfter, QStringLiteral("kept"));
            EXPECT_EQ(rowsAfter, 3);
            ASSERT_EQ(table.rowCount(), 4);
            EXPECT_EQ(QStringList({table.cell(1, 1), table.cell(1, 2), table.cell(1, 3)}),
                      fromNew ? QStringList({"x", "x", "x"}) : QStringList({"x", "y", "-"}));
            QStringList said = ui.messageTexts();
            said.removeAll(QStringLiteral("Save data ?"));
            EXPECT_FALSE(said.contains(QStringLiteral("Error in drive vector")))
                << said.join(" | ").toStdString();
            EXPECT_EQ(said.size(), answer.isEmpty() ? 0 : 1) << "only the reader's message";
            // "New" offers to save the complete vector; "Edit" of an unchanged one asks nothing.
            EXPECT_EQ(ui.saveRequests.size(), fromNew ? 1u : 0u);
        }
    }
}

TEST_F(DriVecFixture, FromFileThenEditProposesTheFilesOwnFolder) {
    ui.openAnswers = {riv};
    click(DriVecItem::Open);
    ASSERT_EQ(ui.openRequests.size(), 1u);
    EXPECT_EQ(ui.openRequests[0].title, QStringLiteral("Drive Vector Open"));
    EXPECT_EQ(ui.openRequests[0].folder, progDir() + "Data/");
    EXPECT_EQ(ui.openRequests[0].fileName, progDir() + "Data/*.riv");
    EXPECT_EQ(mainCaption, QStringLiteral("Tabulo, File: ") + riv);
    EXPECT_EQ(table.rowCount(), 4);
    EXPECT_EQ(table.cell(1, 2), "y");
    EXPECT_EQ(enabledItems(), "NOSADEP");

    whileShown([](TNRidVec& w) {
        ASSERT_EQ(w.StringGrid3()->rowCount(), 3);
        w.StringGrid3()->setCurrentCell(2, 1);
        typeText(w.StringGrid3(), "c");
    });
    ui.saveAnswers = {QString()}; // cancelled
    click(DriVecItem::Edit);
    ASSERT_EQ(ui.saveRequests.size(), 1u);
    EXPECT_EQ(ui.saveRequests[0].title, QStringLiteral("Drive Vector Save As"));
    EXPECT_EQ(ui.saveRequests[0].folder, root.path("Data/PCA/ridvec/")) << "not ridvec/ridvec";
    EXPECT_EQ(ui.saveRequests[0].fileName, QStringLiteral("plants.riv"));
    EXPECT_EQ(table.cell(1, 3), "c");

    // Save to File writes the edited vector back.
    click(DriVecItem::Save);
    EXPECT_EQ(readTextLines(riv).lines.value(4), QStringLiteral("c     3     Col3      "));
}

TEST_F(DriVecFixture, EditWithoutChangesOrEndedByEscAsksNothing) {
    ui.openAnswers = {riv};
    click(DriVecItem::Open);
    whileShown([](TNRidVec&) {});
    click(DriVecItem::Edit);
    EXPECT_TRUE(ui.saveRequests.empty()) << "nothing edited";

    whileShown([](TNRidVec& w) {
        typeText(w.StringGrid3(), "b");
        typeKey(w.StringGrid3(), Qt::Key_Escape);
    });
    click(DriVecItem::Edit);
    EXPECT_TRUE(ui.saveRequests.empty()) << "the program is ending";
    EXPECT_EQ(pauses, resumes);
}

TEST_F(DriVecFixture, FromFileWithProblemsDisablesSavingAndPrinting) {
    ui.openAnswers = {riv};
    click(DriVecItem::Open);
    const QString shortFile = root.writeBytes("Data/short.riv", "short.riv\r\n100\r\nx a\r\nX b\r\n");
    ui.openAnswers = {shortFile};
    ui.messages.clear();
    click(DriVecItem::Open);
    const QStringList texts = ui.messageTexts();
    ASSERT_EQ(texts.size(), 3) << texts.join(" | ").toStdString();
    EXPECT_EQ(texts[0], QStringLiteral("In column 2 of Drive vector is bad symbol 'X'"));
    EXPECT_EQ(texts[2], QStringLiteral("Error in reading of short.riv"));
    EXPECT_EQ(enabledItems(), "NO..DE.");
    EXPECT_EQ(table.rowCount(), 3) << "the entries present are kept";
}

TEST_F(DriVecFixture, SaveAsProposesTheOpenedFileInItsFolder) {
    ui.openAnswers = {riv};
    click(DriVecItem::Open);
    const QString copy = root.path("Data/copy.riv");
    ui.saveAnswers = {copy};
    click(DriVecItem::SaveAs);
    ASSERT_EQ(ui.saveRequests.size(), 1u);
    EXPECT_EQ(ui.saveRequests[0].title, QStringLiteral("Drive Vector Save As"));
    EXPECT_EQ(ui.saveRequests[0].folder, root.path("Data/PCA/ridvec/"));
    EXPECT_EQ(ui.saveRequests[0].fileName, QStringLiteral("plants.riv"));
    EXPECT_EQ(fileName, copy);
    TextTable a(2, 1), b(2, 1);
    ReadDriveVectorFile(copy, a);
    ReadDriveVectorFile(riv, b);
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(a.cell(1, r), b.cell(1, r));
        EXPECT_EQ(a.cell(0, r).trimmed(), b.cell(0, r).trimmed());
    }
}

TEST_F(DriVecFixture, DeleteAsksAndThenForgetsTheFile) {
    ui.openAnswers = {riv};
    click(DriVecItem::Open);
    ui.openAnswers = {riv};
    ui.messageAnswers = {No};
    click(DriVecItem::Delete);
    EXPECT_TRUE(QFile::exists(riv));
    EXPECT_EQ(ui.messageTexts(), QStringList{"Delete " + riv + "?"});
    EXPECT_EQ(ui.messages[0].buttons, MsgButtons(Yes | No));
    EXPECT_EQ(ui.openRequests.back().title, QStringLiteral("Drive Vector Delete"));

    ui.openAnswers = {riv};
    ui.messageAnswers = {Yes};
    click(DriVecItem::Delete);
    EXPECT_FALSE(QFile::exists(riv));
    EXPECT_EQ(fileName, QString());
    EXPECT_EQ(enabledItems(), "NO..D..");
}

TEST_F(DriVecFixture, PrintWritesTheListingAndPrintsOneJobWithoutADialog) {
    ui.openAnswers = {riv};
    click(DriVecItem::Open);
    ui.hasPrinter = true;
    ui.printFolder = root.mkdir("prints");
    click(DriVecItem::Print);
    const auto listing = readTextLines(root.path("Data/TempRiv.txt"));
    ASSERT_TRUE(listing.ok);
    EXPECT_TRUE(listing.lines.contains(QStringLiteral("FileName: ") + riv));
    const int x = int(listing.lines.indexOf(QStringLiteral("Columns  x")));
    ASSERT_GE(x, 0);
    EXPECT_EQ(listing.lines.value(x + 2), QStringLiteral("    1"));
    ASSERT_EQ(ui.printJobs.size(), 1u);
    EXPECT_TRUE(QFile::exists(ui.printFolder + "/print-1.pdf"));
    EXPECT_TRUE(ui.messages.empty());
}

// The listing names the drive vector's file, whose name Windows-1250 may
// not carry: the listing keeps it, as the results viewer reads it.
TEST_F(DriVecFixture, PrintListsAFileNameWindows1250CannotCarry) {
    const QString greek =
        root.writeBytes(QStringLiteral("Data/PCA/ridvec/λόγος.riv"),
                        "λόγος.riv\r\n3\r\nx     1     Col1\r\ny     2     Col2\r\n-     3     Col3\r\n");
    ui.openAnswers = {greek};
    click(DriVecItem::Open);
    click(DriVecItem::Print);
    const auto listing = readTextLines(root.path("Data/TempRiv.txt"));
    ASSERT_TRUE(listing.ok);
    EXPECT_TRUE(listing.lines.contains(QStringLiteral("FileName: ") + greek));
    EXPECT_TRUE(root.readBytes("Data/TempRiv.txt").startsWith("\xEF\xBB\xBF"));
}

} // namespace
} // namespace tabulo
