#include "nonlinear/dunmere/core/MappingData.h"

#include "classification/core/ClassTexts.h"
#include "classification/core/SimilarityFile.h"
#include "classification/core/numerics/Dissimilarity.h"
#include "nonlinear/dunmere/core/numerics/MappingModel.h"
#include "nonlinear/optimiser/core/OptimiserSession.h"
#include "shared/core/NumberParse.h"
#include "shared/core/NumberText.h"
#include "shared/core/TextHelpers.h"

#include <Eigen/Core>
#include <cmath>

namespace tabulo::nonlinear {

namespace cls = tabulo::classification;

namespace {

bool isRole(const QString& role, char lower) {
    return role.size() == 1 && role.at(0).toLower() == QLatin1Char(lower);
}

} // namespace

QString tooManyObjectsText() {
    return QStringLiteral("Error: M*(M-1)/2>") + QString::number(kMaxModelRows);
}

namespace {

std::vector<int> usedColumnsOf(const TextTable& roles, int dataColCount) {
    std::vector<int> columns;
    for (int j = 1; j < roles.rowCount() && j < dataColCount; ++j) {
        const QString role = roles.cell(1, j);
        if (role == QLatin1String("x") || role == QLatin1String("y")) columns.push_back(j);
    }
    return columns;
}

} // namespace

std::vector<int> usedColumns(const MapState& state) {
    return usedColumnsOf(state.roles, state.data.colCount());
}

MapStepResult acceptSourceMatrix(MapState& state, TextTable data) {
    state = MapState{};
    state.data = std::move(data);
    const int n = state.objects();
    state.distances.resize(n + 1, n + 1);
    MapStepResult r;
    if (pairCount(n) + 1 >= kMaxModelRows) {
        r.errors << tooManyObjectsText();
        r.closeWindow = true;
    }
    return r;
}

void convertRoles(TextTable& roles) {
    bool metric = false;
    for (int j = 1; j < roles.rowCount(); ++j) {
        const QString role = roles.cell(1, j);
        if (isRole(role, 'x')) {
            roles.setCell(1, j, QStringLiteral("x"));
            metric = true;
        } else if (isRole(role, 'y')) {
            roles.setCell(1, j, QStringLiteral("y"));
            metric = true;
        }
    }
    // Ordinal data are measured as metric data, but only when there are no metric columns.
    if (!metric)
        for (int j = 1; j < roles.rowCount(); ++j)
            if (isRole(roles.cell(1, j), 'o')) roles.setCell(1, j, QStringLiteral("x"));
}

MapStepResult acceptDriveVector(MapState& state, TextTable roles) {
    MapStepResult r;
    convertRoles(roles);
    if (usedColumnsOf(roles, roles.rowCount()).empty()) {
        r.errors << kNoMetricOrdinalText;
        return r;
    }
    if (state.data.colCount() != roles.rowCount()) {
        r.errors << cls::classErrorText(cls::ColumnsNotAgreeing);
        return r;
    }
    for (const int c : usedColumnsOf(roles, state.data.colCount()))
        for (int i = 1; i <= state.objects(); ++i)
            if (RemoveBlanks(state.data.cell(c, i)).isEmpty()) {
                r.errors << cls::classErrorText(cls::SourceNotComplete);
                return r;
            }
    state.roles = std::move(roles);
    state.transformed.resize(state.data.colCount(), state.data.rowCount());
    state.transformed.clearCells();
    state.modelReady = false;
    return r;
}

int minkowskiExponent(const QString& text) {
    const std::optional<int> m = parseInteger(RemoveBlanks(text));
    return m && *m >= 1 ? *m : 0;
}

MapStepResult calculateDistances(MapState& state, int transformation, int measure,
                                 const QString& exponentText, const std::function<void(int, int)>& gauge) {
    MapStepResult r;
    int exponent = 1;
    if (measure == MapMinkowski) {
        exponent = minkowskiExponent(exponentText);
        if (exponent == 0) {
            r.errors << kBadExponentText;
            return r;
        }
    }
    const int n = state.objects();
    const int m = state.data.colCount() - 1;
    const std::vector<int> columns = usedColumns(state);
    // The used cells, read once; the other columns take no part.
    Eigen::MatrixXd values = Eigen::MatrixXd::Zero(n, std::max(m, 0));
    std::vector<cls::ColumnType> types(static_cast<std::size_t>(std::max(m, 0)), cls::ColumnType::Ignored);
    for (const int c : columns) {
        types[static_cast<std::size_t>(c - 1)] = cls::ColumnType::Metric;
        for (int i = 1; i <= n; ++i) {
            const QString cell = RemoveBlanks(state.data.cell(c, i));
            const std::optional<double> v = parseNumber(cell);
            if (!v) {
                r.errors << conversionErrorText(cell);
                return r;
            }
            values(i - 1, c - 1) = *v;
        }
    }
    cls::DissimilarityOptions options;
    options.transformation = transformation;
    options.metricMeasure = measure;
    options.minkowskiExponent = exponent;
    options.metricWeight = 1.0;
    std::vector<double> triangle(cls::packedCells(n), 0.0);
    const cls::MutableDissimilarityView d(triangle.data(), n);
    const cls::DissimilarityResult computed =
        cls::computeDissimilarity(values, types, options, d, [&gauge](int, int position, int maximum) {
            if (gauge) gauge(position, maximum);
        });
    if (computed.error != cls::DissimilarityError::None) {
        r.errors << kMapZeroDeviationText;
        return r;
    }

    state.transformation = transformation;
    state.measure = measure;
    state.ordinalMeasure = 0;
    state.nominalMeasure = 0;
    state.exponentText = exponentText;
    state.transformed.resize(state.data.colCount(), state.data.rowCount());
    state.transformed.clearCells();
    state.distances.resize(n + 1, n + 1);
    char text[40];
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i) {
            const int length = FloatToStr(d(i - 1, j - 1), text);
            state.distances.setCellLatin1(i, j, std::string_view(text, static_cast<std::size_t>(length)));
        }
    return buildModelData(state);
}

MapStepResult buildModelData(MapState& state) {
    MapStepResult r;
    const int n = state.objects();
    const long long pairs = pairCount(n);
    state.modelReady = false;
    if (pairs + 1 > kMaxModelRows) {
        r.errors << kTooManyModelRowsText;
        return r;
    }
    state.modelData.resize(2, static_cast<int>(pairs) + 1);
    state.modelData.clearCells();
    int row = 1;
    for (int i = 1; i < n; ++i)
        for (int j = i + 1; j <= n; ++j)
            state.modelData.setCell(1, row++, state.distances.cell(i, j));
    state.modelRoles.resize(2, 2);
    state.modelRoles.clearCells();
    if (pairs > 2LL * (n + 1)) {
        state.modelRoles.setCell(1, 1, QStringLiteral("Y"));
        state.modelReady = true;
    } else {
        r.errors << kTooFewRowsText;
    }
    return r;
}

QString saveSimilarity(const MapState& state, const QString& path, const QString& sourcePath,
                       const QString& drivePath) {
    const int n = state.objects();
    cls::DissimilarityStore d;
    if (!d.allocate(n)) return QStringLiteral("Not enough memory for the matrix of similarity");
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i)
            d.set(i, j, state.distances.number(i, j).value_or(std::nan("")));
    cls::SimilarityFileSettings s;
    s.sourceFile = sourcePath;
    s.driveFile = drivePath;
    s.transformation = state.transformation;
    s.metricMeasure = state.measure;
    s.ordinalMeasure = state.ordinalMeasure;
    s.nominalMeasure = state.nominalMeasure;
    s.metricWeight = 1.0;
    s.exponentText = state.exponentText;
    QStringList names;
    for (int i = 1; i <= n; ++i)
        names << state.data.cell(0, i);
    return cls::writeSimilarityFile(path, s, names, d);
}

MapLoadResult loadSimilarity(MapState& state, const QString& path, const QString& progDir) {
    MapLoadResult out;
    cls::SimilarityLoad load = cls::loadSimilarityFile(path, progDir);
    for (const cls::ClassMessage& m : load.messages)
        out.messages.errors << m.text;
    if (!load.ok) return out;

    MapState next;
    next.data = std::move(load.data);
    const int n = next.objects();
    next.roles = std::move(load.drive);
    convertRoles(next.roles);
    next.transformed.resize(next.data.colCount(), next.data.rowCount());
    next.distances.resize(n + 1, n + 1);
    char text[40];
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i) {
            const double v = load.d.at(i, j);
            if (std::isnan(v)) continue;
            const int length = FloatToStr(v, text);
            next.distances.setCellLatin1(i, j, std::string_view(text, static_cast<std::size_t>(length)));
        }
    const cls::SimilarityFileSettings& s = load.settings;
    next.transformation = s.transformation;
    next.measure = s.metricMeasure;
    next.ordinalMeasure = s.ordinalMeasure;
    next.nominalMeasure = s.nominalMeasure;
    next.exponentText = s.exponentText;

    if (!load.driveFits) out.messages.errors << cls::classErrorText(cls::ColumnsNotAgreeing);
    out.hasMetricOrOrdinal = !usedColumnsOf(next.roles, next.roles.rowCount()).empty();
    if (!out.hasMetricOrOrdinal) out.messages.errors << kNoMetricOrdinalText;
    const MapStepResult model = buildModelData(next);
    out.messages.errors << model.errors;
    // Labels of the model rows: the names of objects 1..N-1.
    for (int i = 1; i < n; ++i)
        next.modelData.setCell(0, i, next.data.cell(0, i));
    state = std::move(next);
    out.loaded = true;
    out.sourcePath = s.sourceFile;
    out.drivePath = s.driveFile;
    return out;
}

QString transformationListName(int code) {
    return cls::transformationName(code);
}

QStringList measureListNames(int metricCode, int ordinalCode) {
    QStringList names;
    const QStringList metric = cls::metricMeasureNames();
    if (metricCode >= 1 && metricCode <= metric.size())
        names << QStringLiteral("m: ") + metric[metricCode - 1];
    if (ordinalCode >= 1 && ordinalCode <= 3) names << QStringLiteral("o: ") + metric[ordinalCode - 1];
    return names;
}

QString measureReportName(int code, const QString& exponentText) {
    if (code == MapMinkowski) return QStringLiteral("Minkowski distance, n = ") + exponentText;
    return cls::metricMeasureName(code);
}

} // namespace tabulo::nonlinear
