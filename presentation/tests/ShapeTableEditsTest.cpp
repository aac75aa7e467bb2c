// The shape table's edits: deleting a shape by compaction with the
// renumbering and the 11-row floor, zooming the vertex offsets, and a new
// shape that never overwrites another shape's rows.
#include "presentation/core/ShapeTableEdits.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace tabulo::presentation {
namespace {

// Shapes as rows of cells 0 to 10; "" leaves a cell empty.
TextTable shapeTable(const std::vector<QStringList>& rows, int rowCount) {
    TextTable t;
    t.resize(11, rowCount);
    for (int r = 1; r <= int(rows.size()); ++r)
        for (int c = 0; c < rows[std::size_t(r - 1)].size(); ++c)
            t.setCell(c, r, rows[std::size_t(r - 1)][c]);
    return t;
}

QStringList head(const char* name, int n, const char* kind = "0") {
    return {name, QString::number(n), "5", "5", "3", "1", "", "", kind, "1", "1"};
}
QStringList vertex(int n, const char* dx, const char* dy, const char* kind = "0") {
    return {"v", QString::number(n), "", "", "", "", dx, dy, kind, "", ""};
}

QStringList row(const TextTable& t, int r) {
    QStringList cells;
    for (int c = 0; c < 11; ++c)
        cells << t.cell(c, r);
    return cells;
}

// Three shapes: an ellipse, a triangle and an ellipse, in rows 1 to 9.
TextTable threeShapes(int rowCount) {
    return shapeTable({head("a", 1), vertex(1, "-1", "1"), vertex(1, "1", "-1"), head("b", 2, "3"),
                       vertex(2, "1", "0", "3"), vertex(2, "0", "1", "3"), vertex(2, "-1", "0", "3"),
                       head("c", 3), vertex(3, "-2", "2"), vertex(3, "2", "-2")},
                      rowCount);
}

TEST(ShapeTable, DeletingShapeTwoOfThree) {
    TextTable t = threeShapes(14);
    const TextTable before = t;
    const int free = deleteShape(t, 2);
    // Shape 3's rows move up into rows 4 to 6 and carry number 2.
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(row(t, r), row(before, r)) << r;
    QStringList moved = row(before, 8);
    moved[1] = "2";
    EXPECT_EQ(row(t, 4), moved);
    EXPECT_EQ(t.cell(1, 5), "2");
    EXPECT_EQ(t.cell(6, 6), "2");
    EXPECT_EQ(largestShapeNumber(t), 2);
    // The first free row: named, kind "0", nothing else; the table has 11 rows.
    EXPECT_EQ(free, 7);
    EXPECT_EQ(row(t, 7), (QStringList{"7", "", "", "", "", "", "", "", "0", "", ""}));
    EXPECT_EQ(row(t, 9), (QStringList{"9", "", "", "", "", "", "", "", "", "", ""}));
    EXPECT_EQ(t.rowCount(), 11);
}

// `count` triangles, four rows each, in a table of `rowCount` rows.
TextTable triangles(int count, int rowCount) {
    std::vector<QStringList> rows;
    for (int n = 1; n <= count; ++n)
        rows.insert(rows.end(), {head("t", n, "3"), vertex(n, "1", "0", "3"), vertex(n, "0", "1", "3"),
                                 vertex(n, "-1", "0", "3")});
    return shapeTable(rows, rowCount);
}

TEST(ShapeTable, RowCountAfterADeletion) {
    // f + 1 rows, f the first free row, but never fewer than 11.
    struct Case {
        int triangles, rowCount, deleted;
        int free, rows;
    };
    for (const Case& c :
         {Case{3, 13, 2, 9, 11}, Case{2, 40, 1, 5, 11}, Case{4, 17, 4, 13, 14}, Case{1, 5, 1, 1, 11}}) {
        TextTable t = triangles(c.triangles, c.rowCount);
        EXPECT_EQ(deleteShape(t, c.deleted), c.free) << c.triangles << " " << c.deleted;
        EXPECT_EQ(t.rowCount(), c.rows) << c.triangles << " " << c.deleted;
        EXPECT_EQ(largestShapeNumber(t), c.triangles - 1);
    }
}

TEST(ShapeTable, ZoomMultipliesTheOffsetsOnly) {
    // Offsets (1.5, -2) and (-0.25, 4); the head's centre (5, 5) stays.
    struct Case {
        double percent;
        QStringList first, second;
    };
    for (const Case& c :
         {Case{100, {"1.5", "-2"}, {"-0.25", "4"}}, Case{0, {"0", "0"}, {"0", "0"}},
          Case{-100, {"-1.5", "2"}, {"0.25", "-4"}}, Case{50, {"0.75", "-1"}, {"-0.125", "2"}}}) {
        TextTable t = shapeTable({head("a", 1, "3"), vertex(1, "1.5", "-2.0", "3"),
                                  vertex(1, "-0.25", "4", "3"), head("b", 2), vertex(2, "7", "7")},
                                 11);
        EXPECT_EQ(zoomShape(t, 1, c.percent), std::nullopt);
        EXPECT_EQ((QStringList{t.cell(6, 2), t.cell(7, 2)}), c.first) << c.percent;
        EXPECT_EQ((QStringList{t.cell(6, 3), t.cell(7, 3)}), c.second) << c.percent;
        EXPECT_EQ(t.cell(2, 1), "5");
        EXPECT_EQ(t.cell(6, 5), "7"); // another shape
    }
    // Twice by 50: a quarter.
    TextTable t = shapeTable({head("a", 1), vertex(1, "-4", "8"), vertex(1, "4", "-8")}, 11);
    zoomShape(t, 1, 50);
    zoomShape(t, 1, 50);
    EXPECT_EQ(t.cell(6, 2), "-1");
    EXPECT_EQ(t.cell(7, 2), "2");
}

TEST(ShapeTable, ZoomOfACellThatIsNoNumberChangesNothing) {
    TextTable t = shapeTable({head("a", 1), vertex(1, "1", "1"), vertex(1, "x2", "1")}, 11);
    EXPECT_EQ(zoomShape(t, 1, 200), QString("x2"));
    EXPECT_EQ(t.cell(6, 2), "1");
}

TEST(ShapeTable, ANewShapeMovesAnotherShapesRowsDown) {
    // Row 4 is free between shape 1 and shape 2; an ellipse there needs three rows.
    TextTable t = shapeTable({head("a", 1),
                              vertex(1, "-1", "1"),
                              vertex(1, "1", "-1"),
                              {},
                              head("b", 2),
                              vertex(2, "-2", "2"),
                              vertex(2, "2", "-2")},
                             9);
    const TextTable before = t;
    WindowMapping m;
    m.frame = frameGeometry(777, 12, 88, 12, 88); // 591 pixels for 10 units
    NewShape s;
    s.number = 3;
    s.centre = {2, 3};
    s.colourCode = 4;
    createShape(t, 4, s, m);
    EXPECT_EQ(row(t, 4), (QStringList{"4", "3", "2", "3", "4", "", "", "", "0", "1", "1"}));
    // 20 pixels are 20 / 591 * 10 axis units.
    EXPECT_EQ(t.cell(6, 5), coordinateText(-200.0 / 591));
    EXPECT_EQ(t.cell(7, 5), coordinateText(200.0 / 591));
    EXPECT_EQ(t.cell(6, 6), coordinateText(200.0 / 591));
    for (int r = 5; r <= 7; ++r)
        EXPECT_EQ(row(t, r + 2), row(before, r)) << r;
    // One more row first, two more for the rows moved down.
    EXPECT_EQ(t.rowCount(), 12);
}

} // namespace
} // namespace tabulo::presentation
