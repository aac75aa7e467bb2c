#include "main/core/SpreadsheetRules.h"

#include "main/core/DataMenuRules.h"
#include "shared/core/TextHelpers.h"

#include <QFileInfo>

namespace tabulo {

QString ExcelCellName(int row, int column) {
    QString name;
    if (column <= 0) {
        name = QStringLiteral("A");
    } else if (column >= 703) {
        name = QStringLiteral("ZZ");
    } else if (column <= 26) {
        name = QChar(u'A' + column - 1);
    } else {
        const int first = column % 26 == 0 ? column / 26 - 1 : column / 26;
        const int second = column % 26 == 0 ? 26 : column % 26;
        name = QString(QChar(u'A' + first - 1)) + QChar(u'A' + second - 1);
    }
    return name + QString::number(row);
}

QString withFourCharacterExtension(const QString& path, const QString& ext) {
    const QString name = fileNameOf(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    QString result = path;
    if (dot >= 0) result.remove(path.size() - name.size() + dot, 4);
    return result + ext;
}

QString exportCaption(const QString& dataFileName) {
    return QStringLiteral("Tabulo export/import Excel  ") +
           withFourCharacterExtension(dataFileName, QStringLiteral(".xls"));
}

QString exchangeFileName(const QString& dataFileName) {
    QString base = QFileInfo(fileNameOf(dataFileName)).completeBaseName();
    if (base.isEmpty()) base = QStringLiteral("Tabulo");
    return base + QStringLiteral(".fods");
}

namespace {

bool anyFilledInColumn(const SheetCells& sheet, int col, int lastRow) {
    const int rows = std::min(lastRow + 1, sheet.rowCount());
    for (int r = 0; r < rows; ++r)
        if (!sheet.cell(col, r).isEmpty()) return true;
    return false;
}

bool anyFilledInRow(const SheetCells& sheet, int row, int lastCol) {
    if (row >= sheet.rowCount()) return false;
    const int cols = std::min(lastCol + 1, sheet.colCount(row));
    for (int c = 0; c < cols; ++c)
        if (!sheet.cell(c, row).isEmpty()) return true;
    return false;
}

} // namespace

SheetBlock filledBlockAroundA1(const SheetCells& sheet) {
    SheetBlock b;
    // Rows grow first with cheap row scans; a column scan runs only when the
    // rows have stopped growing, so a long single column stays linear.
    for (bool grown = true; grown;) {
        grown = false;
        while (b.rows < kSheetMaxRows && anyFilledInRow(sheet, b.rows, b.cols)) {
            ++b.rows;
            grown = true;
        }
        while (b.cols < kSheetMaxColumns && anyFilledInColumn(sheet, b.cols, b.rows)) {
            ++b.cols;
            grown = true;
        }
    }
    return b;
}

void ExcelToGrid(const SheetCells& sheet, TextTable& grid) {
    for (int r = 0; r < grid.rowCount(); ++r)
        for (int c = 0; c < grid.colCount(); ++c)
            grid.setCell(c, r, sheet.cell(c, r));
}

void numberUnnamedRowsAndColumns(TextTable& grid) {
    for (int r = 1; r < grid.rowCount(); ++r)
        if (StripBlanks(grid.cell(0, r)).isEmpty()) grid.setCell(0, r, QString::number(r));
    for (int c = 1; c < grid.colCount(); ++c)
        if (grid.cell(c, 0).isEmpty()) grid.setCell(c, 0, QString::number(c));
}

TextTable sheetRoundTrip(const TextTable& grid) {
    TextTable t(grid.colCount(), grid.rowCount());
    for (int r = 0; r < grid.rowCount(); ++r)
        for (int c = 0; c < grid.colCount(); ++c)
            t.setCell(c, r, sheetRoundTripText(grid.cell(c, r)));
    return t;
}

} // namespace tabulo
