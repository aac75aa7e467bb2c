// The drive-vector editor: activation from the main window's vector, key
// handling, double-click, NewData and the hand-back on close.
#include "main/core/DriveVectorEditor.h"
#include "main/tests/DriveVectorTestSupport.h"
#include "shared/core/MatrixFile.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"

#include <Qt>
#include <gtest/gtest.h>

namespace tabulo {
namespace {

testing::OwnedDriveVector stateWith(int rows, const QString& characters) {
    testing::OwnedDriveVector state;
    state.table.resize(2, rows + 1);
    state.table.setCell(0, 0, QStringLiteral("Vexa"));
    for (int r = 1; r <= rows; ++r) {
        state.table.setCell(0, r, driveVectorColumnLabel(r, QStringLiteral("c") + QString::number(r)));
        state.table.setCell(1, r, characters.mid(r - 1, 1).trimmed());
    }
    state.fileName = QStringLiteral("/d/v.riv");
    return state;
}

TEST(DriveVectorEditor, KeyHandlingTable) {
    struct Case {
        const char* what;
        int startRow;
        QChar typed; // null: no character for this key
        int releasedKey;
        const char* row; // the start row's character afterwards
        int rowAfter;
        bool edited;
    };
    const QChar none;
    const Case cases[] = {
        {"drive character sets and moves on", 1, 'y', Qt::Key_Y, "y", 2, true},
        {"each of the nine", 2, '-', Qt::Key_Minus, "-", 3, true},
        {"bad key leaves it empty and stays", 1, 'q', Qt::Key_Q, "", 1, true},
        {"upper case is a bad key", 1, 'X', Qt::Key_X, "", 1, true},
        {"reader-only m is a bad key here", 1, 'm', Qt::Key_M, "", 1, true},
        {"last row does not move", 3, 'x', Qt::Key_X, "x", 3, true},
        {"backspace clears and moves on", 1, QChar(0x08), Qt::Key_Backspace, "", 2, true},
        {"enter is a bad key", 1, QChar(0x0d), Qt::Key_Return, "", 1, true},
        {"arrow keys are no edit", 2, none, Qt::Key_Down, "p", 2, false},
        {"a lone shift is no edit", 2, none, Qt::Key_Shift, "p", 2, false},
    };
    for (const Case& c : cases) {
        testing::OwnedDriveVector state = stateWith(3, QStringLiteral("wpo"));
        DriveVectorEditor editor(state.refs());
        editor.activate();
        editor.setCurrentRow(c.startRow);
        if (!c.typed.isNull()) editor.keyPress(c.typed);
        editor.keyUp(c.releasedKey);
        EXPECT_EQ(editor.character(c.startRow), QString::fromLatin1(c.row)) << c.what;
        EXPECT_EQ(editor.currentRow(), c.rowAfter) << c.what;
        EXPECT_EQ(editor.edited(), c.edited) << c.what;
    }
}

TEST(DriveVectorEditor, TypingDownTheTableAndTheHandBack) {
    testing::ScriptedUiServices ui;
    testing::OwnedDriveVector state = stateWith(3, QString());
    state.table.setCell(1, 1, QStringLiteral("x")); // so activation takes the rows
    DriveVectorEditor editor(state.refs());
    editor.activate();
    EXPECT_EQ(editor.caption(), QStringLiteral("DriVec, File: /d/v.riv"));
    EXPECT_EQ(editor.rowCount(), 3);
    EXPECT_EQ(editor.table().cell(0, 0), QStringLiteral("  No    Name of Column"));
    EXPECT_EQ(editor.table().cell(1, 0), QStringLiteral("@"));

    const std::pair<QChar, int> keys[] = {{'y', Qt::Key_Y}, {'q', Qt::Key_Q}, {'c', Qt::Key_C}};
    for (auto [ch, key] : keys) {
        editor.keyPress(ch);
        editor.keyUp(key);
    }
    // "y" in row 1, "q" rejected in row 2 (stays there), "c" in row 2.
    EXPECT_EQ(editor.character(1), "y");
    EXPECT_EQ(editor.character(2), "c");
    EXPECT_EQ(editor.character(3), "");
    editor.close();
    EXPECT_FALSE(state.complete);
    EXPECT_EQ(state.table.cell(1, 2), "c");
    EXPECT_EQ(state.table.cell(0, 0), "Vexa") << "the heading row of the main table stays";

    editor.activate();
    editor.doubleClick();
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(editor.character(r), "x");
    editor.close();
    EXPECT_TRUE(state.complete);
}

TEST(DriveVectorEditor, ActivationWithoutAVectorStartsWithOneEmptyRow) {
    testing::OwnedDriveVector state = stateWith(4, QStringLiteral(" xxx"));
    state.fileName.clear();
    DriveVectorEditor editor(state.refs());
    editor.activate();
    EXPECT_EQ(editor.caption(), QStringLiteral("DriVec"));
    EXPECT_EQ(editor.rowCount(), 1);
    EXPECT_EQ(editor.label(1), QStringLiteral("    1"));
    EXPECT_EQ(editor.character(1), "");
    editor.close();
    EXPECT_FALSE(state.complete);
    EXPECT_EQ(state.table.rowCount(), 2);
}

TEST(DriveVectorEditor, BlankLabelsShowTheRowNumber) {
    testing::OwnedDriveVector state = stateWith(2, QStringLiteral("xy"));
    state.table.setCell(0, 2, QStringLiteral("    "));
    DriveVectorEditor editor(state.refs());
    editor.activate();
    EXPECT_EQ(editor.label(2), QStringLiteral("    2"));
}

TEST(DriveVectorEditor, NewDataTakesOneRowPerColumnOfTheChosenMatrix) {
    testing::ScriptedUiServices ui;
    testing::TempRoot root;
    TextTable matrix(3, 2);
    matrix.setCell(0, 0, "Vexa");
    matrix.setCell(1, 0, "Mass");
    matrix.setCell(2, 0, "Height of the plant, long");
    matrix.setCell(0, 1, "a");
    matrix.setCell(1, 1, "1");
    matrix.setCell(2, 1, "2");
    const QString dat = root.path("Data/PCA/plants.dat");
    root.mkdir("Data/PCA");
    ASSERT_TRUE(WriteMatrixFile(dat, matrix, dat));

    testing::OwnedDriveVector state = stateWith(3, QStringLiteral("xyx"));
    DriveVectorEditor editor(state.refs());
    editor.activate();
    ui.openAnswers = {dat};
    EXPECT_TRUE(editor.newData(root.path("Data/")));
    ASSERT_EQ(ui.openRequests.size(), 1u);
    EXPECT_EQ(ui.openRequests[0].title, QStringLiteral("File Open"));
    EXPECT_EQ(ui.openRequests[0].folder, root.path("Data/"));
    EXPECT_EQ(ui.openRequests[0].filters,
              QStringList({"Vexa Data (*.dat)", "Vexa Plot (*.plt)", "All (*.*)"}));
    EXPECT_EQ(editor.caption(), QStringLiteral("Drivec, File: ") + dat);
    EXPECT_EQ(state.fileName, dat);
    EXPECT_TRUE(editor.edited());
    ASSERT_EQ(editor.rowCount(), 2);
    EXPECT_EQ(editor.label(1), QStringLiteral("    1     Mass                "));
    EXPECT_EQ(editor.label(2), QStringLiteral("    2     Height of the plant,"));
    EXPECT_EQ(editor.character(1), "");
}

// A NewData that loads no matrix leaves the vector being edited whole.
TEST(DriveVectorEditor, NewDataCancelledOrFailedLeavesTheTableItsStateAndTheCaption) {
    testing::ScriptedUiServices ui;
    testing::TempRoot root;
    struct Case {
        const char* what;
        QString answer;
        const char* message; // the start of the one message, "" for none
    };
    const Case cases[] = {
        {"cancelled", QString(), ""},
        {"count is no number", root.writeBytes("Data/bad.dat", "t\r\nabc\r\n"), "'abc' is not a valid"},
        {"value without its marker", root.writeBytes("Data/mark.dat", "t\r\n1\r\n1\r\nMass\r\n1.5\r\na#\r\n"),
         "Column Mass"},
        {"no data columns",
         root.writeBytes("Data/none.dat", "t\r\n0\r\n2\r\na                   #\r\n"
                                          "b                   #\r\n"),
         "has no data columns"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testing::OwnedDriveVector state = stateWith(3, QStringLiteral("xy-"));
        DriveVectorEditor editor(state.refs());
        editor.activate();
        editor.setCurrentRow(2);
        const TextTable before = editor.table();
        const QString caption = editor.caption();
        ui.messages.clear();
        ui.openAnswers = {c.answer};
        EXPECT_FALSE(editor.newData(root.path("Data/")));
        EXPECT_EQ(editor.table(), before);
        EXPECT_EQ(editor.caption(), caption);
        EXPECT_EQ(editor.currentRow(), 2);
        EXPECT_FALSE(editor.edited());
        EXPECT_EQ(state.fileName, QStringLiteral("/d/v.riv"));
        const QStringList said = ui.messageTexts();
        if (*c.message) {
            ASSERT_FALSE(said.isEmpty());
            EXPECT_TRUE(said.first().contains(QString::fromUtf8(c.message))) << said.first().toStdString();
        } else {
            EXPECT_TRUE(said.isEmpty());
        }
    }
}

} // namespace
} // namespace tabulo
