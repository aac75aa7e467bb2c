/*
 * Keeps the point table in the shape the points panel expects and turns point names into rows of
 * the text table. A new row gets default cells, and compacting moves the finished rows to the top
 * and leaves one row for the next point. Name texts are placed by mapping a point to pixels,
 * shifting by the measured size of its name, and mapping the result back to axis values. They
 * carry a marker in cell 0, by which the removal later finds them again. The functions share no
 * state beyond the tables passed in.
 */
#include "presentation/core/PointTableEdits.h"

#include "presentation/core/PictureDocument.h"
#include "shared/core/NumberParse.h"
#include "shared/core/NumberText.h"
#include "shared/core/RtfText.h"
#include "shared/numerics/RoundHalfEven.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tabulo::presentation {

namespace {

// A text has a position when both cell 2 and cell 3 are filled; one coordinate alone does not
// count.
bool placed(const TextTable& texts, int row) {
    return !texts.isCellEmpty(2, row) && !texts.isCellEmpty(3, row);
}

} // namespace

bool isCompletePoint(const TextTable& points, int row) {
    for (int c = 1; c <= 6; ++c)
        if (points.isCellEmpty(c, row)) return false;
    return true;
}

int countCompletePoints(const TextTable& points) {
    int n = 0;
    for (int r = 1; r < points.rowCount(); ++r)
        if (isCompletePoint(points, r)) ++n;
    return n;
}

// Leaves x and y (cells 1 and 2) empty, so typing those two completes the row. Cells already
// filled are kept, which makes a repeated call harmless.
void fillNewPointDefaults(TextTable& points, int row) {
    if (points.rowCount() <= row) points.setRowCount(row + 1);
    const auto fill = [&](int col, const QString& value) {
        if (points.isCellEmpty(col, row)) points.setCell(col, row, value);
    };
    fill(0, QString::number(row));
    fill(3, QStringLiteral("1"));
    fill(4, QStringLiteral("5"));
    fill(5, QStringLiteral("8"));
    fill(6, QStringLiteral("1"));
}

// Copying upwards in place works because the target n never passes the source r. With rows 1 to 4
// filled except row 2, rows 3 and 4 move to 2 and 3, row 4 becomes a new point, and the table ends
// with 5 rows.
int compactPoints(TextTable& points) {
    int n = 0;
    bool dropped = false;
    for (int r = 1; r < points.rowCount(); ++r) {
        if (isCompletePoint(points, r))
            points.copyRow(r, ++n);
        else
            dropped = true;
    }
    // The rows behind the kept ones still hold the old cells of points that moved up, so they are
    // emptied before the defaults go in; otherwise a point would appear twice.
    if (dropped) {
        for (int r = n + 1; r < points.rowCount(); ++r) {
            points.clearRows(r, r);
            fillNewPointDefaults(points, r);
        }
    }
    points.setRowCount(n + 2);
    // Without a dropped row the last row has just been added and gets its number as name here, but
    // no other defaults.
    if (points.isCellEmpty(0, n + 1)) points.setCell(0, n + 1, QString::number(n + 1));
    return n;
}

QString pointNameRtf(const QString& name) {
    return QStringLiteral("{\\rtf1\\ansi\\ansicpg1250\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss\\fcharset238"
                          "{\\*\\fname Arial;}Arial CE;}}"
                          "{\\colortbl\\red0\\green0\\blue0;}"
                          "\\deflang1029\\pard\\plain\\f0\\fs20 ") +
           escapeRtf(name) + QStringLiteral("\\par }");
}

PointNamesResult addPointNameTexts(const TextTable& points, TextTable& texts, int textCount,
                                   const NamePlacement& place, const NameMeasure& measure) {
    PointNamesResult result;
    result.textCount = textCount;
    const AxisMapping& m = place.mapping;
    // The ranges are divisors below. The early return keeps ok true and the count as it was passed
    // in.
    if (m.xRange == 0 || m.yRange == 0 || !std::isfinite(m.xRange) || !std::isfinite(m.yRange)) return result;

    struct Name {
        double x, y, size;
        QString text;
    };
    // Every cell is read before a text is written, so a bad cell changes nothing.
    std::vector<Name> names;
    // The row waiting for the next point has no x or y and is passed over, so its defaults yield
    // no name.
    for (int r = 1; r < points.rowCount(); ++r) {
        if (points.isCellEmpty(1, r) || points.isCellEmpty(2, r)) continue;
        for (int c : {1, 2, 4}) {
            if (!points.number(c, r)) {
                result.ok = false;
                result.error = conversionErrorText(points.cell(c, r));
                return result;
            }
        }
        names.push_back(
            {*points.number(1, r), *points.number(2, r), *points.number(4, r), points.cell(0, r).left(255)});
    }

    // After the last row that holds a position or a text, so nothing typed
    // there is overwritten.
    int row = 0;
    for (int r = 1; r < texts.rowCount(); ++r)
        if (placed(texts, r) || !texts.isCellEmpty(4, r) || texts.cell(0, r) == kPointNamesText) row = r;

    const FrameGeometry& g = place.frame;
    const double L = g.left, T = g.top, W = g.width(), H = g.height();
    for (const Name& p : names) {
        // Pixel position of the point. With xMin 0, xRange 10, W 400 and L 50, x = 2.5 gives 0.25
        // * 400 + 50 = 150. The vertical share is subtracted from 1 because pixels count
        // downwards.
        const double u = roundHalfEven((p.x - m.xMin) / m.xRange * W + L);
        const double v = roundHalfEven((1 - (p.y - m.yMin) / m.yRange) * H + T);
        double w = 0;
        for (const QChar ch : p.text)
            w += measure.charWidth(ch);
        // An empty name is measured as one pixel, so its text still has a place.
        if (w <= 0) w = 1;
        const double h = measure.height(p.text);
        const double s = roundHalfEven(p.size * place.scale);
        const double cx = u - w / 2, cy = v + h / 2;
        // dx grows from 0 in the middle of the axis to w / 2 at its ends, while dy falls from h to
        // about 0.87 h, so the shift follows part of an ellipse around the point.
        const double dx = std::abs(((p.x - m.xMin) / m.xRange - 0.5) * w);
        // A point beyond the axis range would take the root of a negative number.
        const double dy = std::sqrt(h * h * std::max(0.0, 1 - dx * dx / (w * w)));
        const double tx = cx <= (g.right - g.left) / 2 ? cx - dx / 2 - s : cx + dx / 2 + s;
        const double ty = cy <= (g.bottom - g.top) / 2 ? cy - dy / 2 - h / 2 - s : cy + dy / 2 + s;
        ++row;
        // Keeps one row free behind the text being added.
        if (texts.rowCount() <= row + 1) texts.setRowCount(row + 2);
        texts.setCell(0, row, kPointNamesText);
        texts.setCell(1, row, QString::number(row));
        // The inverse of the mapping to u and v, since the text table stores positions in axis
        // values.
        texts.setCell(2, row, FloatToStr((tx - L) / W * m.xRange + m.xMin));
        texts.setCell(3, row, FloatToStr(m.yMax - (ty - T) / H * m.yRange));
        texts.setCell(4, row, pointNameRtf(p.text));
        texts.setCell(5, row, QStringLiteral("1"));
        texts.setCell(6, row, QString());
        result.textCount = row;
    }
    return result;
}

// Moves rows up in place. With a placed text in row 1, a name text in row 2 and a text without
// position in row 3, row 3 moves to 2, the table keeps 4 rows, and 1 is returned because row 2 has
// no position.
int removePointNameTexts(TextTable& texts) {
    int kept = 0, count = 0;
    for (int r = 1; r < texts.rowCount(); ++r) {
        if (texts.cell(0, r) == kPointNamesText) continue;
        if (!placed(texts, r) && texts.isCellEmpty(4, r)) continue;
        texts.copyRow(r, ++kept);
        texts.setCell(1, kept, QString::number(kept));
        if (placed(texts, kept)) count = kept;
    }
    texts.clearRows(kept + 1, texts.rowCount() - 1);
    texts.setRowCount(std::max(count, kept) + 2);
    return count;
}

} // namespace tabulo::presentation
