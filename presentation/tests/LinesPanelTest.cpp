// The picture editor's lines panel: typing point lines into the grid, the
// selector, the attributes written into every row of a line, the Bezier
// kinds' control points, "Del", and the function lines' memo, selector and
// removal.
#include "presentation/ui/LinesPanel.h"
#include "presentation/core/LineTableEdits.h"
#include "presentation/tests/NewPictureEditor.h"
#include "presentation/ui/CodeButtons.h"
#include "presentation/ui/PictureGrid.h"
#include "presentation/ui/TNPres.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <gtest/gtest.h>

namespace tabulo::presentation {
namespace {

using testing::ScriptedUiServices;
using testing::TempRoot;

// Line rows as (name, line, x, y); style, colour, kind and pen "1", "8", "1", "1".
using LineRow = std::array<const char*, 4>;

// Row 0 is left alone and the data start at row 1. The table gets three spare rows behind the data
// but never fewer than 11 rows in all: 3 or 8 lines of data give 11, 9 give 12. The empty rows
// give the tests somewhere to start a new line.
void setLines(TextTable& t, const std::vector<LineRow>& rows) {
    t.resize(kLineColumns, std::max(11, int(rows.size()) + 3));
    for (int r = 1; r <= int(rows.size()); ++r) {
        const auto& row = rows[std::size_t(r - 1)];
        // Columns 0 to 3 are filled here and 8 to 11 below. Columns 4 to 7 are not written, since
        // they take the control points that the Bezier test looks for.
        for (int c = 0; c < 4; ++c)
            t.setCell(c, r, QString::fromLatin1(row[std::size_t(c)]));
        const QStringList pen{"1", "8", "1", "1"};
        for (int c = 0; c < 4; ++c)
            t.setCell(8 + c, r, pen[c]);
    }
}

// Both ends count, so rows 1 to 2 give two cells; a first row after the last gives an empty list.
QStringList column(const TextTable& t, int col, int first, int last) {
    QStringList cells;
    for (int r = first; r <= last; ++r)
        cells << t.cell(col, r);
    return cells;
}

// Members are destroyed in reverse order, so the window goes before the scripted services and the
// temporary folder it was opened with. Keep `w` declared after them. `panel` owns nothing and is
// valid only as long as the window in `w`.
struct LinesPanelTest : ::testing::Test {
    TempRoot root;
    ScriptedUiServices ui;
    std::unique_ptr<TNPres> w;
    LinesPanel* panel = nullptr;

    LinesPanelTest() { open(); }
    // Puts a new window in place of the current one, in the same data folder. The panel pointer
    // has to be fetched again each time, because the former one belongs to the window just
    // replaced.
    void open() {
        w = openNewPicture(root);
        panel = w->linesPanel();
    }
    // Looks the table up on each call, so it follows the window that open() put in place. A
    // reference kept across open() would dangle.
    const TextTable& lines() const { return w->document().table(PictureTable::Lines); }
    const TextTable& functions() const { return w->document().table(PictureTable::FunctionLines); }
    // The grid counts table rows from 1 and takes the column first, while the Qt model counts rows
    // from 0 and takes the row first: type(2, 1, "0") writes model index (0, 2). The value goes in
    // through setData with the edit role, as a cell editor would commit it, not straight into the
    // document.
    void type(int col, int row, const QString& text) {
        panel->grid()->setCurrentCell(col, row);
        panel->grid()->tableModel()->setData(panel->grid()->tableModel()->index(row - 1, col), text,
                                             Qt::EditRole);
    }
    // Types into the cell where the previous call left the cursor, then hands the panel the Return
    // key-up that moves it on. Four calls from column 2 of row 1 therefore fill x and y of row 1,
    // then x and y of row 2.
    void typeEnter(const QString& text) {
        type(panel->grid()->currentTableCol(), panel->grid()->currentTableRow(), text);
        panel->gridKeyUp(Qt::Key_Return);
    }
    // The "Lines" switch over the given rows, in "HidePoints " mode.
    void chooseLines(const std::vector<LineRow>& rows, int lineCount) {
        // The rows and the count go straight into the document, so pictureReplaced() has to follow
        // before the panel is shown. The count is not worked out from the rows; the caller passes
        // the highest line number used.
        setLines(w->document().edit(PictureTable::Lines), rows);
        w->document().header.lineCount = lineCount;
        panel->pictureReplaced();
        w->showLinesPanel();
        panel->hidePointsMode()->setChecked(true);
    }
};

// Only the four coordinates are typed. The row names, the line number and the pen attributes must
// come from the panel itself.
TEST_F(LinesPanelTest, TypingALineIntoANewPicture) {
    w->showLinesPanel();
    panel->hidePointsMode()->setChecked(true);
    // typeEnter starts from the current cell, so the rest of the test makes sense only if the
    // cursor begins at x of row 1.
    ASSERT_EQ(panel->grid()->currentTableRow(), 1);
    ASSERT_EQ(panel->grid()->currentTableCol(), 2);
    for (const char* v : {"0", "0", "1", "1"})
        typeEnter(QString::fromLatin1(v));

    EXPECT_EQ(column(lines(), 0, 1, 2), (QStringList{"1", "2"}));
    EXPECT_EQ(column(lines(), 1, 1, 2), (QStringList{"1", "1"}));
    for (int c = 8; c <= 11; ++c)
        EXPECT_EQ(column(lines(), c, 1, 2), (c == 9 ? QStringList{"8", "8"} : QStringList{"1", "1"})) << c;
    EXPECT_EQ(w->document().header.lineCount, 1);
    // The selector goes one past the line count, so that a new line can be chosen: 1 + 1 = 2.
    EXPECT_EQ(panel->lineSpin()->maximum(), 2);
    EXPECT_EQ(lines().rowCount(), 5); // the last row with a point, plus 3
    // The last Enter was in column 3 of row 2, so the cursor wraps to column 2 of the next row.
    EXPECT_EQ(panel->grid()->currentTableRow(), 3);
    EXPECT_EQ(panel->grid()->currentTableCol(), 2);
}

TEST_F(LinesPanelTest, EnterMovesARowToTheSelectedLine) {
    chooseLines({{"1", "1", "0", "0"}, {"2", "1", "1", "1"}, {"3", "2", "5", "5"}, {"4", "2", "6", "6"}}, 2);
    panel->lineSpin()->setValue(1);
    panel->grid()->setCurrentCell(3, 4);
    panel->gridKeyUp(Qt::Key_Return);
    EXPECT_EQ(column(lines(), 1, 1, 4), (QStringList{"1", "1", "2", "1"}));
    EXPECT_EQ(w->document().header.lineCount, 2);
}

TEST_F(LinesPanelTest, SelectingLinesAndTheirAttributes) {
    chooseLines({{"a", "1", "0", "0"}, {"b", "2", "1", "1"}, {"c", "1", "5", "5"}}, 2);
    // A new number: the first row without a line, column 2, nothing shown.
    panel->nameField()->setText("kept");
    panel->lineSpin()->setValue(3);
    EXPECT_EQ(panel->grid()->currentTableRow(), 4);
    EXPECT_EQ(panel->grid()->currentTableCol(), 2);
    EXPECT_EQ(panel->nameField()->text(), "kept");
    EXPECT_EQ(w->findChild<QGroupBox*>("GroupBox13")->title(), " Attributes of line 3 ");

    // Line 1: its rows far apart all take the colour, style and pen.
    panel->lineSpin()->setValue(1);
    EXPECT_EQ(panel->nameField()->text(), "a");
    w->findChild<QToolButton*>("ToolButton22")->click(); // red
    w->findChild<QToolButton*>("ToolButton30")->click(); // dotted
    panel->penSpin()->setValue(4);
    // Row 2 keeps the "8", "1" and "1" that setLines gave it; only the rows of the selected line
    // change.
    EXPECT_EQ(column(lines(), 9, 1, 3), (QStringList{"3", "8", "3"}));
    EXPECT_EQ(column(lines(), 8, 1, 3), (QStringList{"3", "1", "3"}));
    EXPECT_EQ(column(lines(), 11, 1, 3), (QStringList{"4", "1", "4"}));
    // Red sits in the lowest byte of this value, so 0x0000FF is red. 0x008000 below is the
    // half-strength green; lime would be 0x00FF00.
    EXPECT_EQ(panel->linePenColour(), 0x0000FFu);
    w->findChild<QToolButton*>("ToolButton24")->click(); // code 5: the pen is green, not lime
    EXPECT_EQ(panel->linePenColour(), 0x008000u);

    // Clicking a row of line 2 shows its name but renames nothing.
    panel->grid()->setCurrentCell(2, 2);
    EXPECT_EQ(panel->nameField()->text(), "b");
    EXPECT_EQ(column(lines(), 0, 1, 3), (QStringList{"a", "b", "c"}));
    // Typing a name renames every row of the selected line.
    panel->nameField()->setText("Main");
    emit panel->nameField()->textEdited("Main");
    EXPECT_EQ(column(lines(), 0, 1, 3), (QStringList{"Main", "b", "Main"}));
}

// The button sets the kind in every row of the selected line, but only the last row receives
// control points. For the first case 6 - 2 = 4 and 6 - 4 = 2, so its cells 4 to 7 read 4, 0, 2, 0.
// A line of one row gets the kind and no control points.
TEST_F(LinesPanelTest, BezierKindsWriteTheLastRowsControlPoints) {
    struct Case {
        const char* what;
        std::vector<LineRow> rows;
        int line;
        QStringList kinds;     // cell 10 of rows 1..n
        QStringList controls;  // cells 4 to 7 of the line's last row
        QStringList untouched; // cells 4 to 7 of the other rows of the line
    };
    const std::vector<Case> cases{
        {"three points in rows 4 to 6",
         {{"1", "1", "9", "9"},
          {"2", "2", "9", "9"},
          {"3", "2", "8", "8"},
          {"4", "3", "0", "0"},
          {"5", "3", "3", "3"},
          {"6", "3", "6", "0"}},
         3,
         {"1", "1", "1", "2", "2", "2"},
         // B1 = (6 + (0 - 6) / 3, 0) and B2 = (6 + 2 (0 - 6) / 3, 0), worked by hand.
         {"4", "0", "2", "0"},
         {"", "", "", ""}},
        {"a one-row line in row 1", {{"1", "1", "2", "2"}}, 1, {"2"}, {"", "", "", ""}, {"", "", "", ""}},
    };
    for (const Case& c : cases) {
        chooseLines(c.rows, c.line);
        panel->lineSpin()->setValue(c.line);
        w->findChild<QToolButton*>("ToolButton33")->click();
        EXPECT_EQ(column(lines(), 10, 1, int(c.rows.size())), c.kinds) << c.what;
        // In both cases the selected line ends in the last row of the data, so the row count is
        // also the row of the control points.
        const int last = int(c.rows.size());
        QStringList controls;
        for (int col = 4; col <= 7; ++col)
            controls << lines().cell(col, last);
        EXPECT_EQ(controls, c.controls) << c.what;
        // For the one-row line this loop does not run; the empty control cells were already
        // compared above.
        for (int r = 1; r < last; ++r)
            for (int col = 4; col <= 7; ++col)
                EXPECT_EQ(lines().cell(col, r), "") << c.what << r;
    }
}

TEST_F(LinesPanelTest, DelRemovesTheLineAndEmptiesTheFreedRowsWhole) {
    chooseLines({{"a", "1", "0", "0"},
                 {"b", "2", "1", "1"},
                 {"c", "3", "2", "2"},
                 {"d", "2", "3", "3"},
                 {"e", "3", "4", "4"}},
                3);
    panel->lineSpin()->setValue(2);
    w->findChild<QPushButton*>("Button8")->click();
    EXPECT_EQ(column(lines(), 0, 1, 5), (QStringList{"a", "c", "e", "4", "5"}));
    EXPECT_EQ(column(lines(), 1, 1, 5), (QStringList{"1", "2", "2", "", ""}));
    // Row 4 held d with coordinates and pen cells, so leftovers in columns 2 and up would show
    // here.
    for (int c = 2; c < kLineColumns; ++c)
        EXPECT_EQ(lines().cell(c, 4), "") << c;
    EXPECT_EQ(lines().rowCount(), 11);
    EXPECT_EQ(w->document().header.lineCount, 2);
    EXPECT_EQ(panel->lineSpin()->maximum(), 3);
    // The line now numbered 2 is current.
    EXPECT_EQ(panel->grid()->currentTableRow(), 2);
}

// --- function lines --------------------------------------------------------------------

struct FunctionLines : LinesPanelTest {
    // Lines 1 to 3, each with a name, a pen, a range, two samples and a formula.
    void threeLines() {
        TextTable& f = w->document().edit(PictureTable::FunctionLines);
        f.setRowCount(3 * 10000 + 1);
        for (int n = 1; n <= 3; ++n) {
            const int r = functionLineFirstRow(n);
            const QStringList cells{"f" + QString::number(n), QString::number(n), "0", QString::number(n)};
            for (int c = 0; c < 4; ++c) {
                f.setCell(c, r, cells[c]);
                f.setCell(c, r + 9999, cells[c]);
            }
            f.setCell(8, r, "1");
            f.setCell(9, r, QString::number(n + 1));
            f.setCell(11, r, QString::number(n));
            f.setCell(12, r, "0");
            f.setCell(13, r, "10");
            f.setCell(14, n, QStringLiteral("Result:=%1*x;#").arg(n));
        }
        w->document().header.functionLineCount = 3;
        panel->pictureReplaced();
        w->showLinesPanel();
        panel->functionMode()->setChecked(true);
    }
    // Clearing the memo is what sets off the panel's question about removing the line.
    void emptyTheMemo() { panel->memo()->clear(); }
};

// Choosing a line fills the memo from the program. That must not count as the user's edit: no
// question appears and the stored formula keeps its closing "#".
TEST_F(FunctionLines, ModeAndSelectorLoadTheLineWithoutStoringOrAsking) {
    threeLines();
    EXPECT_TRUE(panel->inFunctionMode());
    EXPECT_EQ(w->findChild<QPushButton*>("Button8")->text(), "Calc");
    EXPECT_EQ(panel->memo()->toPlainText(), "Result:=1*x;");
    panel->functionSpin()->setValue(3);
    EXPECT_EQ(panel->memo()->toPlainText(), "Result:=3*x;");
    EXPECT_EQ(panel->nameField()->text(), "f3");
    EXPECT_EQ(panel->penSpin()->value(), 3);
    EXPECT_EQ(panel->colours()->pressedCode(), 4);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(functions().cell(14, 3), "Result:=3*x;#");
}

TEST_F(FunctionLines, AFunctionLineNotCalculatedYetGetsTheDefaults) {
    w->showLinesPanel();
    panel->memo()->setPlainText("Result:=x*x;");
    panel->functionMode()->setChecked(true);
    // No samples exist, so the attributes and the range 0 to 10 asserted below come from switching
    // the mode, while the memo text typed beforehand must survive the switch.
    const int r = functionLineFirstRow(1);
    EXPECT_EQ(functions().cell(8, r), "1");
    EXPECT_EQ(functions().cell(9, r), "8");
    EXPECT_EQ(functions().cell(11, r), "1");
    EXPECT_EQ(functions().cell(12, r), "0");
    EXPECT_EQ(functions().cell(13, r), "10");
    EXPECT_EQ(w->findChild<QLineEdit*>("Edit12")->text(), "0");
    EXPECT_EQ(w->findChild<QLineEdit*>("Edit13")->text(), "10");
    EXPECT_EQ(panel->memo()->toPlainText(), "Result:=x*x;");
}

TEST_F(FunctionLines, EmptyingTheMemoOfLine2Of3) {
    struct Case {
        bool yes;
        int count;
        QString cell1Of10001, formula2, shownMemo, message;
    };
    for (const Case& c : {Case{true, 2, "2", "Result:=3*x;#", "Result:=3*x;", ""},
                          Case{false, 3, "2", "", "", "Set new function and press button Calc"}}) {
        // The first round removes a line, so each round starts on a new window.
        open();
        // Created inside the loop, so the messages of one round do not mix with those of the
        // other.
        ScriptedUiServices answers;
        answers.messageAnswers = {c.yes ? Yes : No};
        threeLines();
        panel->functionSpin()->setValue(2);
        emptyTheMemo();
        EXPECT_EQ(answers.messageTexts().first(), "Remove this line ?");
        EXPECT_EQ(w->document().header.functionLineCount, c.count) << c.yes;
        EXPECT_EQ(functions().cell(1, 10001), c.cell1Of10001) << c.yes;
        EXPECT_EQ(functions().cell(14, 2), c.formula2) << c.yes;
        EXPECT_EQ(panel->memo()->toPlainText(), c.shownMemo) << c.yes;
        if (c.yes) {
            EXPECT_EQ(functions().cell(0, 10001), "f3");
            EXPECT_EQ(functions().cell(1, 20000), "2");
            EXPECT_EQ(functions().cell(3, 20000), "3");
            EXPECT_EQ(functions().cell(14, 3), "");
            // Two blocks of 10000 rows and the heading row remain.
            EXPECT_EQ(functions().rowCount(), 20001);
            EXPECT_EQ(panel->functionSpin()->maximum(), 3);
            EXPECT_EQ(panel->nameField()->text(), "f3");
        } else {
            EXPECT_EQ(answers.messageTexts().last(), c.message);
            EXPECT_EQ(functions().cell(3, 20000), "2"); // the samples stay
        }
    }
}

TEST(FunctionText, MemoLinesRoundTripThroughTheCell) {
    // Every memo line ends with "#", the last one too, so reading takes only text that a "#"
    // closes. No lines give an empty cell, and an empty cell gives no lines.
    EXPECT_EQ(functionTextOf({"z1:=x;", "Result:=z1;"}), "z1:=x;#Result:=z1;#");
    EXPECT_EQ(functionTextLines("z1:=x;#Result:=z1;#"), (QStringList{"z1:=x;", "Result:=z1;"}));
    EXPECT_EQ(functionTextLines("a#b"), QStringList{"a"}); // after the last "#" dropped
    EXPECT_EQ(functionTextOf({}), "");
    EXPECT_EQ(functionTextLines(""), QStringList{});
}

} // namespace
} // namespace tabulo::presentation
