// The shapes panel and its part of mouse editing, at the editor side of a
// 1080-pixel screen (777 pixels; the frame 591 pixels square for the axes 0
// to 10, so one axis unit is 59.1 pixels on both axes): new shapes dropped
// by a press, turning, moving and reshaping by a drag, the selector, "Del",
// "Zoom" and the colour dialog.
#include "presentation/ui/ShapesPanel.h"
#include "presentation/core/ShapeTableEdits.h"
#include "presentation/tests/EditorFixture.h"
#include "presentation/tests/MouseEvents.h"
#include "presentation/ui/CodeButtons.h"
#include "presentation/ui/MouseEditing.h"
#include "presentation/ui/PictureGrid.h"
#include "presentation/ui/TNPres.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace tabulo::presentation {
namespace {

using namespace presentation::testing;
using tabulo::testing::ScriptedUiServices;
using tabulo::testing::TempRoot;

struct ShapesFixture : ::testing::Test {
    TempRoot root;
    ScriptedUiServices ui;
    std::unique_ptr<TNPres> w;

    ShapesFixture() : w(newPictureEditor(root)) { w->redrawPicture(); }

    template <typename T> T* child(const char* name) const {
        T* c = w->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    ShapesPanel& panel() const { return *w->shapesPanel(); }
    const TextTable& shapes() const { return w->document().table(PictureTable::Shapes); }
    QString cell(int col, int row) const { return shapes().cell(col, row); }
    QPoint pixel(double x, double y) const { return *w->mouse().mapping().toWindow(x, y); }

    // The Shapes switch with the next shape's kind, angle and size.
    void shapesSwitch(int kind = 0, int angle = 0, int size = 100) {
        w->showShapesPanel();
        child<QSpinBox>("SpinEdit13")->setValue(kind);
        child<QSpinBox>("SpinEdit14")->setValue(angle);
        child<QSpinBox>("SpinEdit15")->setValue(size);
    }
    // A vertex row's offsets in pixels.
    QPointF vertexPixels(int row) const {
        const WindowMapping m = w->mouse().mapping();
        return {m.xPixels(shapes().number(6, row).value()), m.yPixels(shapes().number(7, row).value())};
    }
    double vertexDegrees(int row) const {
        const QPointF v = vertexPixels(row);
        return std::atan2(v.y(), v.x()) * 180 / std::numbers::pi;
    }
    // Table rows as cells 0 to 10 from row 1 on, then the panel shows them.
    void setShapes(const std::vector<QStringList>& rows) {
        TextTable& t = w->document().edit(PictureTable::Shapes);
        t.resize(11, std::max(11, int(rows.size()) + 2));
        for (int r = 1; r <= int(rows.size()); ++r)
            for (int c = 0; c < rows[std::size_t(r - 1)].size(); ++c)
                t.setCell(c, r, rows[std::size_t(r - 1)][c]);
        w->document().header.shapeCount = largestShapeNumber(t);
        panel().pictureReplaced();
    }
};

TEST_F(ShapesFixture, AHexagonDroppedByAPress) {
    shapesSwitch(6, 0, 100);
    const QPoint centre = pixel(5, 5);
    drag(*w, centre, {});
    // Head row: number 1, the press's position, red and solid by default.
    EXPECT_EQ(cell(1, 1), "1");
    EXPECT_EQ(cell(2, 1), coordinateText(w->mouse().mapping().toAxis(centre).x()));
    EXPECT_EQ(cell(3, 1), coordinateText(w->mouse().mapping().toAxis(centre).y()));
    EXPECT_EQ((QStringList{cell(4, 1), cell(5, 1), cell(8, 1), cell(9, 1), cell(10, 1)}),
              (QStringList{"3", "1", "6", "1", "1"}));
    // Six vertices 20 pixels from the centre, the first to the right, then
    // clockwise on the picture in steps of 60 degrees: 20 (cos, sin) of 0,
    // 60, ..., 300 degrees with y downwards (closed form).
    const double h = 20 * std::sqrt(3.0) / 2;
    const QPointF expected[] = {{20, 0}, {10, h}, {-10, h}, {-20, 0}, {-10, -h}, {10, -h}};
    for (int i = 0; i < 6; ++i) {
        const int row = 2 + i;
        EXPECT_EQ(cell(1, row), "1") << row;
        EXPECT_EQ(cell(8, row), "6") << row;
        EXPECT_NEAR(vertexPixels(row).x(), expected[i].x(), 1e-5) << row;
        EXPECT_NEAR(vertexPixels(row).y(), expected[i].y(), 1e-5) << row;
    }
    EXPECT_TRUE(shapes().isCellEmpty(1, 8));
    EXPECT_EQ(w->document().header.shapeCount, 1);
    EXPECT_EQ(child<QSpinBox>("SpinEdit12")->maximum(), 2);
    EXPECT_FALSE(child<QSpinBox>("SpinEdit13")->isEnabled());
    EXPECT_EQ(panel().selectedRow(), 1);
}

// A shape shows only on the object layer: a press so far beside it that
// no part of the new shape reaches it (just below the picture, in the
// margin under the frame) makes none, and leaves no drag running; a press
// whose shape reaches into the layer makes it.
TEST_F(ShapesFixture, APressWhoseShapeWouldNotShowMakesNone) {
    shapesSwitch(6, 0, 100); // 20 pixels from the centre to each corner
    const QRect layer = w->mouse().layerRect();
    const int x = pixel(5, 5).x();
    const QPoint belowPicture(x, w->pictRect().top() + w->editorSide() + 8);
    const int middle = layer.center().y();
    for (const QPoint at :
         {belowPicture, QPoint(x, layer.bottom() + 21), QPoint(layer.left() - 21, middle)}) {
        SCOPED_TRACE(::testing::Message() << at.x() << "," << at.y());
        drag(*w, at, {});
        EXPECT_TRUE(cell(1, 1).isEmpty());
        EXPECT_EQ(w->document().header.shapeCount, 0);
        EXPECT_FALSE(w->mouse().state().leftDown);
    }
    // Its first corner, 20 pixels to the right, lies on the layer's edge.
    drag(*w, QPoint(layer.left() - 20, middle), {});
    EXPECT_EQ(cell(1, 1), "1");
    EXPECT_EQ(w->document().header.shapeCount, 1);
}

TEST_F(ShapesFixture, AnEllipseAPieAndAnArc) {
    // Size 50: k = 10 pixels. Pie and arc add the two points of their angles.
    struct Case {
        int kind;
        std::vector<QPointF> vertices;
    };
    for (const Case& c : {Case{0, {{-10, 10}, {10, -10}}}, Case{1, {{-10, 10}, {10, -10}, {0, 10}, {10, 10}}},
                          Case{2, {{-10, 10}, {10, -10}, {-10, 10}, {10, -10}}}}) {
        child<QPushButton>("BitBtn8")->click(); // a new picture
        shapesSwitch(c.kind, 0, 50);
        drag(*w, pixel(3, 3), {});
        for (int i = 0; i < int(c.vertices.size()); ++i) {
            EXPECT_NEAR(vertexPixels(2 + i).x(), c.vertices[std::size_t(i)].x(), 1e-5) << c.kind << " " << i;
            EXPECT_NEAR(vertexPixels(2 + i).y(), c.vertices[std::size_t(i)].y(), 1e-5) << c.kind << " " << i;
        }
        EXPECT_TRUE(shapes().isCellEmpty(1, 2 + int(c.vertices.size())));
    }
}

TEST_F(ShapesFixture, RotationTurnsByTwoDegreesPerMove) {
    shapesSwitch(6, 0, 100);
    const QPoint centre = pixel(5, 5);
    drag(*w, centre, {});
    child<QRadioButton>("RadioButton39")->click();
    const QPoint start = centre + QPoint(100, 0);
    press(*w, start);
    EXPECT_EQ(w->mouse().state().rotationCentre, centre);
    // Clockwise on the screen, far or near: +2 degrees each; back: -2.
    const struct {
        QPoint to;
        double degrees;
    } moves[] = {{centre + QPoint(100, 40), 2},
                 {centre + QPoint(100, 41), 4},
                 {centre + QPoint(0, 100), 6},
                 {centre + QPoint(100, 0), 4}};
    for (const auto& m : moves) {
        moveTo(*w, m.to);
        EXPECT_NEAR(vertexDegrees(2), m.degrees, 1e-5);
        EXPECT_NEAR(vertexDegrees(3), 60 + m.degrees, 1e-5);
        EXPECT_NEAR(std::hypot(vertexPixels(2).x(), vertexPixels(2).y()), 20, 1e-5);
    }
    release(*w, centre + QPoint(100, 0));
    EXPECT_EQ(cell(2, 1), coordinateText(w->mouse().mapping().toAxis(centre).x()));
}

TEST_F(ShapesFixture, TranslationFollowsThePreviousPointer) {
    shapesSwitch(0);
    drag(*w, pixel(5, 5), {});
    // The centre takes the axis position of the previous pointer position.
    const auto axis = [&](QPoint p) { return w->mouse().mapping().toAxis(p); };
    press(*w, pixel(5, 5));
    moveTo(*w, pixel(6, 5));
    EXPECT_EQ(cell(2, 1), coordinateText(axis(pixel(5, 5)).x()));
    moveTo(*w, pixel(7, 4));
    EXPECT_EQ(cell(2, 1), coordinateText(axis(pixel(6, 5)).x()));
    EXPECT_EQ(cell(3, 1), coordinateText(axis(pixel(6, 5)).y()));
    release(*w, pixel(7, 4));
    EXPECT_EQ(cell(6, 2), coordinateText(-20 / 59.1)); // the vertices stay
}

TEST_F(ShapesFixture, ModifMovesOneVertex) {
    // Ellipse: the first box corner; polygon: the vertex nearest the press.
    shapesSwitch(0);
    drag(*w, pixel(5, 5), {});
    child<QRadioButton>("RadioButton9")->click();
    press(*w, pixel(5, 5));
    // The offset (x - cx, cy - y), to within the half pixel of the pointer.
    constexpr double kHalfPixel = 0.5 / 59.1;
    moveTo(*w, pixel(7, 2));
    EXPECT_NEAR(shapes().number(6, 2).value(), 2, 2 * kHalfPixel);
    EXPECT_NEAR(shapes().number(7, 2).value(), 3, 2 * kHalfPixel);
    release(*w, pixel(7, 2));

    child<QSpinBox>("SpinEdit12")->setValue(2);
    child<QSpinBox>("SpinEdit13")->setValue(4);
    child<QRadioButton>("RadioButton9")->click();
    drag(*w, pixel(2, 8), {}); // a square, vertices right, below, left, above
    const int head = panel().selectedRow();
    ASSERT_EQ(cell(1, head), "2");
    press(*w, pixel(2, 8) + QPoint(0, 18)); // nearest: the vertex below
    EXPECT_EQ(w->mouse().state().nearestRow, head + 2);
    moveTo(*w, pixel(2, 7));
    EXPECT_NEAR(shapes().number(6, head + 2).value(), 0, 2 * kHalfPixel);
    EXPECT_NEAR(shapes().number(7, head + 2).value(), 1, 2 * kHalfPixel);
    release(*w, pixel(2, 7));
}

TEST_F(ShapesFixture, TurningOrReshapingWithoutACentreIsIgnored) {
    struct Case {
        const char* radio;
        QString centre;
    };
    for (const Case& c : {Case{"RadioButton39", ""}, Case{"RadioButton39", "x"}, Case{"RadioButton9", "x"}}) {
        setShapes({{"1", "1", c.centre, c.centre, "3", "1", "", "", "0", "1", "1"},
                   {"2", "1", "", "", "", "", "-1", "1", "0", "", ""},
                   {"3", "1", "", "", "", "", "1", "-1", "0", "", ""}});
        shapesSwitch(0);
        child<QRadioButton>(c.radio)->click();
        const auto unchangedSince = [&](const TextTable& before) {
            for (int r = 1; r < before.rowCount(); ++r)
                for (int col = 0; col < 11; ++col)
                    EXPECT_EQ(cell(col, r), before.cell(col, r)) << c.radio << " " << r << " " << col;
        };
        // In rotation mode the press is ignored too; a press in "Modif."
        // names the rows as every press does, and the drag changes nothing.
        const TextTable beforePress = shapes();
        press(*w, pixel(5, 5));
        if (QLatin1String(c.radio) == QLatin1String("RadioButton39")) unchangedSince(beforePress);
        const TextTable beforeDrag = shapes();
        moveTo(*w, pixel(6, 6));
        moveTo(*w, pixel(7, 6));
        release(*w, pixel(7, 6));
        unchangedSince(beforeDrag);
        EXPECT_TRUE(ui.messages.empty());
    }
}

TEST_F(ShapesFixture, DeletingShapeTwoOfThree) {
    setShapes({{"a", "1", "1", "1", "3", "1", "", "", "0", "1", "1"},
               {"2", "1", "", "", "", "", "-1", "1", "0"},
               {"3", "1", "", "", "", "", "1", "-1", "0"},
               {"b", "2", "5", "5", "4", "1", "", "", "0", "1", "1"},
               {"5", "2", "", "", "", "", "-1", "1", "0"},
               {"6", "2", "", "", "", "", "1", "-1", "0"},
               {"c", "3", "8", "8", "5", "1", "", "", "0", "1", "1"},
               {"8", "3", "", "", "", "", "-1", "1", "0"},
               {"9", "3", "", "", "", "", "1", "-1", "0"}});
    shapesSwitch();
    child<QSpinBox>("SpinEdit12")->setValue(2);
    child<QPushButton>("Button9")->click();
    EXPECT_EQ(cell(0, 4), "c");
    EXPECT_EQ(cell(1, 4), "2");
    EXPECT_EQ(w->document().header.shapeCount, 2);
    EXPECT_EQ(child<QSpinBox>("SpinEdit12")->maximum(), 3);
    EXPECT_EQ(child<QSpinBox>("SpinEdit12")->value(), 2);
    EXPECT_EQ(panel().selectedRow(), 7);
    EXPECT_EQ(cell(8, 7), "0");
    EXPECT_EQ(shapes().rowCount(), 11);
    EXPECT_TRUE(child<QSpinBox>("SpinEdit13")->isEnabled());
    EXPECT_EQ(child<QGroupBox>("GroupBox17")->title(), " Attributes of shape 2 ");
    EXPECT_TRUE(ui.messages.empty()); // no question
}

TEST_F(ShapesFixture, ZoomAndItsConversionError) {
    setShapes({{"a", "1", "5", "5", "3", "1", "", "", "0", "1", "1"},
               {"2", "1", "", "", "", "", "-1", "2", "0"},
               {"3", "1", "", "", "", "", "1", "-2", "0"}});
    shapesSwitch();
    auto* size = child<QSpinBox>("SpinEdit15");
    for (const auto& [percent, x, y] : {std::tuple{100, "-1", "2"}, {-100, "1", "-2"}, {0, "0", "0"}}) {
        size->setValue(percent);
        child<QPushButton>("Button10")->click();
        EXPECT_EQ(cell(6, 2), x) << percent;
        EXPECT_EQ(cell(7, 2), y) << percent;
        EXPECT_EQ(cell(2, 1), "5");
    }
    w->document().edit(PictureTable::Shapes).setCell(7, 3, "2,5");
    size->setValue(200);
    child<QPushButton>("Button10")->click();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(cell(6, 2), "0");
    EXPECT_EQ(cell(6, 3), "0");
}

TEST_F(ShapesFixture, ColoursOfTheDialog) {
    // Values up to 8 are black and stored as black's code 8; larger values
    // are the colour itself and release the buttons.
    struct Case {
        std::optional<std::uint32_t> chosen;
        QString stored;
        int pressed;
    };
    for (const Case& c : {Case{0, "8", 8}, Case{8, "8", 8}, Case{9, "9", 0}, Case{0x00FF00, "65280", 0},
                          Case{std::nullopt, "4", 4}}) {
        setShapes({{"a", "1", "5", "5", "4", "1", "", "", "0", "1", "1"},
                   {"2", "1", "", "", "4", "1", "-1", "2", "0"},
                   {"3", "1", "", "", "4", "1", "1", "-2", "0"},
                   {"b", "2", "1", "1", "5", "1", "", "", "0", "1", "1"}});
        shapesSwitch();
        ui.colorAnswers.push_back(c.chosen);
        child<QToolButton>("ToolButton60")->click();
        for (int r = 1; r <= 3; ++r)
            EXPECT_EQ(cell(4, r), c.stored) << r;
        EXPECT_EQ(cell(4, 4), "5");
        EXPECT_EQ(child<CodeButtons>("ToolBar7")->pressedCode(), c.pressed);
    }
}

TEST_F(ShapesFixture, ChoosingANumberWithoutAShape) {
    setShapes({{"a", "1", "5", "5", "4", "2", "", "", "0", "2", "3"},
               {"2", "1", "", "", "", "", "-1", "2", "0"},
               {"3", "1", "", "", "", "", "1", "-2", "0"}});
    shapesSwitch();
    // Shape 1 is shown: its name, border, pen, colour and fill; its kind is kept.
    EXPECT_EQ(child<QLineEdit>("Edit15")->text(), "a");
    EXPECT_TRUE(child<QCheckBox>("CheckBox7")->isChecked());
    EXPECT_EQ(child<QSpinBox>("SpinEdit22")->value(), 3);
    EXPECT_EQ(child<CodeButtons>("ToolBar7")->pressedCode(), 4);
    EXPECT_EQ(child<CodeButtons>("ToolBar8")->pressedCode(), 2);
    EXPECT_FALSE(child<QSpinBox>("SpinEdit13")->isEnabled());

    child<QSpinBox>("SpinEdit12")->setValue(2);
    EXPECT_EQ(panel().selectedRow(), 4);
    EXPECT_EQ(cell(4, 4), "3");
    EXPECT_EQ(child<CodeButtons>("ToolBar7")->pressedCode(), 3);
    EXPECT_TRUE(child<QSpinBox>("SpinEdit13")->isEnabled());
    EXPECT_TRUE(child<QRadioButton>("RadioButton56")->isChecked());
}

TEST_F(ShapesFixture, TheNameFieldAndTheGrid) {
    setShapes({{"a", "1", "5", "5", "4", "1", "", "", "0", "1", "1"},
               {"2", "1", "", "", "", "", "-1", "2", "0"},
               {"3", "1", "", "", "", "", "1", "-2", "0"},
               {"b", "2", "1", "1", "5", "1", "", "", "0", "1", "1"},
               {"5", "2", "", "", "", "", "1", "1", "0"},
               {"6", "2", "", "", "", "", "-1", "-1", "0"}});
    shapesSwitch();
    auto* name = child<QLineEdit>("Edit15");
    // Typing renames the current row; a comma stays a comma in a name.
    name->setText("big");
    QKeyEvent comma(QEvent::KeyPress, Qt::Key_Comma, Qt::NoModifier, QStringLiteral(","));
    QCoreApplication::sendEvent(name, &comma);
    name->insert(" red");
    EXPECT_EQ(cell(0, 1), "big, red");
    // A row chosen in the grid shows its name and renames nothing.
    child<PictureGrid>("StringGrid6")->setCurrentCell(3, 4);
    EXPECT_EQ(name->text(), "b");
    EXPECT_EQ(cell(0, 1), "big, red");
    // Enter in the name field selects the next shape.
    child<QSpinBox>("SpinEdit12")->setValue(1);
    emit name->returnPressed();
    EXPECT_EQ(child<QSpinBox>("SpinEdit12")->value(), 2);
    EXPECT_EQ(panel().selectedRow(), 4);
    EXPECT_EQ(name->text(), "b");
    EXPECT_EQ(child<QGroupBox>("GroupBox17")->title(), " Attributes of shape 2 ");
}

TEST_F(ShapesFixture, EnterWalksThroughTheCentreAndTheOffsets) {
    shapesSwitch();
    PictureGrid* grid = child<PictureGrid>("StringGrid6");
    const struct {
        int col, row, nextCol, nextRow;
    } steps[] = {{2, 1, 3, 1}, {3, 1, 6, 2}, {6, 2, 7, 2}, {7, 2, 6, 3}, {9, 3, 9, 3}};
    for (const auto& s : steps) {
        grid->setCurrentCell(s.col, s.row);
        panel().gridKeyUp(Qt::Key_Return);
        EXPECT_EQ(grid->currentTableCol(), s.nextCol) << s.col;
        EXPECT_EQ(grid->currentTableRow(), s.nextRow) << s.col;
    }
}

} // namespace
} // namespace tabulo::presentation
