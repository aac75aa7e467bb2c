#include "classification/core/ClassInputs.h"

#include "shared/core/NumberParse.h"

namespace tabulo::classification {

namespace {

bool isMetric(QChar role) {
    return role == QLatin1Char('x') || role == QLatin1Char('y');
}

} // namespace

std::vector<ColumnType> ColumnRoles::types() const {
    std::vector<ColumnType> types;
    types.reserve(roles.size());
    for (const QChar role : roles) {
        if (isMetric(role))
            types.push_back(ColumnType::Metric);
        else if (role == QLatin1Char('o'))
            types.push_back(ColumnType::Ordinal);
        else if (role == QLatin1Char('b'))
            types.push_back(ColumnType::Nominal);
        else
            types.push_back(ColumnType::Ignored);
    }
    return types;
}

ColumnRoles columnRoles(const TextTable& drive, int dataColumns) {
    ColumnRoles r;
    r.roles.reserve(size_t(std::max(dataColumns, 0)));
    for (int j = 1; j <= dataColumns; ++j) {
        const QString& cell = drive.cell(1, j);
        const QChar role = cell.isEmpty() || j >= drive.rowCount() ? QLatin1Char('-') : cell[0];
        r.roles.push_back(role);
        if (role == QLatin1Char('c')) r.classColumn = j;
        if (isMetric(role)) r.hasMetric = true;
        if (role == QLatin1Char('o')) r.hasOrdinal = true;
        if (role == QLatin1Char('b')) r.hasNominal = true;
    }
    return r;
}

bool nominalCellsValid(const TextTable& data, const ColumnRoles& roles) {
    if (!roles.hasNominal) return true;
    for (int i = 1; i <= objectCount(data); ++i)
        for (int j = 1; j <= roles.dataColumns(); ++j) {
            if (roles.role(j) != QLatin1Char('b')) continue;
            const QString& cell = data.cell(j, i);
            if (cell != QLatin1String("0") && cell != QLatin1String("1")) return false;
        }
    return true;
}

bool metricCellsComplete(const TextTable& data, const ColumnRoles& roles) {
    for (int j = 1; j <= roles.dataColumns(); ++j) {
        if (!isMetric(roles.role(j))) continue;
        for (int i = 1; i <= objectCount(data); ++i)
            if (data.cell(j, i).isEmpty()) return false;
    }
    return true;
}

QString readColumns(const TextTable& data, const std::vector<int>& columns, Eigen::MatrixXd& values) {
    for (const int j : columns)
        for (int i = 1; i <= objectCount(data); ++i) {
            const QString& cell = data.cell(j, i);
            const std::optional<double> x = parseNumber(cell);
            if (!x) return conversionErrorText(cell);
            values(i - 1, j - 1) = *x;
        }
    return QString();
}

} // namespace tabulo::classification
