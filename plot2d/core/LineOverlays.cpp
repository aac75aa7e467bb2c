/*
 * Turns the LINE table into polylines and labels in three stages. overlayEvents scans neighbouring
 * blocks for pairs that fit the plotted columns, OverlayDrawRule drops repeats and incomplete
 * pairs, and interpretOverlay reads the rows of one pair. The drawing rule carries state from pair
 * to pair, so pairs must reach it in scan order. Rows are bounded by the X block's count, for the
 * Y block too.
 */
#include "plot2d/core/LineOverlays.h"

#include "shared/core/NumberParse.h"
#include "shared/core/RtfText.h"
#include "shared/core/TextHelpers.h"

#include <algorithm>

namespace tabulo::plot2d {

namespace {

const QString kAll = QStringLiteral("all");

bool indexMatches(const QString& cell, int column) {
    const auto v = parseInteger(cell);
    return v && *v == column;
}

} // namespace

int overlayBlockCount(const LineTable& lineTable, int block, int lineMaxCount) {
    // The count is the number of the last row, not of the points: coordinates start at row 5, so a
    // count of 7 means three rows and one below 5 means none. Text that is no integer counts as 0.
    // lineMaxCount must not be negative, as std::clamp needs ordered bounds.
    return std::clamp(parseInteger(lineTable.cell(block, 0)).value_or(0), 0, lineMaxCount);
}

std::vector<OverlayPair> overlayEvents(const LineTable& t, int xColumn, int yColumn) {
    std::vector<OverlayPair> events;
    if (t.cell(0, 0) != QLatin1String("LINE")) return events;
    const int blocks = std::max(t.colCount() - 1, 1);
    OverlayPair held;
    // The window moves one block at a time, so pairs overlap. Blocks X, Y, X, Y all marked "all"
    // first give {1,2}, {3,2} and {3,4}; the middle one shares a block with its neighbours and is
    // refused once {1,2} has been drawn.
    for (int b = 1; b <= blocks; ++b) {
        const QString& role = t.cell(b, 1);
        const QString& xIndex = t.cell(b, 2);
        const QString& nextRole = t.cell(b + 1, 1);
        const QString& yIndex = t.cell(b + 1, 3);
        if (xIndex == kAll && yIndex == kAll) {
            if (role == QLatin1String("X") && nextRole == QLatin1String("Y"))
                held = {b, b + 1};
            else
                held = {b + 1, b};
        } else if (xIndex != kAll && yIndex != kAll && !role.isEmpty() && !xIndex.isEmpty() &&
                   !nextRole.isEmpty() && !yIndex.isEmpty() && indexMatches(xIndex, xColumn) &&
                   indexMatches(yIndex, yColumn)) {
            // Each half is replaced on its own, so a new X block can stay joined to the Y block
            // held from before.
            if (role == QLatin1String("X")) held.xBlock = b;
            if (nextRole == QLatin1String("Y")) held.yBlock = b + 1;
        }
        if (held.xBlock != 0 && held.yBlock != 0 && held.xBlock != held.yBlock) events.push_back(held);
    }
    return events;
}

bool overlayContentComplete(const LineTable& t, OverlayPair pair, int lineMaxCount) {
    const int count = overlayBlockCount(t, pair.xBlock, lineMaxCount);
    for (int r = 5; r <= count; ++r)
        if (t.cell(pair.xBlock, r).isEmpty() || t.cell(pair.yBlock, r).isEmpty()) return false;
    return true;
}

bool OverlayDrawRule::shouldDraw(const LineTable& t, OverlayPair pair, int lineMaxCount) {
    // Blocks in reported pairs count from 1, so the zeros left by reset match none of them. An
    // incomplete pair leaves m_last alone and does not block a later pair that shares a block with
    // it.
    if (pair.xBlock == m_last.xBlock || pair.yBlock == m_last.yBlock) return false;
    if (!overlayContentComplete(t, pair, lineMaxCount)) return false;
    m_last = pair;
    return true;
}

OverlayColour overlayColour(const QString& code) {
    // The fallback of -1 sends an unreadable code to the default case; 0 would turn it black.
    switch (parseInteger(code).value_or(-1)) {
    case 0:
        return {OverlayPen::Black, 8};
    case 1:
        return {OverlayPen::Blue, 4};
    case 2:
        return {OverlayPen::DarkGreen, 5};
    case 4:
        return {OverlayPen::Red, 3};
    default:
        return {};
    }
}

Overlay interpretOverlay(const LineTable& t, OverlayPair pair, int lineMaxCount) {
    Overlay o;
    o.pair = pair;
    o.colour = overlayColour(t.cell(pair.xBlock, 4));
    const int count = overlayBlockCount(t, pair.xBlock, lineMaxCount);

    bool newPolyline = true;
    for (int r = 5; r <= count; ++r) {
        const QString& cell = t.cell(pair.xBlock, r);
        if (cell.startsWith(QLatin1String("NewLine"))) {
            newPolyline = true;
            continue;
        }
        // The polyline is opened at the first row that follows, so repeated or trailing "NewLine"
        // rows create no empty polylines.
        if (newPolyline) {
            o.polylines.emplace_back();
            newPolyline = false;
        }
        const int line = static_cast<int>(o.polylines.size()) - 1;
        auto& vertices = o.polylines[line].vertices;
        if (cell.startsWith(QLatin1String("TEXT"))) {
            // -1: anchored at the block's first point, resolved below.
            const int anchor = vertices.empty() ? -1 : line;
            o.labels.push_back({anchor, static_cast<int>(vertices.size()) - 1, cutToWidth(cell.mid(4), 25)});
            continue;
        }
        const QString& yCell = t.cell(pair.yBlock, r);
        const auto x = parseNumber(cell);
        const auto y = parseNumber(yCell);
        // The neighbours on both sides become adjacent vertices, so a missing point does not break
        // the polyline.
        if (!x || !y) continue; // missing vertex
        vertices.push_back({*x, *y, cell, yCell});
    }

    // Labels can be resolved only after all rows are read, because the first point may come later.
    // With rows "TEXTa", "NewLine", "1", polyline 0 stays empty and the label moves to polyline 1,
    // vertex 0.
    int firstLine = -1;
    for (std::size_t i = 0; i < o.polylines.size() && firstLine < 0; ++i)
        if (!o.polylines[i].vertices.empty()) firstLine = static_cast<int>(i);
    std::vector<OverlayLabel> placed;
    for (auto& l : o.labels) {
        if (l.polyline < 0) {
            if (firstLine < 0) continue; // no point to attach to
            l.polyline = firstLine;
            l.vertex = 0;
        }
        placed.push_back(std::move(l));
    }
    o.labels = std::move(placed);
    return o;
}

QString overlayLabelRtf(const QString& label) {
    return QStringLiteral(
               "{\\rtf1\\ansi\\ansicpg1250\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss\\fcharset238{\\*"
               "\\fname Arial;}Arial CE;}}") +
           QStringLiteral("{\\colortbl ;\\red255\\green0\\blue0;}") +
           QStringLiteral("\\deflang1029\\pard\\plain\\f0\\fs18 ") + escapeRtf(label) +
           QStringLiteral("\\par }");
}

} // namespace tabulo::plot2d
