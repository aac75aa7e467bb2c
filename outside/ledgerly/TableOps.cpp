#include "outside/ledgerly/TableOps.h"

#include <algorithm>
#include <charconv>

namespace tabulo::ledgerly {

void insertRows(TextTable& table, int at, int count) {
    if (count <= 0) return;
    at = std::clamp(at, 0, table.rowCount());
    TextTable out(table.colCount(), table.rowCount() + count);
    for (int r = 0; r < table.rowCount(); ++r) {
        const int to = r < at ? r : r + count;
        for (int c = 0; c < table.colCount(); ++c)
            out.setCell(c, to, table.cell(c, r));
    }
    table = std::move(out);
}

void insertColumns(TextTable& table, int at, int count) {
    if (count <= 0) return;
    at = std::clamp(at, 0, table.colCount());
    TextTable out(table.colCount() + count, table.rowCount());
    for (int r = 0; r < table.rowCount(); ++r)
        for (int c = 0; c < table.colCount(); ++c)
            out.setCell(c < at ? c : c + count, r, table.cell(c, r));
    table = std::move(out);
}

void removeRows(TextTable& table, int at, int count) {
    if (at < 0 || at >= table.rowCount() || count <= 0) return;
    count = std::min(count, table.rowCount() - at);
    TextTable out(table.colCount(), table.rowCount() - count);
    for (int r = 0; r < out.rowCount(); ++r) {
        const int from = r < at ? r : r + count;
        for (int c = 0; c < table.colCount(); ++c)
            out.setCell(c, r, table.cell(c, from));
    }
    table = std::move(out);
}

void removeColumns(TextTable& table, int at, int count) {
    if (at < 0 || at >= table.colCount() || count <= 0) return;
    count = std::min(count, table.colCount() - at);
    TextTable out(table.colCount() - count, table.rowCount());
    for (int r = 0; r < table.rowCount(); ++r)
        for (int c = 0; c < out.colCount(); ++c)
            out.setCell(c, r, table.cell(c < at ? c : c + count, r));
    table = std::move(out);
}

QString blockToText(const TextTable& table, int col, int row, int cols, int rows) {
    QString text;
    for (int r = row; r < row + rows; ++r) {
        for (int c = col; c < col + cols; ++c) {
            if (c > col) text += QLatin1Char('\t');
            text += table.cell(c, r);
        }
        text += QStringLiteral("\r\n");
    }
    return text;
}

Block parseBlockText(const QString& text) {
    Block block;
    QStringList row;
    QString cell;
    bool rowOpen = false;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = text[i];
        if (ch == QLatin1Char('\t')) {
            row.append(cell);
            cell.clear();
            rowOpen = true;
        } else if (ch == QLatin1Char('\r') || ch == QLatin1Char('\n')) {
            row.append(cell);
            cell.clear();
            block.push_back(std::move(row));
            row = QStringList();
            rowOpen = false;
            if (ch == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n')) ++i;
        } else {
            cell.append(ch);
            rowOpen = true;
        }
    }
    if (rowOpen) {
        row.append(cell);
        block.push_back(std::move(row));
    }
    const int width = blockWidth(block);
    for (QStringList& r : block)
        while (r.size() < width)
            r.append(QString());
    return block;
}

int blockWidth(const Block& block) {
    qsizetype width = 0;
    for (const QStringList& r : block)
        width = std::max(width, r.size());
    return int(width);
}

QString decimalCommaToPoint(const QString& cell) {
    if (cell.count(QLatin1Char(',')) != 1 || cell.contains(QLatin1Char('.'))) return cell;
    QString converted = cell;
    converted.replace(QLatin1Char(','), QLatin1Char('.'));
    QByteArray bytes = converted.trimmed().toLatin1();
    if (bytes.startsWith('+')) bytes.remove(0, 1);
    // from_chars would also take "inf" and "nan"; a number here has a digit.
    if (bytes.isEmpty() ||
        !std::any_of(bytes.begin(), bytes.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return cell;
    double value = 0;
    const char* end = bytes.constData() + bytes.size();
    const auto [ptr, ec] = std::from_chars(bytes.constData(), end, value);
    if (ec != std::errc() || ptr != end) return cell;
    return converted;
}

QStringList matrixListing(const TextTable& table, const QString& name, int width) {
    QStringList lines;
    lines << name;
    lines << QStringLiteral("Rows: ") + QString::number(std::max(0, table.rowCount() - 1)) +
                 QStringLiteral("   Columns: ") + QString::number(std::max(0, table.colCount() - 1));
    lines << QString();
    int nameWidth = 4;
    for (int r = 1; r < table.rowCount(); ++r)
        nameWidth = std::max<int>(nameWidth, table.cell(0, r).trimmed().size());
    nameWidth = std::min(nameWidth, 20) + 2;
    int c = 1;
    while (c < table.colCount()) {
        // Columns as wide as their widest entry (at most 20), as many as fit.
        std::vector<int> cols, widths;
        int used = nameWidth;
        while (c < table.colCount()) {
            int w = table.cell(c, 0).trimmed().size();
            for (int r = 1; r < table.rowCount(); ++r)
                w = std::max<int>(w, table.cell(c, r).size());
            w = std::clamp(w, 6, 20) + 2;
            if (!cols.empty() && used + w > width) break;
            cols.push_back(c);
            widths.push_back(w);
            used += w;
            ++c;
        }
        QString head = QString(nameWidth, QLatin1Char(' '));
        for (size_t i = 0; i < cols.size(); ++i)
            head += table.cell(cols[i], 0).trimmed().left(widths[i] - 2).rightJustified(widths[i] - 2) +
                    QStringLiteral("  ");
        lines << head;
        for (int r = 1; r < table.rowCount(); ++r) {
            QString line = table.cell(0, r).trimmed().left(nameWidth - 2).leftJustified(nameWidth);
            for (size_t i = 0; i < cols.size(); ++i)
                line += table.cell(cols[i], r).rightJustified(widths[i] - 2) + QStringLiteral("  ");
            lines << line;
        }
        lines << QString();
    }
    return lines;
}

} // namespace tabulo::ledgerly
