/*
 * Converts xyz tables from text to numbers and back, builds points tables from picked columns, and
 * words the notes about them. Both ways in return an XyzConversion, whose error text decides ok();
 * a refusal carries an empty table, never a partly converted one. Picked rows go through
 * buildPickedTable, and the summary it returns, completed here with the rows left out, is what the
 * note functions later put into words.
 */
#include "plot3d/core/XyzText.h"

#include "plot3d/core/numerics/ColumnPicking.h"
#include "shared/core/NumberParse.h"
#include "shared/core/NumberText.h"
#include "shared/core/TextHelpers.h"

#include <QStringList>

#include <algorithm>
#include <optional>
#include <utility>

namespace tabulo::plot3d {

namespace {

// A cell's value: nullopt for a blank cell, `error` set for a non-number.
std::optional<double> cellValue(const QString& cell, QString& error) {
    // A blank cell and a non-number both return nullopt, and only `error` tells them apart. It is
    // never cleared here, so the caller passes it in empty and stops once it is set.
    const QString text = RemoveBlanks(cell);
    if (text.isEmpty()) return std::nullopt;
    const std::optional<double> v = parseNumber(text);
    if (!v) error = conversionErrorText(text);
    return v;
}

// Whether a column or row name of the table is text that is no number.
bool headerHoldsNames(const TextTable& grid) {
    // A blank header is not a name, so a table that merely lacks a value does not get the data
    // matrix hint.
    const auto isName = [](const QString& cell) {
        const QString text = RemoveBlanks(cell);
        return !text.isEmpty() && !parseNumber(text);
    };
    for (int c = 1; c < grid.colCount(); ++c)
        if (isName(grid.cell(c, 0))) return true;
    for (int r = 1; r < grid.rowCount(); ++r)
        if (isName(grid.cell(0, r))) return true;
    return false;
}

XyzConversion refused(const TextTable& grid, const QString& message) {
    return {XyzTable(),
            headerHoldsNames(grid) ? message + QLatin1Char('\n') + kDataMatrixNotXyzText : message,
            false,
            {}};
}

} // namespace

XyzConversion xyzFromText(const TextTable& grid, const QString& missingHeaderText) {
    XyzConversion out;
    const int nx = grid.colCount() - 1, ny = grid.rowCount() - 1;
    // A table without a body is no error: 1 column and 4 rows give nx = 0 and ny = 3, and an empty
    // 0 x 3 table with ok() true. The caller has to look at the sizes to notice.
    if (nx < 1 || ny < 1) {
        out.table = XyzTable(std::max(nx, 0), std::max(ny, 0));
        return out;
    }
    // Every header is checked for presence before anything is converted, so a blank header is
    // reported even when another header or a body cell is not a number.
    for (int c = 1; c <= nx; ++c)
        if (RemoveBlanks(grid.cell(c, 0)).isEmpty()) return refused(grid, missingHeaderText);
    for (int r = 1; r <= ny; ++r)
        if (RemoveBlanks(grid.cell(0, r)).isEmpty()) return refused(grid, missingHeaderText);

    XyzTable t(nx, ny);
    QString error;
    // The test of `error` in each loop condition stops at the first bad cell, which keeps its
    // message from being overwritten. The order is x values, y values, then the body row by row.
    for (int c = 1; c <= nx && error.isEmpty(); ++c)
        t.x(c) = cellValue(grid.cell(c, 0), error).value_or(kMissing);
    for (int r = 1; r <= ny && error.isEmpty(); ++r)
        t.y(r) = cellValue(grid.cell(0, r), error).value_or(kMissing);
    for (int r = 1; r <= ny && error.isEmpty(); ++r)
        for (int c = 1; c <= nx && error.isEmpty(); ++c) {
            const std::optional<double> v = cellValue(grid.cell(c, r), error);
            if (v) {
                t.z(c, r) = *v;
            } else {
                // A cell that is not a number also lands here, but the refusal below returns a
                // result of its own, so the flag set for it is never seen.
                out.missingData = true;
            }
        }
    if (!error.isEmpty()) return refused(grid, error);
    out.table = std::move(t);
    return out;
}

TextTable xyzToText(const XyzTable& table) {
    TextTable text(table.nx() + 1, table.ny() + 1);
    // Missing values are skipped, which leaves their cells as the new text table made them.
    const auto put = [&text](int c, int r, double v) {
        if (!isMissing(v)) text.setCell(c, r, FloatToStr(v));
    };
    for (int c = 1; c <= table.nx(); ++c)
        put(c, 0, table.x(c));
    for (int r = 1; r <= table.ny(); ++r) {
        put(0, r, table.y(r));
        for (int c = 1; c <= table.nx(); ++c)
            put(c, r, table.z(c, r));
    }
    return text;
}

XyzConversion pickedXyzTable(const TextTable& data, int xColumn, int yColumn, int zColumn) {
    std::vector<PickedRow> rows;
    rows.reserve(std::size_t(std::max(data.rowCount() - 1, 0)));
    int leftOut = 0;
    for (int r = 1; r < data.rowCount(); ++r) {
        const QString xs = RemoveBlanks(data.cell(xColumn, r));
        const QString ys = RemoveBlanks(data.cell(yColumn, r));
        const QString zs = RemoveBlanks(data.cell(zColumn, r));
        // Blanks are tested before any parsing, so a row with an empty X and text in Z is left out
        // and does not stop the conversion.
        if (xs.isEmpty() || ys.isEmpty() || zs.isEmpty()) {
            ++leftOut;
            continue;
        }
        PickedRow row;
        // Pairs each text with the field it fills, in the order X, Y, Z, so the first bad cell of
        // the row gives the message.
        for (auto [text, value] : {std::pair{&xs, &row.x}, std::pair{&ys, &row.y}, std::pair{&zs, &row.z}}) {
            const std::optional<double> v = parseNumber(*text);
            if (!v) return {XyzTable(), conversionErrorText(*text), false, {}};
            *value = *v;
        }
        rows.push_back(row);
    }
    if (rows.empty()) return {XyzTable(), kNoCompleteRowText, false, {}};
    PickedTable picked = buildPickedTable(rows);
    XyzConversion out;
    out.table = std::move(picked.table);
    out.picking = picked.summary;
    // buildPickedTable sees only the kept rows, so this count has to be added after its summary is
    // copied.
    out.picking.leftOut = leftOut;
    return out;
}

namespace {

QString rowsText(int n) {
    return QString::number(n) + (n == 1 ? QStringLiteral(" row") : QStringLiteral(" rows"));
}

QString gapText(double gap) {
    return FloatToStrF(gap, FloatFormat::General, 4, 0);
}

// "X 0.2, Y 0.1": the axes on which different values were joined.
QString gapsText(const PickingSummary& s) {
    QStringList gaps;
    // A gap of 0 means that only equal values shared a group, which is not worth a mention.
    if (s.largestGapX > 0) gaps << QStringLiteral("X ") + gapText(s.largestGapX);
    if (s.largestGapY > 0) gaps << QStringLiteral("Y ") + gapText(s.largestGapY);
    return gaps.join(QStringLiteral(", "));
}

} // namespace

QString pickingNote(const PickingSummary& s) {
    QStringList clauses;
    const QString gaps = gapsText(s);
    if (s.merged > 0) {
        QString merged = QString::number(s.merged) + QStringLiteral(" of ") + rowsText(s.rows) +
                         QStringLiteral(" merged into a later row ");
        // Rows that merged may be exact duplicates while other values were joined elsewhere in the
        // table, so the gap is added below whichever wording is chosen.
        if (s.mergedDiffering == 0)
            merged += QStringLiteral("with the same X and Y");
        else
            merged += QStringLiteral("with X and Y within 0.1 % of a neighbouring value");
        if (!gaps.isEmpty()) merged += QStringLiteral(" (largest gap joined: ") + gaps + QLatin1Char(')');
        clauses << merged;
    } else if (!gaps.isEmpty()) {
        // Joining need not merge rows: X values 100 and 100.05 at Y values 1 and 2 share a column
        // but fill two cells.
        clauses << QStringLiteral(
                       "X or Y values within 0.1 % of a neighbouring value joined (largest gap: ") +
                       gaps + QLatin1Char(')');
    }
    if (s.leftOut > 0)
        clauses << rowsText(s.leftOut) + QStringLiteral(" left out for an empty X, Y or Z cell");
    return clauses.join(QStringLiteral("; "));
}

QString withPickingNote(const QString& text, const PickingSummary& picking) {
    const QString note = pickingNote(picking);
    if (note.isEmpty()) return text;
    // Left-out rows are not part of points(): 31 kept rows with 2 merged give 29, however many
    // were left out.
    return text + QLatin1Char('\n') + note + QStringLiteral(": ") + QString::number(picking.points()) +
           QStringLiteral(" points");
}

QString fitReportText(const QString& variability, int points, const QString& note) {
    QString text = variability + QStringLiteral("\nFitted to ") + QString::number(points) +
                   (points == 1 ? QStringLiteral(" point") : QStringLiteral(" points"));
    if (!note.isEmpty()) text += QStringLiteral(" (") + note + QLatin1Char(')');
    return text;
}

} // namespace tabulo::plot3d
