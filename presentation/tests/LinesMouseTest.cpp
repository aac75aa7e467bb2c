// The points and lines panels' parts of mouse editing, with synthetic events
// at the editor side of a 1080-pixel screen (777 pixels). The axes run from 0
// to 591 on the 591-pixel frame, so one axis unit is one pixel: axis (x, y)
// lies at window (93 + x, 712 - y) (frame at window (93, 121), worked out by
// hand from 12 % and 88 % of 777).
#include "presentation/core/MouseMapping.h"
#include "presentation/tests/MouseEvents.h"
#include "presentation/tests/NewPictureEditor.h"
#include "presentation/ui/CodeButtons.h"
#include "presentation/ui/LinesPanel.h"
#include "presentation/ui/PictureCanvas.h"
#include "presentation/ui/PictureGrid.h"
#include "presentation/ui/PointsPanel.h"
#include "presentation/ui/TNPres.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <gtest/gtest.h>

namespace tabulo::presentation {
namespace {

using namespace presentation::testing;
using tabulo::testing::ScriptedUiServices;
using tabulo::testing::TempRoot;

// Fractions are cut off by the int conversions, so pass whole axis units. Window y grows
// downwards, hence the subtraction: at(100, 100) is window (193, 612). The mapping holds only for
// the axis ranges the fixture sets.
QPoint at(double x, double y) {
    return QPoint(93 + int(x), 712 - int(y));
}

// Each test gets its own folder, scripted answers and open editor. The editor is declared after
// root and ui and is therefore destroyed before them; `lines` is a plain pointer obtained from the
// editor and must not outlive it.
struct LineMouse : ::testing::Test {
    TempRoot root;
    ScriptedUiServices ui;
    std::unique_ptr<TNPres> w;
    LinesPanel* lines = nullptr;

    LineMouse() {
        w = openNewPicture(root);
        lines = w->linesPanel();
        PictureHeader& h = w->document().header;
        h.xMin = 0, h.xMax = 591, h.yMin = 0, h.yMax = 591;
        w->redrawPicture();
    }
    // Rows of (line, x, y), pen cells "1", "8", `kind`, "1".
    void setLines(const std::vector<std::array<const char*, 3>>& rows, const char* kind = "1") {
        TextTable& t = w->document().edit(PictureTable::Lines);
        // Row 1 is the first data row, so 11 rows hold at most ten points. Keep `rows` within
        // that.
        t.resize(kLineColumns, 11);
        for (int r = 1; r <= int(rows.size()); ++r) {
            const QStringList cells{QString::number(r), rows[r - 1][0], rows[r - 1][1], rows[r - 1][2]};
            for (int c = 0; c < 4; ++c)
                t.setCell(c, r, cells[c]);
            // Columns 4 to 7, the control points, are skipped here; a test that needs them writes
            // them itself.
            const QStringList pen{"1", "8", kind, "1"};
            for (int c = 0; c < 4; ++c)
                t.setCell(8 + c, r, pen[c]);
        }
        int count = 0;
        for (const auto& row : rows)
            count = std::max(count, QString::fromLatin1(row[0]).toInt());
        w->document().header.lineCount = count;
        // The table and header were written without the panel, so it is told last, once both
        // agree.
        lines->pictureReplaced();
    }
    // The "Lines" switch, then a mode button.
    void chooseMode(QRadioButton* mode) {
        w->findChild<QRadioButton*>("RadioButton3")->setChecked(true);
        mode->setChecked(true);
    }
    const TextTable& table() const { return w->document().table(PictureTable::Lines); }
    // Both column bounds are inclusive. The row comes first here, while the table's own cell()
    // takes the column first.
    QStringList cells(int row, int first, int last) const {
        QStringList c;
        for (int col = first; col <= last; ++col)
            c << table().cell(col, row);
        return c;
    }
};

TEST_F(LineMouse, PressDragReleaseDrawsALinePointByPoint) {
    chooseMode(lines->hidePointsMode());
    drag(*w, at(100, 100), {at(150, 200), at(200, 300)});
    // Row 2 below holds (200, 300) and no row holds (300, 300): where this press lands does not
    // matter, only where the drag ends.
    press(*w, at(300, 300)); // the next segment starts at the line's end
    moveTo(*w, at(350, 200));
    moveTo(*w, at(400, 100));
    release(*w, at(400, 100));

    EXPECT_EQ(cells(1, 1, 3), (QStringList{"1", "100", "100"}));
    EXPECT_EQ(cells(2, 1, 3), (QStringList{"1", "200", "300"}));
    EXPECT_EQ(cells(3, 1, 3), (QStringList{"1", "400", "100"}));
    // The control points at the thirds of each segment, worked by hand.
    EXPECT_EQ(cells(1, 4, 7), (QStringList{"133.33333", "166.66667", "166.66667", "233.33333"}));
    // From (200, 300) to (400, 100) a third is (66.67, -66.67), which gives these two points. They
    // are stored in the row where the segment starts, so the last row has none.
    EXPECT_EQ(cells(2, 4, 7), (QStringList{"266.66667", "233.33333", "333.33333", "166.66667"}));
    EXPECT_EQ(cells(3, 4, 7), (QStringList{"", "", "", ""}));
    EXPECT_EQ(cells(3, 8, 11), (QStringList{"1", "8", "1", "1"}));
    EXPECT_EQ(w->document().header.lineCount, 1);
    // One more than the line count, leaving a number free for a new line.
    EXPECT_EQ(lines->lineSpin()->maximum(), 2);
    EXPECT_EQ(table().rowCount(), 11);
    EXPECT_FALSE(w->canvas()->overlays().rubberBand.has_value());
}

TEST_F(LineMouse, APressWithoutADragOrADragThatLeavesThePictureAddsNoPoint) {
    chooseMode(lines->hidePointsMode());
    press(*w, at(100, 100));
    release(*w, at(100, 100));
    // The last position is a raw window point: x = 790 lies beyond the 777-pixel picture. The
    // earlier stop at (200, 200) is inside, yet it must not be kept as a point.
    drag(*w, at(100, 100), {at(200, 200), QPoint(790, 400)});
    EXPECT_EQ(cells(1, 2, 3), (QStringList{"100", "100"}));
    EXPECT_EQ(cells(2, 1, 3), (QStringList{"", "", ""}));
    EXPECT_EQ(w->document().header.lineCount, 1);
}

TEST_F(LineMouse, ANewPointOfLine1MovesLine2DownAndTakesPFromLine1) {
    setLines({{"1", "0", "0"}, {"1", "10", "10"}, {"2", "300", "300"}, {"2", "310", "310"}});
    w->document().edit(PictureTable::Lines).setCell(4, 3, "7");
    chooseMode(lines->hidePointsMode());
    lines->lineSpin()->setValue(1);
    drag(*w, at(500, 500), {at(40, 70)});

    EXPECT_EQ(cells(3, 1, 3), (QStringList{"1", "40", "70"}));
    EXPECT_EQ(cells(3, 4, 7), (QStringList{"", "", "", ""}));
    EXPECT_EQ(cells(4, 1, 4), (QStringList{"2", "300", "300", "7"}));
    EXPECT_EQ(cells(5, 1, 3), (QStringList{"2", "310", "310"}));
    // P = (10, 10), the line's own last row: P + (Q - P) / 3 and P + 2 (Q - P) / 3.
    EXPECT_EQ(cells(2, 4, 7), (QStringList{"20", "30", "30", "50"}));
    EXPECT_EQ(cells(3, 0, 0), (QStringList{"3"}));
}

TEST_F(LineMouse, PictPointsSnapsToTheNearestPoint) {
    TextTable& p = w->document().edit(PictureTable::Points);
    const QStringList point{"P", "50", "50", "1", "5", "8", "1"};
    for (int c = 0; c < 7; ++c)
        p.setCell(c, 1, point[c]);
    w->document().pointCount = 1;
    chooseMode(lines->pictPointsMode());
    // With a single point in the table, even a press at (300, 300) has it as the nearest, so
    // distance does not limit snapping. Both ends become (50, 50), and the zero-length segment is
    // still stored.
    drag(*w, at(300, 300), {at(52, 49)});
    EXPECT_EQ(cells(1, 2, 3), (QStringList{"50", "50"})); // the start snapped too
    EXPECT_EQ(cells(2, 2, 3), (QStringList{"50", "50"}));
}

TEST_F(LineMouse, AfterTheSwitchAPressSelectsTheNearestLine) {
    // In a table without points the press selects nothing and changes nothing.
    w->findChild<QRadioButton*>("RadioButton3")->setChecked(true);
    // A copy, not a reference, since the comparison after the press needs the old contents.
    const TextTable before = table();
    press(*w, at(100, 100));
    release(*w, at(100, 100));
    EXPECT_EQ(table(), before);
    EXPECT_EQ(lines->lineSpin()->value(), 1);

    setLines({{"1", "0", "0"}, {"2", "300", "300"}, {"2", "400", "400"}});
    // RadioButton3 is still checked from above, and checking a checked button emits no toggled
    // signal. Going through the other button makes the next line a real switch.
    w->findChild<QRadioButton*>("RadioButton4")->setChecked(true);
    w->findChild<QRadioButton*>("RadioButton3")->setChecked(true);
    press(*w, at(290, 310));
    release(*w, at(290, 310));
    EXPECT_EQ(lines->lineSpin()->value(), 2);
    EXPECT_EQ(table().rowCount(), 11);
    EXPECT_EQ(cells(4, 1, 3), (QStringList{"", "", ""})); // nothing drawn
}

TEST_F(LineMouse, RightDragsMoveAPointOrAControlPoint) {
    setLines({{"1", "0", "0"}, {"1", "300", "300"}});
    chooseMode(lines->hidePointsMode());
    lines->lineSpin()->setValue(1);
    lines->kinds()->setPressed(1);
    // The press is about 14 pixels off the point (300, 300). The point ends exactly at the release
    // position; shifting it by the drag's distance would give (290, 310) instead.
    drag(*w, at(290, 310), {at(280, 320)}, Qt::RightButton);
    EXPECT_EQ(cells(2, 2, 3), (QStringList{"280", "320"}));

    TextTable& t = w->document().edit(PictureTable::Lines);
    const QStringList controls{"100", "100", "200", "200"};
    for (int c = 0; c < 4; ++c)
        t.setCell(4 + c, 1, controls[c]);
    lines->kinds()->setPressed(2);
    // Nearest to the second control point, (200, 200), in columns 6 and 7. The first one must stay
    // as it is, and the grid's current column becomes 6, the moved point's x.
    drag(*w, at(198, 203), {at(250, 150)}, Qt::RightButton);
    EXPECT_EQ(cells(1, 4, 7), (QStringList{"100", "100", "250", "150"}));
    EXPECT_EQ(lines->grid()->currentTableCol(), 6);
}

// --- points -----------------------------------------------------------------------------

TEST_F(LineMouse, APointPressPicksTheNearestPointTheEarlierOfEqualOnes) {
    TextTable& p = w->document().edit(PictureTable::Points);
    p.setRowCount(4);
    const QStringList a{"A", "100", "100", "1", "5", "8", "1"}, b{"B", "110", "100", "1", "9", "8", "1"};
    for (int c = 0; c < 7; ++c) {
        p.setCell(c, 1, a[c]);
        p.setCell(c, 2, b[c]);
    }
    w->document().pointCount = 2;
    w->findChild<QRadioButton*>("RadioButton4")->setChecked(true);
    PointsPanel* points = w->pointsPanel();

    // Two pixels from B and eight from A. The size field must then show 9, from column 4 of B's
    // row.
    press(*w, at(108, 100));
    EXPECT_EQ(points->grid()->currentTableRow(), 2);
    EXPECT_EQ(points->nameField()->text(), "B");
    EXPECT_EQ(points->sizeSpin()->value(), 9);
    release(*w, at(108, 100));

    // Five pixels from each point, so the lower row wins, although B was the one selected before.
    press(*w, at(105, 100)); // as far from both
    EXPECT_EQ(points->grid()->currentTableRow(), 1);
    // The button is still down: the guide cross follows the mouse until the release, while A keeps
    // its x of 100.
    moveTo(*w, at(120, 120));
    EXPECT_EQ(w->canvas()->overlays().guideCross, std::optional<QPoint>(at(120, 120)));
    release(*w, at(120, 120));
    EXPECT_FALSE(w->canvas()->overlays().guideCross.has_value());
    EXPECT_EQ(p.cell(1, 1), "100"); // picking moves nothing
}

} // namespace
} // namespace tabulo::presentation
