/*
 * Translates mouse events into edits of the lines table, with the panel's controls supplying line
 * number, pen and kind. State passes from event to event in MouseState: a left press sets the
 * anchor, a move draws the band from it and marks it drawn, and the release adds a point only
 * after that mark. For the right button, the press stores the row and column it hit and the move
 * writes the coordinates there. Edits that may change the number of lines end in tableChanged.
 */
#include "presentation/ui/LinesMouseBranch.h"

#include "presentation/core/LineTableEdits.h"
#include "presentation/ui/CodeButtons.h"
#include "presentation/ui/LinesPanel.h"
#include "presentation/ui/PictureGrid.h"
#include "presentation/ui/TNPres.h"

#include <QRadioButton>
#include <QSpinBox>

namespace tabulo::presentation {

namespace {

// Code 0, no button pressed, becomes an empty cell instead of "0".
QString codeText(int code) {
    return code > 0 ? QString::number(code) : QString();
}

} // namespace

QPointF LinesMouseBranch::linePoint(MouseEditing& m, const MousePoint& at) const {
    if (!m_panel.pictPointsMode()->isChecked()) return at.axis;
    const TextTable& points = m.editor().document().table(PictureTable::Points);
    const NearestSearch nearest = nearestTableRow(points, 1, 2, m.mapping(), at.window);
    // When no row yields a position, the press itself is used.
    if (const auto p = cellPosition(points, 1, 2, nearest.row())) return *p;
    return at.axis;
}

LinePen LinesMouseBranch::pen() const {
    return {codeText(m_panel.styles()->pressedCode()), codeText(m_panel.colours()->pressedCode()),
            QString::number(m_panel.penSpin()->value())};
}

// Recounts the lines after a point was added. The selector's limit stays one above the count so
// that a new line can be begun: 3 lines allow numbers up to 4, and 200 is the ceiling.
void LinesMouseBranch::tableChanged(MouseEditing& m) {
    PictureDocument& doc = m.editor().document();
    const LineRecount c = recountLines(doc.edit(PictureTable::Lines));
    doc.header.lineCount = c.lineCount;
    {
        QSpinBox* spin = m_panel.lineSpin();
        const QSignalBlocker block(spin);
        spin->setMaximum(std::min(200, c.lineCount + 1));
    }
    m_panel.lineTableChanged();
}

void LinesMouseBranch::leftPress(MouseEditing& m, const MousePoint& at) {
    if (m_panel.inFunctionMode()) return;
    MouseState& s = m.state();
    if (m_panel.pictPointsMode()->isChecked() || m_panel.hidePointsMode()->isChecked()) s.lineSelect = false;
    TextTable& lines = m.editor().document().edit(PictureTable::Lines);
    if (s.lineSelect) {
        // In a table without points, or on a line number that is no number,
        // the press selects nothing.
        const NearestSearch nearest = nearestTableRow(lines, 2, 3, m.mapping(), at.window);
        s.nearestRow = nearest.row();
        const auto n = lines.number(1, nearest.row());
        // The spin box would clamp a number outside its range and so select a different line; such
        // a number is dropped first. Setting a valid one lets the panel move to that line's row.
        if (!nearest.found() || !n || *n < 1 || *n > m_panel.lineSpin()->maximum()) return;
        m_panel.lineSpin()->setValue(static_cast<int>(*n));
        return;
    }
    // This moves only the button: setPressed emits nothing, so the panel's kindChosen does not
    // run.
    m_panel.kinds()->setPressed(1);
    const int line = m_panel.lineSpin()->value();
    const int selected = std::max(1, m_panel.grid()->currentTableRow());
    if (!cellPosition(lines, 2, 3, selected)) {
        const QPointF p = linePoint(m, at);
        startLine(lines, selected, line, p.x(), p.y(), pen());
        s.lastLinePoint = p;
        tableChanged(m);
    }
    const std::vector<int> rows = rowsOfLine(lines, line);
    // The band starts at the line's last point. If that has no position or cannot be mapped to the
    // window, it starts at the press.
    const auto last = cellPosition(lines, 2, 3, rows.empty() ? 1 : rows.back());
    const auto anchor = last ? m.mapping().toWindow(last->x(), last->y()) : std::nullopt;
    s.anchor = anchor ? *anchor : at.window;
    s.lastPos = s.anchor;
    m.redrawUnlessBusy();
}

void LinesMouseBranch::rightPress(MouseEditing& m, const MousePoint& at) {
    m_rightTarget = false;
    if (m_panel.inFunctionMode()) return;
    MouseState& s = m.state();
    const TextTable& lines = m.editor().document().table(PictureTable::Lines);
    const QString line = QString::number(m_panel.lineSpin()->value());
    const auto ofLine = [&](int r) { return lines.cell(1, r) == line; };
    const int kind = m_panel.kinds()->pressedCode();
    if (kind == 1 || kind == 3) {
        const NearestSearch nearest = nearestTableRow(lines, 2, 3, m.mapping(), at.window, ofLine);
        s.nearestRow = nearest.row();
        // Column 0 stands for the point itself, which move turns into columns 2 and 3; 4 and 6
        // stand for the control points.
        s.nearestCol = 0;
        if (!nearest.found()) return;
        m_rightTarget = true;
        m_panel.grid()->setCurrentCell(2, nearest.row());
    } else if (kind == 2 || kind == 4) {
        const auto withControls = [&](int r) {
            return ofLine(r) && cellPosition(lines, 4, 5, r) && cellPosition(lines, 6, 7, r);
        };
        // The control points in table order, B1 before B2 of each row; one
        // wins only when strictly nearer than every one before it.
        NearestSearch both(at.window);
        for (int r = 1; r < lines.rowCount(); ++r) {
            if (!withControls(r)) continue;
            for (int col : {4, 6}) {
                const QPointF p = *cellPosition(lines, col, col + 1, r);
                // Row and column share one number, which works because the column stays below 8:
                // row 5, column 6 is offered as 46, and 46 / 8 gives 5, 46 % 8 gives 6.
                if (const auto pixel = m.mapping().toWindow(p.x(), p.y())) both.offer(r * 8 + col, *pixel);
            }
        }
        s.nearestCol = both.found() ? both.row() % 8 : 0;
        s.nearestRow = both.found() ? both.row() / 8 : 1;
        if (!both.found()) return;
        m_rightTarget = true;
        m_panel.grid()->setCurrentCell(s.nearestCol, s.nearestRow);
    }
    m_panel.grid()->setFocus();
}

void LinesMouseBranch::move(MouseEditing& m, const MousePoint& at) {
    if (m_panel.inFunctionMode()) return;
    MouseState& s = m.state();
    if (s.leftDown && !s.lineSelect) {
        m.showRubberBand(s.anchor, at.window);
        s.lastPos = at.window;
        s.bandDrawn = true;
    } else if (s.rightDown && m_rightTarget) {
        // Each move writes the new coordinates straight into the table, so the release of the
        // right button has nothing left to store.
        TextTable& lines = m.editor().document().edit(PictureTable::Lines);
        const int col = s.nearestCol == 0 ? 2 : s.nearestCol;
        m.setCursor(s.nearestCol == 0 ? Qt::ArrowCursor : Qt::PointingHandCursor);
        lines.setCell(col, s.nearestRow, coordinateText(at.axis.x()));
        lines.setCell(col + 1, s.nearestRow, coordinateText(at.axis.y()));
        m_panel.lineTableChanged();
        m.redrawUnlessBusy();
    }
}

void LinesMouseBranch::leftRelease(MouseEditing& m, const MousePoint& at) {
    MouseState& s = m.state();
    if (!s.bandDrawn || m_panel.inFunctionMode()) return;
    const QPointF q = linePoint(m, at);
    TextTable& lines = m.editor().document().edit(PictureTable::Lines);
    // A result of 0 ends the release before the last point, the anchor and the line count are
    // touched.
    if (addLinePoint(lines, m_panel.lineSpin()->value(), q.x(), q.y(), pen()) == 0) return;
    s.lastLinePoint = q;
    s.anchor = at.window;
    tableChanged(m);
    m.redrawUnlessBusy();
}

} // namespace tabulo::presentation
