#include "shared/core/DriveVectorFile.h"

#include "shared/core/NumberParse.h"
#include "shared/core/TextFile.h"
#include "shared/core/TextHelpers.h"
#include "shared/core/UiServices.h"

#include <functional>
#include <new>

namespace tabulo {

bool isDriveVectorRole(QChar c) {
    static const QString roles = QStringLiteral("xy-1obcpwmlvh");
    return !c.isNull() && roles.contains(c);
}

namespace {

// The first two bad symbols of a read get their own box; the rest one box
// with their count, so a binary file picked by mistake opens three boxes,
// not thousands.
constexpr int kBadSymbolsShown = 2;

QString badSymbolText(int column, QChar c) {
    return QStringLiteral("In column ") + QString::number(column) +
           QStringLiteral(" of Drive vector is bad symbol '") +
           (c.isNull() ? QString() : printableText(QString(c))) + QStringLiteral("'");
}

DriveVectorReadResult readDriveVector(const QString& fileName, TextTable& grid, int cols,
                                      const std::function<DriveVectorReadResult(const QString&)>& fail) {
    DriveVectorReadResult result;
    const TextReadResult file = readTextLines(fileName);
    if (!file.ok) return fail(file.error);
    const QStringList& lines = file.lines;
    if (lines.size() < 2) return fail(QStringLiteral("Drive vector file has no entry count: ") + fileName);
    const auto count = parseInteger(lines[1]);
    if (!count || *count < 0)
        return fail(QStringLiteral("'") + printableText(lines[1].trimmed()) +
                    QStringLiteral("' is not a valid entry count in ") + fileName);

    const int n = *count;
    const int present = static_cast<int>(lines.size()) - 2;
    const int readable = std::min(n, present);
    result.ok = true;
    grid.resize(cols, readable + 1);
    grid.setCell(0, 0, kValidDataMarker);
    int badSymbols = 0;
    for (int r = 1; r <= readable; ++r) {
        const QString& line = lines[r + 1];
        // Characters 3-42.
        const QStringView label = QStringView(line).sliced(unitsOfCharacters(line, 2));
        grid.setCell(0, r, label.left(unitsOfCharacters(label, 40)));
        const QChar c = line.isEmpty() ? QChar() : line[0];
        if (isDriveVectorRole(c)) {
            grid.setCell(1, r, QString(c));
        } else {
            const QString text = badSymbolText(r, c);
            if (++badSymbols <= kBadSymbolsShown)
                ui().message(text, QStringLiteral("Error"), Yes, MsgIcon::Error);
            if (result.error.isEmpty()) result.error = text;
            result.ok = false;
        }
    }
    if (badSymbols > kBadSymbolsShown)
        ui().message(QStringLiteral("Drive vector has bad symbols in ") +
                         QString::number(badSymbols - kBadSymbolsShown) + QStringLiteral(" more columns"),
                     QStringLiteral("Error"), Yes, MsgIcon::Error);
    if (n > present) {
        // One error for the whole shortfall; the entries present are kept.
        result.ok = false;
        const QString shortfall = QStringLiteral("Drive vector file ") + fileName +
                                  QStringLiteral(" ends after ") + QString::number(present) +
                                  QStringLiteral(" of its ") + QString::number(n) +
                                  QStringLiteral(" entries");
        if (result.error.isEmpty()) result.error = shortfall;
        showError(shortfall);
    }
    return result;
}

} // namespace

DriveVectorReadResult ReadDriveVectorFile(const QString& fileName, TextTable& grid) {
    const int cols = std::max(grid.colCount(), 2);
    grid.resize(cols, 1);
    grid.clearCells();
    const auto fail = [&](const QString& message) {
        DriveVectorReadResult result;
        result.fatal = true;
        result.error = message;
        grid.resize(cols, 1);
        grid.clearCells();
        showError(message);
        return result;
    };
    try {
        return readDriveVector(fileName, grid, cols, fail);
    } catch (const std::bad_alloc&) {
        return fail(QStringLiteral("Not enough memory to read ") + fileName);
    }
}

} // namespace tabulo
