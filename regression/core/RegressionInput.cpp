/*
 * Turns the picked text cells of a table into the vectors and the matrix a run computes with, and
 * supplies the results folder check and the date line. Row 0 of the table holds the column names,
 * so object i sits in table row i and at index i - 1 of the vectors. The read goes over the roles
 * twice: first to settle which columns are needed, and so the sizes, then to fill the storage in
 * place.
 */
#include "regression/core/RegressionInput.h"

#include "shared/core/NumberParse.h"
#include "shared/core/UiServices.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <limits>

namespace tabulo::regression {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Cells of one column as numbers; false with the message at the first cell
// that is not one.
bool readColumn(const TextTable& xymat, int column, double* out, QString* error) {
    const int objects = xymat.rowCount() - 1;
    for (int i = 1; i <= objects; ++i) {
        // Numbers straight from the table's bytes; only a cell that is none
        // is looked at as text.
        if (const std::optional<double> v = xymat.number(column, i)) {
            out[i - 1] = *v;
            continue;
        }
        const QString cell = xymat.cell(column, i);
        // A blank cell is a missing value, not an error: it goes on as NaN and the read continues.
        if (cell.trimmed().isEmpty()) {
            out[i - 1] = kNaN;
            continue;
        }
        if (error)
            *error = QStringLiteral("Column ") + xymat.cell(column, 0) + QStringLiteral("    Row ") +
                     QString::number(i) + QLatin1Char(' ') + cell + QStringLiteral(" is not a number");
        return false;
    }
    return true;
}

} // namespace

std::optional<PickedColumns> readPickedColumns(const TextTable& xymat, const std::vector<ColumnRole>& roles,
                                               QString* error) {
    PickedColumns c;
    const int objects = std::max(0, xymat.rowCount() - 1);
    const int columns = std::min(static_cast<int>(roles.size()), xymat.colCount() - 1);
    for (int j = 1; j <= columns; ++j) {
        switch (roles[static_cast<size_t>(j - 1)]) {
        case ColumnRole::Y:
            // 0 means none found yet, so the first Y wins and a further one is never read.
            if (!c.yColumn) c.yColumn = j;
            break;
        case ColumnRole::W:
            if (!c.wColumn) c.wColumn = j;
            break;
        case ColumnRole::X:
            c.xColumns.push_back(j);
            break;
        case ColumnRole::None:
            break;
        }
    }
    // Column order, so the first bad cell found is the first in the table.
    c.y.resize(objects);
    c.w.resize(c.wColumn ? objects : 0);
    c.x.resize(objects, static_cast<Eigen::Index>(c.xColumns.size()));
    for (int j = 1; j <= columns; ++j) {
        // A MatrixXd is stored by columns, so one column of x can be filled through a plain
        // pointer like a vector. With X columns 2 and 5, data column 5 lands in matrix column 1.
        double* target = nullptr;
        if (j == c.yColumn)
            target = c.y.data();
        else if (j == c.wColumn)
            target = c.w.data();
        else if (roles[static_cast<size_t>(j - 1)] == ColumnRole::X)
            target = c.x.col(std::find(c.xColumns.begin(), c.xColumns.end(), j) - c.xColumns.begin()).data();
        if (target && !readColumn(xymat, j, target, error)) return std::nullopt;
    }
    // resize() leaves the values uninitialised, so a missing Y is made explicit.
    if (!c.yColumn) c.y.setConstant(kNaN);
    return c;
}

std::optional<QString> resultsFolderProblem(const QString& resultsPath) {
    // The result of mkpath is not used, as the check below decides for new and existing folders
    // alike.
    QDir().mkpath(resultsPath);
    const QFileInfo info(resultsPath);
    if (info.isDir() && info.isWritable()) return std::nullopt;
    return QStringLiteral("Cannot write to ") + resultsPath;
}

QString runDateTime() {
    const QDateTime now = ui().now();
    return QLocale::system().toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           now.time().toString(QStringLiteral("HH:mm:ss"));
}

} // namespace tabulo::regression
