// Mouse editing in the picture editor at the editor side of a 1080-pixel
// screen (777 pixels, the picture at window row 28): the mapping between
// window pixels and axis units, the nearest-object rule, the drag that ends
// when the pointer leaves the picture, the overlays, and the texts panel's
// part (placing a text, picking and dragging it, the position read-out).
//
// Expected pixels are worked out by hand from the frame at 12 % and 88 % of
// 777 pixels: left and top Round(93.24) = 93, right and bottom 684, so the
// frame is 591 pixels wide and high and starts at window (93, 28 + 93).
#include "presentation/ui/MouseEditing.h"
#include "presentation/core/MouseMapping.h"
#include "presentation/tests/EditorFixture.h"
#include "presentation/tests/MouseEvents.h"
#include "presentation/ui/PictureCanvas.h"
#include "presentation/ui/TNPres.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"

#include <QRadioButton>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace tabulo::presentation {
namespace {

using namespace presentation::testing;
using tabulo::testing::ScriptedUiServices;
using tabulo::testing::TempRoot;

constexpr int kFrameLeft = 93;     // window x of the frame's left edge
constexpr int kFrameTop = 28 + 93; // window y of its top edge
constexpr int kFrameSide = 591;

struct MouseEditingFixture : ::testing::Test {
    TempRoot root;
    ScriptedUiServices ui;
    std::unique_ptr<TNPres> w;

    MouseEditingFixture() : w(newPictureEditor(root)) {}

    // Axis limits (redrawn, so that the mapping is theirs).
    void setAxes(double xMin, double xMax, double yMin, double yMax) {
        PictureHeader& h = w->document().header;
        h.xMin = xMin, h.xMax = xMax, h.yMin = yMin, h.yMax = yMax;
        w->redrawPicture();
    }

    void setTexts(const std::vector<std::array<const char*, 3>>& texts) { testing::setTexts(*w, texts); }
    QString text(int col, int row) const { return w->document().table(PictureTable::Texts).cell(col, row); }
    QSpinBox* textNumber() const { return w->findChild<QSpinBox*>(QStringLiteral("SpinEdit16")); }
    const CanvasOverlays& overlays() const { return w->canvas()->overlays(); }
};

TEST_F(MouseEditingFixture, WindowPixelsAndAxisUnits) {
    // One axis unit per pixel: the halves of the table fall on pixel edges
    // and go to the even neighbour.
    setAxes(0, kFrameSide, 0, kFrameSide);
    const WindowMapping m = w->mouse().mapping();
    struct Case {
        double x, y;
        QPoint pixel;
    };
    for (const Case& c : {Case{0.5, 590.5, {94, 122}}, Case{1.5, 589.5, {94, 122}}, Case{2.5, 0.5, {96, 712}},
                          Case{0, 0, {kFrameLeft, kFrameTop + 591}}}) {
        EXPECT_EQ(m.toWindow(c.x, c.y), c.pixel) << c.x << " " << c.y;
    }
    EXPECT_EQ(m.toAxis({kFrameLeft + 10, kFrameTop + 20}), QPointF(10, 571));
    EXPECT_EQ(m.toWindow(std::nan(""), 1), std::nullopt);

    // The default axes 0 to 10: the centre (5, 5) lies at (388.5, 416.5).
    setAxes(0, 10, 0, 10);
    EXPECT_EQ(w->mouse().mapping().toWindow(5, 5), QPoint(388, 416));

    // Coordinates written into the tables: 8 significant digits.
    EXPECT_EQ(coordinateText(1.0 / 3), QStringLiteral("0.33333333"));
    EXPECT_EQ(coordinateText(123456789.0), QStringLiteral("1.2345679E8"));
    EXPECT_EQ(coordinateText(-2.5), QStringLiteral("-2.5"));
}

TEST(NearestSearchRule, EqualDistancesChooseTheEarlierRow) {
    // Pointer at (10, 10): rows 2 and 3 both lie 5 pixels away, row 1 farther.
    NearestSearch s({10, 10});
    EXPECT_EQ(s.row(), 1);
    EXPECT_FALSE(s.found());
    s.offer(1, {30, 30});
    s.offer(2, {13, 14});
    s.offer(3, {15, 10});
    s.offer(4, {50, 50});
    EXPECT_EQ(s.row(), 2);
    EXPECT_TRUE(s.found());
}

TEST_F(MouseEditingFixture, PlacingATextThenPickingIt) {
    setTexts({{"", "", "title"}});
    w->showTextPanel();
    // Text 1 has no position: the press places it where it is.
    press(*w, {kFrameLeft + 10, kFrameTop + 20});
    release(*w, {kFrameLeft + 10, kFrameTop + 20});
    EXPECT_EQ(text(0, 1), QStringLiteral("1"));
    EXPECT_EQ(text(2, 1), coordinateText(10.0 / kFrameSide * 10));
    EXPECT_EQ(text(3, 1), coordinateText(10 - 20.0 / kFrameSide * 10));
    EXPECT_EQ(w->document().header.textCount, 1);
    EXPECT_EQ(textNumber()->maximum(), 2);
    EXPECT_FALSE(w->mouse().state().textGrabbed);

    // Now it has one: a press picks the nearest placed text and a drag moves it.
    press(*w, {kFrameLeft + 200, kFrameTop + 300});
    EXPECT_TRUE(w->mouse().state().textGrabbed);
    moveTo(*w, {kFrameLeft + 100, kFrameTop + 200});
    EXPECT_EQ(text(2, 1), coordinateText(100.0 / kFrameSide * 10));
    EXPECT_EQ(text(3, 1), coordinateText(10 - 200.0 / kFrameSide * 10));
    EXPECT_EQ(overlays().guideCross, QPoint(kFrameLeft + 100, kFrameTop + 200));
    release(*w, {kFrameLeft + 100, kFrameTop + 200});
    EXPECT_FALSE(w->mouse().state().guideCross);
    EXPECT_EQ(overlays().guideCross, std::nullopt);
    EXPECT_EQ(ui.messageTexts(), QStringList());
}

TEST_F(MouseEditingFixture, PickingChoosesTheNearestTextAndTheEarlierOfEqualOnes) {
    // Texts 1 and 2 lie the same distance left and right of the press, text 3
    // farther; the current text (3) has a position, so the press picks.
    setTexts({{"4", "5", "one"}, {"6", "5", "two"}, {"9", "9", "three"}});
    w->showTextPanel();
    w->chooseText(3);
    const QPoint between = *w->mouse().mapping().toWindow(5, 5);
    press(*w, between);
    EXPECT_EQ(w->mouse().state().nearestRow, 1);
    EXPECT_EQ(w->currentText(), 1);
    release(*w, between);

    press(*w, *w->mouse().mapping().toWindow(8.5, 8.5));
    EXPECT_EQ(w->currentText(), 3);
    release(*w, *w->mouse().mapping().toWindow(8.5, 8.5));
}

TEST_F(MouseEditingFixture, LeavingThePictureEndsTheDrag) {
    setTexts({{"5", "5", "one"}});
    w->showTextPanel();
    const QPoint at = *w->mouse().mapping().toWindow(5, 5);
    press(*w, at);
    ASSERT_TRUE(w->mouse().state().textGrabbed);
    // Onto the picture's edge is outside it: the drag is over.
    moveTo(*w, {0, at.y()});
    EXPECT_FALSE(w->mouse().state().leftDown);
    moveTo(*w, at + QPoint(50, 50));
    release(*w, at + QPoint(50, 50));
    EXPECT_EQ(text(2, 1), QStringLiteral("5"));
    EXPECT_EQ(text(3, 1), QStringLiteral("5"));
}

TEST_F(MouseEditingFixture, PositionReadOutInTheTextsPanel) {
    w->showTextPanel();
    moveTo(*w, {200, 300}, Qt::NoButton);
    // x = (200 - 93) / 591 * 10 = 1.81049..., y = 10 - (300 - 121) / 591 * 10 = 6.97123...
    EXPECT_EQ(overlays().positionX, QStringLiteral("Position X = 1.81         "));
    EXPECT_EQ(overlays().positionY, QStringLiteral("Position Y = 6.97         "));
    // Below the picture: 28 + Round(777 * 1.049) and 28 + Round(777 * 1.113).
    EXPECT_EQ(overlays().positionXAt, QPoint(0, 28 + 815));
    EXPECT_EQ(overlays().positionYAt, QPoint(0, 28 + 865));
}

TEST_F(MouseEditingFixture, ThePanelsWithoutAPartIgnoreTheMouse) {
    // The axis panel: a press, drag and release place no text.
    drag(*w, {300, 300}, {{310, 310}});
    EXPECT_EQ(text(2, 1), QString());
    EXPECT_FALSE(w->mouse().state().leftDown);
}

} // namespace
} // namespace tabulo::presentation
