// The calculator window and multiDNumer: no Esc key, the point indices follow
// bank A's current cell, the constant field, the buttons' help and hints, the
// transfers through the dialogs and the data manager.

#include "matrixcalc/Bankcalc.h"
#include "BankFixtures.h"
#include "matrixcalc/core/CalculatorTexts.h"
#include "matrixcalc/ui/TNNumer.h"
#include "shared/core/HandoffChannel.h"
#include "shared/core/MatrixFile.h"
#include "shared/core/MatrixHandoff.h"
#include "shared/testing/ModalCloser.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"
#include "shared/ui/HelpRouter.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <gtest/gtest.h>

namespace tabulo::matrixcalc {
namespace {

using matrixcalc::testing::bankGrid;

// Key presses as the user makes them (text keys carry their text).
void press(QWidget* target, int key, const QString& text = QString()) {
    // sendEvent delivers at once and leaves ownership with the caller, so the events can live on
    // the stack and their effect is there when press() returns.
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &down);
    QApplication::sendEvent(target, &up);
}
// Qt's key codes for Latin letters and digits equal their upper-case characters: 'a' is sent as
// Key_A, 65, while the text stays the small letter that the field inserts.
void type(QWidget* target, const QString& text) {
    for (QChar c : text)
        press(target, c.toUpper().unicode(), QString(c));
}

class WindowTest : public ::testing::Test {
protected:
    // The window is made here because its arguments need the temporary path. show() sends the show
    // event that runs the calculator's open(), so a test starts with an opened calculator.
    void SetUp() override {
        root.mkdir(QStringLiteral("Data/2DNumCal"));
        args.progDir = root.path() + QLatin1Char('/');
        args.moduleFolder = QStringLiteral("2DNumCal");
        window = std::make_unique<TNNumer>(args);
        window->show();
    }
    // The window goes first, then the process-wide channel is emptied so that no matrix is left
    // for the next test.
    void TearDown() override {
        window.reset();
        HandoffChannel::instance().clear();
    }
    // Finds a control by object name and type, so the names set in buildLayout matter to the
    // tests. A wrong type gives null like a missing name, and the failure prints the name.
    template <typename T = QWidget> T* control(const char* name) {
        T* w = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void click(const char* name) { control<QAbstractButton>(name)->click(); }
    // Fills the selected bank as "FromClipbrd" does.
    void handOver(const TextTable& grid, const QString& name = QStringLiteral("/x/m.dat")) {
        // The matrix lands in the selected bank, and the file part of its name becomes the
        // description: /x/m.dat gives m.dat.
        PutMatrix(args.progDir, name, grid);
        click("Button3");
    }

    tabulo::testing::ScriptedUiServices ui;
    tabulo::testing::TempRoot root;
    ModuleArgs args;
    std::unique_ptr<TNNumer> window;
};

TEST_F(WindowTest, OpensOnceWithBankAShown) {
    EXPECT_EQ(window->windowTitle(), QStringLiteral("2D-Numerical Calculations, File: "));
    EXPECT_EQ(window->instructionText(), kDoInputData);
    EXPECT_EQ(window->shownBank(), 1);
    EXPECT_TRUE(control<QRadioButton>("RadioButton1")->isChecked());
    EXPECT_FALSE(window->constantEdit()->isVisible());
    // A later activation (after a message box) changes nothing.
    type(window->descriptionEdit(1), QStringLiteral("a"));
    // Typed rather than set, because descriptions reach the calculator through textEdited, which
    // setText() does not emit.
    type(window->descriptionEdit(2), QStringLiteral("kept"));
    // A description alone makes bank 2 occupied, so the copy passes it by and lands in bank 3.
    click("Button5"); // Copy
    // Hiding and showing sends a second show event; m_opened must keep open() from running again.
    window->hide();
    window->show();
    EXPECT_EQ(window->calculator().bank(2).description, QStringLiteral("kept"));
    EXPECT_EQ(window->calculator().bank(3).description, QStringLiteral("CopyFrom A"));
    EXPECT_EQ(window->shownBank(), 3);
}

// QDialog closes on Esc by itself. The window's keyPressEvent swallows the key, while the Close
// button still works.
TEST_F(WindowTest, EscDoesNotCloseTheCalculator) {
    press(window.get(), Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible());
    click("BitBtn1");
    EXPECT_FALSE(window->isVisible());
}

// The constant typed as 2,5 arrives as 2.5, so column 2 becomes -4 * 2.5 = -10. The result goes to
// bank 2, the first free one, which is then shown.
TEST_F(WindowTest, ConstantFieldTypesAPointForBothKeysAndRunsOnEnter) {
    handOver(bankGrid({{"2", "-4"}}));
    click("Button18"); // ConstMult
    QLineEdit* field = window->constantEdit();
    EXPECT_TRUE(field->isVisible());
    EXPECT_EQ(window->instructionText(), kSetConstant);
    type(field, QStringLiteral("2,5"));
    EXPECT_EQ(field->text(), QStringLiteral("2.5"));
    press(field, Qt::Key_Return);
    EXPECT_FALSE(field->isVisible());
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_EQ(window->shownBank(), 2);
    EXPECT_EQ(window->calculator().bank(2).grid.cell(2, 1), QStringLiteral("-10"));
    EXPECT_EQ(window->instructionText(), kSelectBankAndOperation);
    EXPECT_TRUE(window->isVisible()); // Enter does not reach the dialog's buttons

    // A refused constant brings a message and leaves the field open with its text for correction.
    // Key_Enter is the keypad's key, Key_Return above the main one.
    click("Button18");
    type(field, QStringLiteral("x"));
    press(field, Qt::Key_Enter);
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("'x' is not a valid floating point value")});
    EXPECT_TRUE(field->isVisible());
    EXPECT_EQ(field->text(), QStringLiteral("x"));
}

// One click gives two messages: a 1 x 3 matrix is not square, and the descriptions typed into
// banks 2 to 10 leave no bank free.
TEST_F(WindowTest, MessagesComeInTheOrderTheyArise) {
    handOver(bankGrid({{"1", "2", "3"}}));
    for (int k = 2; k <= 10; ++k) {
        type(window->descriptionEdit(k), QStringLiteral("x"));
    }
    // handOver() has already run an action under a busy guard, so the peak is set back before the
    // click under test.
    ui.maxBusyDepth = 0;
    click("Button11"); // Inver
    EXPECT_EQ(ui.messageTexts(), (QStringList{kNotQuadratic, kAllBanksFull}));
    // A peak of 1 means that guards were not nested; a depth of 0 means that the guard has been
    // released.
    EXPECT_EQ(ui.maxBusyDepth, 1);
    EXPECT_EQ(ui.busyDepth, 0);
}

TEST_F(WindowTest, BankButtonsSelectAndShowTheirGrid) {
    control<QRadioButton>("RadioButton4")->click();
    EXPECT_EQ(window->shownBank(), 4);
    EXPECT_EQ(window->calculator().selectedBank(), 4);
    handOver(bankGrid({{"1", "2"}, {"3", "4"}}));
    // The model leaves out the name row and column, so the 2 x 2 body gives two rows. Its indices
    // count from 0: (1, 0) is the second row, first column, which holds 3.
    EXPECT_EQ(window->gridView(4)->model()->rowCount(), 2);
    EXPECT_EQ(window->gridView(4)->model()->data(window->gridView(4)->model()->index(1, 0)).toString(),
              QStringLiteral("3"));
    EXPECT_EQ(window->descriptionEdit(4)->text(), QStringLiteral("m.dat"));
    click("Button10"); // Transpos into bank A, the first free
    EXPECT_EQ(window->shownBank(), 1);
    EXPECT_TRUE(control<QRadioButton>("RadioButton1")->isChecked());
    EXPECT_EQ(window->descriptionEdit(1)->text(), QStringLiteral("Transposition of D"));
}

// A context of 0 means that the control has no page of its own. The operations group has page
// 2100, apart from the 2000 used elsewhere in the window.
TEST_F(WindowTest, HelpContextsAndHints) {
    struct Case {
        const char* name;
        int context;
    } cases[] = {{"GroupBox1", 2000},    {"GroupBox2", 2000}, {"GroupBox3", 2000}, {"GroupBox4", 2100},
                 {"BitBtn1", 2000},      {"Button1", 0},      {"Button2", 2000},   {"Button20", 2000},
                 {"RadioButton7", 2000}, {"Edit10", 2000},    {"Edit11", 2000},    {"Label1", 0},
                 {"StringGrid1", 2000},  {"StringGrid2", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(helpContext(control<QObject>(c.name)), c.context) << c.name;
    EXPECT_EQ(helpContext(window.get()), 2000);
    // F1 on "ReadToBank" shows the page of its group.
    EXPECT_EQ(nearestHelpContext(control("Button1")), 2000);
    EXPECT_EQ(control("Edit7")->toolTip(), QStringLiteral("Popis obsahu bankuG"));
    EXPECT_EQ(control("Edit8")->toolTip(), QStringLiteral("Popis obsahu banku H"));
    EXPECT_EQ(control("Button15")->toolTip(), QStringLiteral("Provede rotaci matice podle kriteria Varimax"));
    EXPECT_EQ(control<QPushButton>("Button9")->text(), QStringLiteral("*"));
    EXPECT_TRUE(control<QPushButton>("Button9")->font().bold());
    EXPECT_EQ(control<QLabel>("Label1")->parentWidget()->objectName(), QStringLiteral("GroupBox1"));
}

// The button is tried with bank 3 free, occupied, and with the dialog cancelled. The question
// comes only for an occupied bank, and only after a file has been chosen.
TEST_F(WindowTest, ReadToBankAsksBeforeAnOccupiedBankIsRewritten) {
    const QString path = root.path(QStringLiteral("Data/2DNumCal/ab.dat"));
    ASSERT_TRUE(WriteMatrixFile(path, bankGrid({{"1", "2"}}), path));
    control<QRadioButton>("RadioButton3")->click();
    ui.openAnswers = {path};
    click("Button1");
    ASSERT_EQ(ui.openRequests.size(), 1u);
    EXPECT_EQ(ui.openRequests[0].title, QStringLiteral("File Open"));
    EXPECT_EQ(ui.openRequests[0].folder, root.path(QStringLiteral("Data/2DNumCal/")));
    EXPECT_EQ(ui.openRequests[0].filters.size(), 3);
    EXPECT_EQ(window->descriptionEdit(3)->text(), QStringLiteral("ab.dat"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("2D-Numerical Calculations, File: ") + path);
    EXPECT_TRUE(ui.messages.empty());

    // No: nothing is read; Yes: the bank is read again.
    window->descriptionEdit(3)->setText(QStringLiteral("edited"));
    // setText() changed the field alone. Typing one more character emits textEdited with the whole
    // text, so the calculator now gets "edited!".
    type(window->descriptionEdit(3), QStringLiteral("!"));
    ui.openAnswers = {path, path};
    // The answers are used in order: the first click keeps the bank, the second reads the file
    // over it.
    ui.messageAnswers = {No, Yes};
    click("Button1");
    EXPECT_EQ(ui.messageTexts(), QStringList{kRewriteQuestion});
    EXPECT_EQ(window->calculator().bank(3).description, QStringLiteral("edited!"));
    click("Button1");
    EXPECT_EQ(window->calculator().bank(3).description, QStringLiteral("ab.dat"));

    // An empty path ends the read before the question, so no message answer is needed although
    // bank 3 is occupied.
    ui.openAnswers = {QString()}; // cancelled
    click("Button1");
    EXPECT_EQ(window->calculator().bank(3).description, QStringLiteral("ab.dat"));
}

// Names read from a file come padded to 20 characters; the grid shows them
// without the padding, whole, in a window as large as a 1600 x 1200 screen.
TEST_F(WindowTest, ColumnAndRowNamesReadFromAFileShowWithoutTheirPadding) {
    window->resize(1600, 1200);
    const QString path = root.path(QStringLiteral("Data/2DNumCal/people.dat"));
    TextTable people = bankGrid({{"172", "64"}, {"181", "80"}});
    // setCell takes the column, then the row: row 0 holds the column names and column 0 the row
    // names.
    people.setCell(1, 0, QStringLiteral("height"));
    people.setCell(2, 0, QStringLiteral("weight"));
    people.setCell(0, 1, QStringLiteral("Alice"));
    ASSERT_TRUE(WriteMatrixFile(path, people, path));
    ui.openAnswers = {path};
    click("Button1");
    ASSERT_TRUE(ui.messages.empty());
    // The bank keeps the names as read, padding and all.
    EXPECT_EQ(window->calculator().bank(1).grid.cell(1, 0), QStringLiteral("height").leftJustified(20));

    auto* grid = control<QTableView>("StringGrid1");
    QHeaderView* header = grid->horizontalHeader();
    const QStringList expected = {QStringLiteral("height"), QStringLiteral("weight")};
    for (int section = 0; section < 2; ++section) {
        const QString shown = grid->model()->headerData(section, Qt::Horizontal).toString();
        EXPECT_EQ(shown, expected[section]);
        EXPECT_LE(header->fontMetrics().horizontalAdvance(shown), header->sectionSize(section));
    }
    EXPECT_EQ(grid->model()->headerData(0, Qt::Vertical).toString(), QStringLiteral("Alice"));
}

// The refusal comes before the dialog, so no save request is recorded for the free bank.
TEST_F(WindowTest, SaveBankRefusesAFreeBankAndProposesTheLastFile) {
    click("Button2");
    EXPECT_EQ(ui.messageTexts(), QStringList{kBankEmptyNoSave});
    EXPECT_TRUE(ui.saveRequests.empty());

    // The name of the hand-over becomes the last file name, which the dialog then proposes with
    // its whole path.
    handOver(bankGrid({{"3.14159265"}}), root.path(QStringLiteral("Data/2DNumCal/pi.dat")));
    const QString target = root.path(QStringLiteral("Data/2DNumCal/out.dat"));
    ui.saveAnswers = {target};
    click("Button2");
    ASSERT_EQ(ui.saveRequests.size(), 1u);
    EXPECT_EQ(ui.saveRequests[0].title, QStringLiteral("File Save As"));
    EXPECT_EQ(ui.saveRequests[0].fileName, root.path(QStringLiteral("Data/2DNumCal/pi.dat")));
    EXPECT_EQ(ui.saveRequests[0].filters, QStringList{QStringLiteral("Vexa Data (*.dat)")});
    EXPECT_TRUE(root.readBytes(QStringLiteral("Data/2DNumCal/out.dat")).contains("    3.1416#\r\n"));
    EXPECT_EQ(window->gridView(1)->model()->data(window->gridView(1)->model()->index(0, 0)).toString(),
              QStringLiteral("3.1416"));
}

TEST_F(WindowTest, LedgerlyEditsTheSelectedBank) {
    control<QRadioButton>("RadioButton2")->click();
    handOver(bankGrid({{"1", "2"}, {"3", "4"}}), QStringLiteral("/x/b.dat"));
    // Model index (1, 0) is row 2, column 1 in the calculator's counting, and that is what the
    // data manager must receive.
    window->gridView(2)->setCurrentIndex(window->gridView(2)->model()->index(1, 0));
    struct Call {
        ledgerly::EditDataArgs args;
        QString name;
        int row = 0, col = 0;
    } call;
    // Replaces the default data manager, so the real editor is not called. It notes the cell it
    // was given before overwriting it, then takes, edits and returns the matrix under the same
    // name.
    window->setDataManager([&](const ledgerly::EditDataArgs& a, int& row, int& col) {
        call.args = a;
        call.row = row;
        call.col = col;
        TextTable m;
        GetMatrix(call.name, a.progDir, m);
        m.setCell(1, 1, QStringLiteral("10"));
        PutMatrix(a.progDir, call.name, m);
        // Row 1, column 2 lies in the 2 x 2 body, so the window accepts it as the bank's new
        // current cell.
        row = 1;
        col = 2;
    });
    click("Button6");
    EXPECT_EQ(call.name, root.path(QStringLiteral("Data/NumerBank 2")));
    EXPECT_EQ(call.args.progDir, args.progDir);
    EXPECT_EQ(call.row, 2);
    EXPECT_EQ(call.col, 1);
    EXPECT_EQ(window->calculator().bank(2).grid.cell(1, 1), QStringLiteral("10"));
    EXPECT_EQ(window->calculator().bank(2).description, QStringLiteral("b.dat"));
    EXPECT_EQ(window->currentRow(2), 1);
    EXPECT_EQ(window->currentCol(2), 2);
}

// With nothing handed over, bank A's body is a single cell. (1, 1) is taken as it is; (5, 3) and
// (0, 0) lie outside, so the current cell stays at (1, 1) and that is written back.
TEST(BankcalcEntry, PointIndicesBecomeBankACurrentCell) {
    tabulo::testing::ScriptedUiServices ui;
    tabulo::testing::TempRoot root;
    const QString progDir = root.path() + QLatin1Char('/');
    // (row, col) passed in -> written back: only (1, 1) lies in bank A's body.
    const struct { int row, col; } cases[] = {{1, 1}, {5, 3}, {0, 0}};
    for (const auto& c : cases) {
        ClearHandoff(progDir);
        int row = c.row, col = c.col, context = -1;
        // multiDNumer does not return until its window has closed, so the closer must be armed
        // first. The callback reads the help context while the window still exists.
        auto closed = tabulo::testing::closeNextModalWindow([&](QWidget* w) { context = helpContext(w); });
        multiDNumer("", progDir.toUtf8().constData(), "Results", "2DNumCal", "Presentation", &row, &col, 1);
        ASSERT_TRUE(closed->seen);
        EXPECT_EQ(closed->title, QStringLiteral("2D-Numerical Calculations, File: "));
        EXPECT_EQ(context, 2000);
        EXPECT_EQ(row, 1);
        EXPECT_EQ(col, 1);
        EXPECT_FALSE(HandoffChannel::instance().hasText());
    }
}

// Bank A's current cell goes back to the caller whichever bank was selected last.
TEST(BankcalcEntry, PointIndicesComeFromBankA) {
    tabulo::testing::ScriptedUiServices ui;
    tabulo::testing::TempRoot root;
    const QString progDir = root.path() + QLatin1Char('/');
    PutMatrix(progDir, QStringLiteral("/x/m.dat"), bankGrid({{"1", "2"}, {"3", "4"}}));
    int row = 1, col = 1;
    // Runs while multiDNumer waits: it loads the 2 x 2 matrix into bank A, moves to its last cell
    // and then selects bank 5, whose own current cell must not be the one returned.
    auto closed = tabulo::testing::closeNextModalWindow([](QWidget* w) {
        auto* window = static_cast<TNNumer*>(w);
        window->findChild<QPushButton*>(QStringLiteral("Button3"))->click();
        window->gridView(1)->setCurrentIndex(window->gridView(1)->model()->index(1, 1));
        window->findChild<QRadioButton*>(QStringLiteral("RadioButton5"))->click();
    });
    multiDNumer("", progDir.toUtf8().constData(), "Results", "2DNumCal", "Presentation", &row, &col, 1);
    ASSERT_TRUE(closed->seen);
    // Model index (1, 1) counts from 0, so the caller gets row 2, column 2.
    EXPECT_EQ(row, 2);
    EXPECT_EQ(col, 2);
}

} // namespace
} // namespace tabulo::matrixcalc
