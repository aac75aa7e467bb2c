// The picture editor's points panel: typing points into the grid with their
// defaults, deleting by compaction through the selector, the attributes of
// the current point, and the names of the points as texts on the picture.
#include "presentation/ui/PointsPanel.h"
#include "presentation/core/PointTableEdits.h"
#include "presentation/tests/NewPictureEditor.h"
#include "presentation/ui/CodeButtons.h"
#include "presentation/ui/PictureGrid.h"
#include "presentation/ui/TNPres.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <gtest/gtest.h>

namespace tabulo::presentation {
namespace {

using testing::ScriptedUiServices;
using testing::TempRoot;

// Point rows as (name, x, y, marker, size, colour, pen).
using PointRow = std::array<const char*, 7>;

// Row 0 is left untouched for the headings, and the count of size + 2 leaves one row after the
// last point for a new one: four points give six rows, 0 to 5, with row 5 not written here.
void setPoints(TextTable& t, const std::vector<PointRow>& rows) {
    t.setRowCount(int(rows.size()) + 2);
    for (int r = 1; r <= int(rows.size()); ++r)
        for (int c = 0; c < 7; ++c)
            t.setCell(c, r, QString::fromUtf8(rows[std::size_t(r - 1)][std::size_t(c)]));
}

// A key pressed and released on `w`, as the keyboard sends it.
void keyClick(QWidget* w, int key, const QString& text = {}) {
    // sendEvent delivers at once and takes no ownership, so both events can live on the stack. The
    // release goes to the same pointer as the press, so `w` must survive whatever the press sets
    // off, such as an editor that commits on Enter.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

// Reads every column, so one comparison covers a whole row and also catches a stray write in a
// neighbouring cell. Empty cells count as "" and must appear in the expected list.
QStringList rowOf(const TextTable& t, int row) {
    QStringList cells;
    for (int c = 0; c < t.colCount(); ++c)
        cells << t.cell(c, row);
    return cells;
}

// `root` and `ui` are declared before `w`, so they exist before the window opens and are destroyed
// after it. `panel` is a borrowed pointer obtained from the window and must not be used once `w`
// is gone.
struct PointsPanelTest : ::testing::Test {
    TempRoot root;
    ScriptedUiServices ui;
    std::unique_ptr<TNPres> w;
    PointsPanel* panel = nullptr;

    PointsPanelTest() {
        w = openNewPicture(root);
        panel = w->pointsPanel();
    }
    // Writes straight into the document, past the grid and the panel, so a caller has to bring the
    // point count and the panel up to date itself, as choosePoints does.
    TextTable& points() { return w->document().edit(PictureTable::Points); }
    QString cell(int col, int row) const { return w->document().table(PictureTable::Points).cell(col, row); }
    // The grid counts table rows, with the headings as row 0, while the model's rows start at the
    // first point; hence row - 1 in the index. No key event is sent, so a test that needs Enter
    // calls gridKeyUp afterwards.
    void type(int col, int row, const QString& text) {
        panel->grid()->setCurrentCell(col, row);
        panel->grid()->tableModel()->setData(panel->grid()->tableModel()->index(row - 1, col), text,
                                             Qt::EditRole);
    }
    // The order matters: the count is taken from the filled table, and the panel is shown last so
    // that it starts from both.
    void choosePoints(const std::vector<PointRow>& rows) {
        setPoints(points(), rows);
        w->document().pointCount = countCompletePoints(points());
        w->showPointsPanel();
    }
    CodeButtons* bar(const char* name) const { return w->findChild<CodeButtons*>(name); }
};

TEST_F(PointsPanelTest, TypingXAndYWithEnterOpensTheNextRowWithDefaults) {
    w->findChild<QRadioButton*>("RadioButton4")->setChecked(true);
    type(1, 1, "1.5");
    // Enter after x only moves on to the y column; the next Enter, with both coordinates present,
    // completes the point and opens a row.
    panel->gridKeyUp(Qt::Key_Return);
    EXPECT_EQ(panel->grid()->currentTableCol(), 2);
    type(2, 1, "2");
    panel->gridKeyUp(Qt::Key_Return);

    // Only x and y were typed. The name "1" is the row's number, and 1, 5, 8, 1 are the default
    // marker, size, colour and pen.
    EXPECT_EQ(rowOf(w->document().table(PictureTable::Points), 1),
              (QStringList{"1", "1.5", "2", "1", "5", "8", "1"}));
    EXPECT_EQ(w->document().pointCount, 1);
    // Three rows are the headings, the finished point and the row for the next one. That last row
    // has a name and defaults but no x or y, so it is not counted as a point, yet the selector can
    // reach it: maximum 1 + 1 = 2.
    EXPECT_EQ(w->document().table(PictureTable::Points).rowCount(), 3);
    EXPECT_EQ(panel->grid()->currentTableRow(), 2);
    EXPECT_EQ(panel->grid()->currentTableCol(), 1);
    EXPECT_EQ(rowOf(w->document().table(PictureTable::Points), 2),
              (QStringList{"2", "", "", "1", "5", "8", "1"}));
    EXPECT_EQ(panel->numberSpin()->maximum(), 2);
}

TEST_F(PointsPanelTest, ACommaTypedInTheGridEntersAPoint) {
    w->show();
    w->findChild<QRadioButton*>("RadioButton4")->setChecked(true);
    panel->grid()->setCurrentCell(1, 1);
    // Making the cell current has already opened its line edit, which item views parent to the
    // viewport. Without one the pointer is null, so the assertion must come before any key is
    // sent.
    QWidget* editor = panel->grid()->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(qobject_cast<QLineEdit*>(editor), nullptr);
    keyClick(editor, Qt::Key_1, "1");
    keyClick(editor, Qt::Key_Comma, ",");
    keyClick(editor, Qt::Key_5, "5");
    // The comma has become a point while typing, before Enter commits the text to the table.
    EXPECT_EQ(static_cast<QLineEdit*>(editor)->text(), "1.5");
    keyClick(editor, Qt::Key_Return, "\r");
    EXPECT_EQ(cell(1, 1), "1.5");
    EXPECT_EQ(panel->grid()->currentTableCol(), 2); // the released Enter reached the grid
}

TEST_F(PointsPanelTest, EmptyingAnXAndChangingTheSelectorDeletesThePoint) {
    choosePoints({{"A", "1", "1", "1", "5", "8", "1"},
                  {"B", "2", "2", "2", "6", "3", "2"},
                  {"C", "3", "3", "3", "7", "4", "3"},
                  {"D", "4", "4", "4", "8", "5", "4"}});
    // Emptying x does not delete anything yet: the selector still stands on row 2, and the row
    // goes only when the selector moves.
    type(1, 2, "");
    EXPECT_EQ(panel->numberSpin()->value(), 2);
    // The selector keeps the number, not the point. Row 3 held C when the value was set, but
    // removing B moves C to row 2 and D to row 3, so D ends up current.
    panel->numberSpin()->setValue(3);

    const TextTable& t = w->document().table(PictureTable::Points);
    EXPECT_EQ(rowOf(t, 1), (QStringList{"A", "1", "1", "1", "5", "8", "1"}));
    EXPECT_EQ(rowOf(t, 2), (QStringList{"C", "3", "3", "3", "7", "4", "3"}));
    EXPECT_EQ(rowOf(t, 3), (QStringList{"D", "4", "4", "4", "8", "5", "4"}));
    // The row after the last point is a fresh one again, named after its new number 4 and holding
    // defaults, with nothing left of D, which stood here before.
    EXPECT_EQ(rowOf(t, 4), (QStringList{"4", "", "", "1", "5", "8", "1"}));
    EXPECT_EQ(t.rowCount(), 5);
    EXPECT_EQ(w->document().pointCount, 3);
    EXPECT_EQ(panel->numberSpin()->maximum(), 4);
    // Point D, now in row 3, is current and shown.
    EXPECT_EQ(panel->grid()->currentTableRow(), 3);
    EXPECT_EQ(panel->nameField()->text(), "D");
    EXPECT_EQ(bar("ToolBar3")->pressedCode(), 4);
    EXPECT_EQ(bar("ToolBar2")->pressedCode(), 5);
}

TEST_F(PointsPanelTest, TheSelectorStopsAtTheNewPointRow) {
    w->findChild<QRadioButton*>("RadioButton4")->setChecked(true);
    EXPECT_EQ(panel->numberSpin()->maximum(), 1);
    choosePoints({{"A", "1", "1", "1", "5", "8", "1"}, {"B", "2", "2", "1", "5", "8", "1"}});
    // The spin box cuts 7 down to its maximum, which is the two points plus the new row, 3.
    panel->numberSpin()->setValue(7);
    EXPECT_EQ(panel->numberSpin()->value(), 3);
    EXPECT_EQ(panel->grid()->currentTableRow(), 3);
}

TEST_F(PointsPanelTest, AttributesOfTheCurrentPointAndTheirButtons) {
    choosePoints({{"A", "1", "1", "9", "5", "8", "1"}, {"B", "2", "2", "6", "12", "2", "3"}});
    // A marker code out of range presses no marker button.
    panel->grid()->setCurrentCell(1, 1);
    EXPECT_EQ(bar("ToolBar3")->pressedCode(), 0);
    EXPECT_EQ(bar("ToolBar2")->pressedCode(), 8);

    panel->grid()->setCurrentCell(2, 2);
    EXPECT_EQ(w->findChild<QGroupBox*>("GroupBox10")->title(), " Attributes of point B ");
    EXPECT_EQ(panel->sizeSpin()->value(), 12);
    EXPECT_EQ(w->findChild<QSpinBox*>("SpinEdit8")->value(), 3);
    EXPECT_EQ(bar("ToolBar3")->pressedCode(), 6);

    // Every control writes into the current row only.
    w->findChild<QToolButton*>("ToolButton8")->click();
    w->findChild<QToolButton*>("ToolButton19")->click();
    panel->sizeSpin()->setValue(20);
    w->findChild<QSpinBox*>("SpinEdit8")->setValue(5);
    panel->nameField()->setText("Peak");
    EXPECT_EQ(rowOf(w->document().table(PictureTable::Points), 2),
              (QStringList{"Peak", "2", "2", "7", "20", "3", "5"}));
    // The marker code 9 of point A is still there: showing a point whose code has no button must
    // not replace the code.
    EXPECT_EQ(rowOf(w->document().table(PictureTable::Points), 1),
              (QStringList{"A", "1", "1", "9", "5", "8", "1"}));
}

TEST_F(PointsPanelTest, EnterInTheNameFieldWalksToTheNewPointRow) {
    choosePoints({{"A", "1", "1", "1", "5", "8", "1"}, {"B", "2", "2", "1", "5", "8", "1"}});
    panel->numberSpin()->setValue(2);
    // The name field writes into the current row, so the row has to change before the field is
    // refilled; otherwise the new row's name "3" would land on B.
    panel->nameKeyUp(Qt::Key_Return);
    EXPECT_EQ(panel->numberSpin()->value(), 3);
    EXPECT_EQ(panel->nameField()->text(), "3");
    EXPECT_EQ(cell(0, 2), "B"); // showing a name renames nothing
}

TEST_F(PointsPanelTest, AClickOnANameTakesItsRowButNotTheNameColumn) {
    choosePoints({{"A", "1", "1", "1", "5", "8", "1"}, {"B", "2", "2", "2", "6", "3", "2"}});
    panel->grid()->setCurrentCell(2, 1);
    // Model row 1 is table row 2. The click asks for column 0, but the grid keeps the column it
    // was in, here 2, and changes only the row.
    panel->grid()->setCurrentIndex(panel->grid()->tableModel()->index(1, 0));
    EXPECT_EQ(panel->grid()->currentTableRow(), 2);
    EXPECT_EQ(panel->grid()->currentTableCol(), 2);
    EXPECT_EQ(panel->nameField()->text(), "B");
}

TEST_F(PointsPanelTest, RowsDraggedByTheirHeadingReorderThePoints) {
    choosePoints({{"A", "1", "1", "1", "5", "8", "1"},
                  {"B", "2", "2", "1", "5", "8", "1"},
                  {"C", "3", "3", "1", "5", "8", "1"}});
    // Both arguments are table rows, counted from 1. The order A, B, C becomes C, A, B, and the x
    // of B in row 3 shows that whole rows move, not just names.
    panel->grid()->tableModel()->moveTableRow(3, 1);
    EXPECT_EQ(cell(0, 1), "C");
    EXPECT_EQ(cell(0, 2), "A");
    EXPECT_EQ(cell(1, 3), "2");
}

// --- names of the points -------------------------------------------------------------

struct NameFixture {
    // Kept free of the test base class so that the edge cases can build a fresh set of tables for
    // each case.
    TextTable points{7, 1}, texts{7, 1};
    NamePlacement place;
    // Every character 7 pixels wide, names 16 pixels high.
    NameMeasure measure{[](QChar) { return 7; }, [](const QString&) { return 16; }};

    NameFixture() {
        // 12 and 88 percent of 777 are 93.24 and 683.76, rounded to 93 and 684, so the frame is
        // 591 pixels wide and high.
        place.frame = frameGeometry(777, 12, 88, 12, 88);
        place.mapping = AxisMapping{};
        // Two ordinary texts, one point name of an earlier tick that stays out.
        texts.setRowCount(4);
        for (int r = 1; r <= 2; ++r) {
            const QStringList cells{QString::number(r), QString::number(r), "1", "2", "{\\rtf1 t}", "1", ""};
            for (int c = 0; c < 7; ++c)
                texts.setCell(c, r, cells[c]);
        }
        setPoints(points, {{"P1", "2", "8", "1", "5", "8", "1"},
                           {"P2", "5", "5", "1", "5", "8", "1"},
                           {"a{b}\\", "9", "1", "1", "4", "8", "1"}});
    }
};

struct NameTexts : ::testing::Test, NameFixture {};

TEST_F(NameTexts, TickingAddsBodyTextsInPointOrderAndUntickingKeepsTheOthers) {
    // The 2 is the number of texts already in the table, so the three names go into rows 3 to 5
    // and the new count is 5.
    const PointNamesResult added = addPointNameTexts(points, texts, 2, place, measure);
    ASSERT_TRUE(added.ok);
    EXPECT_EQ(added.textCount, 5);
    for (int r = 3; r <= 5; ++r) {
        EXPECT_EQ(texts.cell(0, r), "Body");
        EXPECT_EQ(texts.cell(1, r), QString::number(r));
        EXPECT_EQ(texts.cell(5, r), "1");
    }
    // The template exactly, the name escaped for RTF.
    EXPECT_EQ(texts.cell(4, 5),
              "{\\rtf1\\ansi\\ansicpg1250\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss\\fcharset238"
              "{\\*\\fname Arial;}Arial CE;}}{\\colortbl\\red0\\green0\\blue0;}"
              "\\deflang1029\\pard\\plain\\f0\\fs20 a\\{b\\}\\\\\\par }");

    // Worked by hand for P2 at the middle of both axes, frame (93, 684) x
    // (93, 684) on a side of 777: u = v = round(388.5) = 388; w = 14, h = 16,
    // s = 5; cx = 381, cy = 396; dx = 0, dy = 16; cx <= 591 div 2 fails, so
    // tx = 381 + 0 + 5 = 386; cy <= 295 fails, so ty = 396 + 8 + 5 = 409;
    // x' = (386 - 93) / 591 * 10, y' = 10 - (409 - 93) / 591 * 10.
    EXPECT_DOUBLE_EQ(texts.number(2, 4).value(), 2930.0 / 591);
    // Pixels count downwards and the axis upwards, hence the subtraction from 10. The result is
    // about 4.65, below P2 at 5.
    EXPECT_DOUBLE_EQ(texts.number(3, 4).value(), 10 - 3160.0 / 591);
    // P1 lies up and left: its name goes further up and left (cx <= 295).
    EXPECT_LT(texts.number(2, 3).value(), 2);
    EXPECT_GT(texts.number(3, 3).value(), 8);

    // The return value is the number of texts left, not the number removed: three names go and two
    // ordinary texts stay.
    EXPECT_EQ(removePointNameTexts(texts), 2);
    EXPECT_EQ(texts.cell(4, 1), "{\\rtf1 t}");
    EXPECT_EQ(texts.cell(1, 2), "2");
    EXPECT_TRUE(texts.isCellEmpty(0, 3));
    EXPECT_EQ(texts.rowCount(), 4);
}

TEST_F(NameTexts, EdgeCasesOfThePlacement) {
    struct Case {
        const char* what;
        std::function<void(NameFixture&)> change;
        // With three points the names fill this row and the next two, so the expected text count
        // is this row + 2: 6 when a typed text holds row 3, otherwise 5.
        int firstBodyRow; // 0: no text added
    };
    const std::vector<Case> cases{
        {"a typed, unplaced text keeps its row",
         [](NameFixture& f) { f.texts.setCell(4, 3, "{\\rtf1 typed}"); }, 4},
        {"a zero axis range adds no text",
         [](NameFixture& f) {
             // Positions are scaled by the axis range, so a range of zero gives no usable place.
             // The call still succeeds and leaves the count at 2.
             f.place.mapping.xRange = 0;
             f.place.mapping.xMax = 0;
         },
         0},
        {"an empty name has a place", [](NameFixture& f) { f.points.setCell(0, 2, ""); }, 3},
    };
    for (const Case& c : cases) {
        NameFixture f;
        c.change(f);
        const PointNamesResult added = addPointNameTexts(f.points, f.texts, 2, f.place, f.measure);
        ASSERT_TRUE(added.ok) << c.what;
        if (c.firstBodyRow == 0) {
            EXPECT_EQ(added.textCount, 2) << c.what;
            EXPECT_NE(f.texts.cell(0, 3), "Body") << c.what;
            continue;
        }
        EXPECT_EQ(added.textCount, c.firstBodyRow + 2) << c.what;
        for (int r = c.firstBodyRow; r < c.firstBodyRow + 3; ++r) {
            EXPECT_EQ(f.texts.cell(0, r), "Body") << c.what;
            EXPECT_TRUE(f.texts.number(2, r).has_value() && std::isfinite(*f.texts.number(2, r))) << c.what;
        }
    }
    // The typed text survives unticking too.
    NameFixture f;
    f.texts.setCell(4, 3, "{\\rtf1 typed}");
    // The count passed is still 2 although row 3 holds a typed text; the function has to notice
    // the occupied row itself.
    addPointNameTexts(f.points, f.texts, 2, f.place, f.measure);
    removePointNameTexts(f.texts);
    EXPECT_EQ(f.texts.cell(4, 3), "{\\rtf1 typed}");
}

TEST_F(NameTexts, ASizeThatIsNoNumberChangesNothing) {
    // The bad size is in the second point, so a valid one precedes it. The table must still equal
    // its copy, which means no name may be written before a later row fails.
    points.setCell(4, 2, "big");
    const TextTable before = texts;
    const PointNamesResult added = addPointNameTexts(points, texts, 2, place, measure);
    EXPECT_FALSE(added.ok);
    EXPECT_NE(added.error, "");
    EXPECT_EQ(texts, before);
}

TEST_F(PointsPanelTest, TheNamesBoxAddsAndRemovesTheTexts) {
    choosePoints({{"A", "1", "1", "1", "5", "8", "1"}, {"B", "2", "2", "1", "5", "8", "1"}});
    w->redrawPicture();
    auto* names = w->findChild<QCheckBox*>("CheckBox3");
    names->setChecked(true);
    EXPECT_EQ(w->document().header.textCount, 2);
    EXPECT_EQ(w->document().table(PictureTable::Texts).cell(0, 2), "Body");
    names->setChecked(false);
    EXPECT_EQ(w->document().header.textCount, 0);
    // Comparing the joined texts, rather than testing for emptiness, prints any unexpected message
    // when the test fails.
    EXPECT_EQ(ui.messageTexts().join("|").toStdString(), "");
}

} // namespace
} // namespace tabulo::presentation
