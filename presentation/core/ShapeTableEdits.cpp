/*
 * Creates, deletes, scales, turns and reshapes the shapes held in the shape table. A shape is a
 * head row with its centre in cells 2 and 3, followed directly by vertex rows with offsets from
 * that centre in cells 6 and 7; the shape's number in cell 1 ties them together. Creating and
 * deleting move whole rows and so change row numbers, while the other edits rewrite offsets in
 * place. Because offsets are relative, scaling and turning never touch the centre. A row with an
 * empty cell 1 counts as free.
 */
#include "presentation/core/ShapeTableEdits.h"

#include "shared/core/NumberText.h"
#include "shared/numerics/RoundHalfEven.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace tabulo::presentation {

namespace {

QString numberText(int n) {
    return QString::number(n);
}

// The vertex rows after `head`: rows with its number, up to the first row of
// another number; those with both offsets filled.
std::vector<int> vertexRows(const TextTable& shapes, int head) {
    // Rows with a missing offset are skipped, so entry i need not be row head + 1 + i. Callers
    // have to write back through the returned row numbers.
    std::vector<int> rows;
    const QString n = shapes.cell(1, head);
    for (int r = head + 1; r < shapes.rowCount() && shapes.cell(1, r) == n; ++r)
        if (!shapes.isCellEmpty(6, r) && !shapes.isCellEmpty(7, r)) rows.push_back(r);
    return rows;
}

// Copies from the bottom up, since going down would overwrite rows not yet moved. With 7 rows,
// from 4 and by 2, row 6 goes to 8, 5 to 7 and 4 to 6, and rows 4 and 5 are emptied.
void moveRowsDown(TextTable& shapes, int from, int by) {
    const int old = shapes.rowCount();
    shapes.setRowCount(old + by);
    for (int r = old - 1; r >= from; --r)
        shapes.copyRow(r, r + by);
    shapes.clearRows(from, from + by - 1);
}

} // namespace

// Compares text, not values: a cell with "2.0" does not belong to shape 2.
bool isShapeRow(const TextTable& shapes, int row, int n) {
    return shapes.cell(1, row) == numberText(n);
}

// The shape's own first row wins even when a free row lies above it. Unset means the shape is not
// in the table and no row is free.
std::optional<int> shapeHeadOrFreeRow(const TextTable& shapes, int n) {
    std::optional<int> free;
    for (int r = 1; r < shapes.rowCount(); ++r) {
        if (isShapeRow(shapes, r, n)) return r;
        if (!free && shapes.isCellEmpty(1, r)) free = r;
    }
    return free;
}

// Cells that hold no number are ignored, and a table without shapes gives 0.
int largestShapeNumber(const TextTable& shapes) {
    int largest = 0;
    for (int r = 1; r < shapes.rowCount(); ++r)
        if (const auto n = shapes.number(1, r)) largest = std::max(largest, roundHalfEven(*n));
    return largest;
}

void nameShapeRows(TextTable& shapes) {
    for (int r = 1; r < shapes.rowCount(); ++r)
        if (shapes.isCellEmpty(0, r)) shapes.setCell(0, r, numberText(r));
}

// Writes the shape at row, either as a new one or over its former rows. Offsets are laid out in
// pixels first, so the shape looks evenly sized on screen whatever the axis scales are, and
// converted to axis units when stored.
void createShape(TextTable& shapes, int row, const NewShape& s, const WindowMapping& m) {
    // The vertices in pixels from the centre (y downwards on the picture).
    std::vector<QPointF> pixels;
    const double k = s.size / 5;
    if (s.kind <= 2) {
        // The two box corners; a pie (1) or an arc (2) adds its start and end.
        if (s.kind == 1)
            pixels = {{-k, k}, {k, -k}, {0, k}, {k, k}};
        else if (s.kind == 2)
            pixels = {{-k, k}, {k, -k}, {-k, k}, {k, -k}};
        else
            pixels = {{-k, k}, {k, -k}};
    } else {
        // The corners lie at equal angles on a circle of radius k. Kind 4 with size 50 and angle
        // 45 gives k = 10 and corners at 45, 135, 225 and 315 degrees, the first at about (7.07,
        // 7.07).
        const double a0 = s.angle * std::numbers::pi / 180;
        for (int i = 0; i < s.kind; ++i) {
            const double a = a0 + i * 2 * std::numbers::pi / s.kind;
            pixels.emplace_back(k * std::cos(a), k * std::sin(a));
        }
    }
    const int needed = 1 + int(pixels.size());
    const QString number = numberText(s.number);

    shapes.setRowCount(std::max(shapes.rowCount(), row) + 1);
    // Room after the head: free rows and this shape's own rows are taken,
    // another shape's rows move down.
    int available = 0;
    // With 5 rows needed from row 3, rows 3 and 4 free and row 5 owned by another shape, available
    // ends at 2 and the rows from 5 on move down by 3, to start at row 8.
    while (available < needed && row + available < shapes.rowCount() &&
           (shapes.isCellEmpty(1, row + available) || shapes.cell(1, row + available) == number))
        ++available;
    if (available < needed && row + available < shapes.rowCount())
        moveRowsDown(shapes, row + available, needed - available);

    shapes.setCell(0, row, numberText(row));
    shapes.setCell(1, row, number);
    shapes.setCell(2, row, coordinateText(s.centre.x()));
    shapes.setCell(3, row, coordinateText(s.centre.y()));
    // A code of 0 or less leaves the cell alone, so a shape rewritten in its own rows keeps its
    // colour or fill.
    if (s.colourCode > 0) shapes.setCell(4, row, numberText(s.colourCode));
    if (s.fillCode > 0) shapes.setCell(5, row, numberText(s.fillCode));
    shapes.setCell(9, row, s.border ? QStringLiteral("2") : QStringLiteral("1"));
    shapes.setCell(10, row, numberText(s.borderPen));
    shapes.setCell(8, row, numberText(s.kind));
    for (int i = 0; i < int(pixels.size()); ++i) {
        const int r = row + 1 + i;
        shapes.setCell(0, r, numberText(r));
        shapes.setCell(1, r, number);
        shapes.setCell(6, r, coordinateText(m.xUnits(pixels[std::size_t(i)].x())));
        shapes.setCell(7, r, coordinateText(m.yUnits(pixels[std::size_t(i)].y())));
        shapes.setCell(8, r, numberText(s.kind));
    }
    // Vertex rows of the shape's former form are not part of the new one.
    for (int r = row + needed; r < shapes.rowCount() && shapes.cell(1, r) == number; ++r)
        shapes.clearRows(r, r);
    if (shapes.rowCount() < 10) shapes.setRowCount(kShapeTableMinRows);
}

// Removes the shape and closes the gap in the numbering: after deleting 2 from 1, 2 and 3, the
// former 3 is 2. Rows without a number go as well, so the kept rows end up without holes. Returns
// the first free row.
int deleteShape(TextTable& shapes, int n) {
    const QString number = numberText(n);
    std::vector<QStringList> kept;
    for (int r = 1; r < shapes.rowCount(); ++r) {
        const QString id = shapes.cell(1, r);
        if (id.isEmpty() || id == number) continue;
        QStringList cells;
        for (int c = 0; c < shapes.colCount(); ++c)
            cells << shapes.cell(c, r);
        if (const auto v = shapes.number(1, r); v && *v > n) cells[1] = FloatToStr(*v - 1);
        kept.push_back(cells);
    }
    // Rows are written back from the collected copies, and those behind the last kept one are
    // blanked so no old cells remain.
    for (int r = 1; r < shapes.rowCount(); ++r)
        for (int c = 0; c < shapes.colCount(); ++c)
            shapes.setCell(c, r, r <= int(kept.size()) ? kept[std::size_t(r - 1)][c] : QString());
    nameShapeRows(shapes);
    int free = int(kept.size()) + 1;
    for (int r = 1; r < shapes.rowCount(); ++r)
        if (shapes.isCellEmpty(1, r)) {
            free = r;
            break;
        }
    shapes.setRowCount(std::max(free + 1, kShapeTableMinRows));
    shapes.setCell(8, free, QStringLiteral("0"));
    return free;
}

// Reads all offsets before writing, so a cell that is no number is returned as text with the table
// unchanged. At 150 percent an offset of 4 becomes 6.
std::optional<QString> zoomShape(TextTable& shapes, int n, double percent) {
    std::vector<std::pair<int, QPointF>> vertices;
    for (int r = 1; r < shapes.rowCount(); ++r) {
        if (!isShapeRow(shapes, r, n) || shapes.isCellEmpty(6, r) || shapes.isCellEmpty(7, r)) continue;
        for (int c : {6, 7})
            if (!shapes.number(c, r)) return shapes.cell(c, r);
        vertices.emplace_back(r, QPointF(*shapes.number(6, r), *shapes.number(7, r)));
    }
    for (const auto& [r, v] : vertices) {
        shapes.setCell(6, r, FloatToStr(v.x() * percent / 100));
        shapes.setCell(7, r, FloatToStr(v.y() * percent / 100));
    }
    return std::nullopt;
}

// Turns by step radians. Positions are read completely before the first write, so a false result
// means nothing was changed.
bool rotateShape(TextTable& shapes, int head, int kind, double step) {
    const std::vector<int> rows = vertexRows(shapes, head);
    std::vector<QPointF> v;
    for (int r : rows) {
        const auto at = cellPosition(shapes, 6, 7, r);
        if (!at) return false;
        v.push_back(*at);
    }
    const auto turned = [step](QPointF p, double radius) {
        const double a = std::atan2(p.y(), p.x());
        return QPointF(radius * std::cos(a + step), radius * std::sin(a + step));
    };
    const auto radius = [](QPointF p) { return std::hypot(p.x(), p.y()); };
    std::vector<std::size_t> turn;
    double fixedRadius = -1;
    // For a pie or an arc the box corners (0 and 1) stay and just the start and end points turn.
    // They are put on the circle through the first corner: with corner (-3, 4) the radius is 5,
    // and a start at (0, 2) turned by a quarter lands on (-5, 0).
    if (kind == 1 || kind == 2) {
        if (v.size() < 4) return false;
        turn = {2, 3};
        fixedRadius = radius(v[0]);
    } else {
        for (std::size_t i = 0; i < v.size(); ++i)
            turn.push_back(i);
    }
    for (std::size_t i : turn) {
        // A negative fixedRadius means that the vertex keeps its own distance from the centre.
        const QPointF p = turned(v[i], fixedRadius >= 0 ? fixedRadius : radius(v[i]));
        shapes.setCell(6, rows[i], coordinateText(p.x()));
        shapes.setCell(7, rows[i], coordinateText(p.y()));
    }
    return true;
}

// Moves one vertex to the position at, given in axis values. A box moves its first corner, a pie
// or arc its start point, and a polygon the vertex in nearestRow, provided that row belongs to
// this shape.
bool reshapeShape(TextTable& shapes, int head, int kind, int nearestRow, QPointF at) {
    const auto centre = cellPosition(shapes, 2, 3, head);
    if (!centre) return false;
    const std::vector<int> rows = vertexRows(shapes, head);
    int row = -1;
    if (kind == 0 && !rows.empty()) row = rows[0];
    if ((kind == 1 || kind == 2) && rows.size() >= 3) row = rows[2];
    if (kind >= 3 && std::find(rows.begin(), rows.end(), nearestRow) != rows.end()) row = nearestRow;
    if (row < 0) return false;
    shapes.setCell(6, row, coordinateText(at.x() - centre->x()));
    // Vertical offsets count downwards, opposite to the axis: with the centre at y = 10 and the
    // pointer at y = 7, the stored offset is 3.
    shapes.setCell(7, row, coordinateText(centre->y() - at.y()));
    return true;
}

// Offers the window positions of the vertices to the search under their row numbers, the form
// reshapeShape takes as nearestRow. If the centre is unreadable or has no window position, the
// search comes back without candidates; an unreadable offset skips just that vertex.
NearestSearch nearestShapeVertex(const TextTable& shapes, int head, const WindowMapping& m, QPoint pointer) {
    NearestSearch search(pointer);
    const auto centre = cellPosition(shapes, 2, 3, head);
    if (!centre) return search;
    const auto c = m.toWindow(centre->x(), centre->y());
    if (!c) return search;
    for (int r : vertexRows(shapes, head)) {
        const auto offset = cellPosition(shapes, 6, 7, r);
        if (!offset) continue;
        search.offer(
            r, *c + QPoint(roundHalfEven(m.xPixels(offset->x())), roundHalfEven(m.yPixels(offset->y()))));
    }
    return search;
}

} // namespace tabulo::presentation
