#include "nonlinear/quillon/core/FactorModelling.h"

#include "nonlinear/optimiser/core/ModelSourceText.h"

#include "nonlinear/quillon/core/numerics/PrincipalAxes.h"
#include "shared/core/NumberParse.h"
#include "shared/core/NumberText.h"
#include "shared/core/Paths.h"
#include "shared/core/TextHelpers.h"
#include "shared/numerics/Round15.h"

#include <QFile>
#include <cmath>
#include <cstring>
#include <limits>

namespace tabulo::nonlinear {

namespace {

bool isRole(const QString& role, const char* roles) {
    return role.size() == 1 && std::strchr(roles, role.at(0).toLatin1()) != nullptr;
}

QString tooManyElementsText() {
    return QStringLiteral("Error: M*M>") + QString::number(kMaxBasicElements);
}

// Names of the model variables into the grids that carry them.
void placeNames(FactorModelState& s, const QStringList& names) {
    const int m = static_cast<int>(names.size());
    s.basic.resize(m + 1, m + 1);
    s.paramNames.resize(m + 1, m + 1);
    s.loadings.resize(m + 1, m + 1);
    for (int i = 1; i <= m; ++i) {
        const QString& name = names[i - 1];
        s.basic.setCell(i, 0, name);
        s.basic.setCell(0, i, name);
        s.paramNames.setCell(i, 0, name);
        s.paramNames.setCell(0, i, name);
        s.loadings.setCell(0, i, name);
    }
}

// After a failed calculation nothing of the basic matrix is left to decompose.
StepResult failCalculation(FactorModelState& s, const QString& message) {
    s.basic.clear();
    s.loadings.clear();
    s.computedLoadings.clear();
    return {message};
}

} // namespace

bool isReadyCorrelationMatrix(const TextTable& data, const TextTable& roles) {
    const int n = data.colCount() - 1;
    if (n < 1 || data.rowCount() - 1 != n) return false;
    for (int j = 1; j <= n; ++j)
        if (!isRole(roles.cell(1, j), "xy")) return false;
    const auto value = [&data](int c, int r) { return data.number(c, r); };
    for (int i = 1; i <= n; ++i) {
        const std::optional<double> d = value(i, i);
        if (!d || std::abs(*d - 1.0) > 1e-5) return false;
        for (int j = i + 1; j <= n; ++j) {
            const std::optional<double> a = value(i, j), b = value(j, i);
            if (!a || !b || std::abs(*a - *b) > 1e-5) return false;
        }
    }
    return true;
}

bool modelCellsComplete(const TextTable& data, const TextTable& roles) {
    for (int c = 1; c < data.colCount(); ++c) {
        if (!isRole(roles.cell(1, c), "xy")) continue;
        for (int r = 1; r < data.rowCount(); ++r)
            if (RemoveBlanks(data.cell(c, r)).isEmpty()) return false;
    }
    return true;
}

StepResult takeReadyCorrelation(FactorModelState& s) {
    const int n = s.data.colCount() - 1;
    if (static_cast<long long>(n) * n > kMaxBasicElements) return {tooManyElementsText(), false, true};
    QStringList names;
    for (int j = 1; j <= n; ++j) {
        s.roles.setCell(1, j, QStringLiteral("X"));
        names << s.data.cell(j, 0);
    }
    placeNames(s, names);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            s.basic.setCell(i, j, s.data.cell(i, j));
    s.modelData.resize(2, n * n + 1);
    return computePrincipalLoadings(s);
}

StepResult calculateBasicMatrix(FactorModelState& s, BasicMatrixType type) {
    s.type = type;
    std::vector<int> columns;
    QStringList names;
    for (int c = 1; c < s.data.colCount(); ++c)
        if (isRole(s.roles.cell(1, c), "xXyY")) {
            s.roles.setCell(1, c, QStringLiteral("X"));
            columns.push_back(c);
            names << s.data.cell(c, 0);
        }
    const int m = static_cast<int>(columns.size());
    if (static_cast<long long>(m) * m > kMaxBasicElements) return {tooManyElementsText(), false, true};
    placeNames(s, names);

    // The cells are read into numbers once.
    const int n = s.data.rowCount() - 1;
    Eigen::MatrixXd values(std::max(n, 0), m);
    for (int i = 0; i < m; ++i)
        for (int r = 1; r <= n; ++r) {
            // A number is read straight from the table's bytes; the blanks
            // rule below only for the cells that are none.
            if (const std::optional<double> v = s.data.number(columns[i], r)) {
                values(r - 1, i) = *v;
                continue;
            }
            const QString cell = RemoveBlanks(s.data.cell(columns[i], r));
            if (cell.isEmpty()) {
                values(r - 1, i) = std::numeric_limits<double>::quiet_NaN();
                continue;
            }
            const std::optional<double> v = parseNumber(cell);
            if (!v) return failCalculation(s, conversionErrorText(cell));
            values(r - 1, i) = *v;
        }

    const BasicMatrixResult result = computeBasicMatrix(values, type, round15);
    switch (result.problem) {
    case BasicMatrixProblem::MissingData:
        return failCalculation(s, kMissingCorrelationDataText);
    case BasicMatrixProblem::ZeroDeviation:
        return failCalculation(s, kZeroDeviationText);
    case BasicMatrixProblem::NotPositiveDefinite:
        return failCalculation(s, kNotPositiveDefiniteText);
    case BasicMatrixProblem::None:
        break;
    }
    for (int i = 0; i < m; ++i)
        for (int j = 0; j < m; ++j) {
            const std::optional<double> v = result.matrix.at(i, j);
            s.basic.setCell(i + 1, j + 1, v ? FloatToStr(*v) : QString());
        }
    s.modelData.resize(2, m * m + 1);
    return computePrincipalLoadings(s);
}

StepResult computePrincipalLoadings(FactorModelState& s) {
    const int m = s.basic.colCount() - 1;
    s.loadings.resize(s.basic.colCount(), s.basic.rowCount());
    for (int i = 1; i <= m; ++i)
        s.loadings.setCell(0, i, s.basic.cell(0, i));
    // The elements are read as the grid holds them (15-digit texts).
    Eigen::MatrixXd a(std::max(m, 0), std::max(m, 0));
    for (int j = 1; j <= m; ++j)
        for (int i = 1; i <= m; ++i) {
            const QString cell = RemoveBlanks(s.basic.cell(i, j));
            if (cell.isEmpty()) {
                s.loadings.clear();
                s.computedLoadings.clear();
                return {QStringLiteral("Empty element in basic matrix\rRow ") + s.basic.cell(0, j) +
                        QStringLiteral("\rCol ") + s.basic.cell(i, 0)};
            }
            const std::optional<double> v = parseNumber(cell);
            if (!v) {
                s.loadings.clear();
                s.computedLoadings.clear();
                return {conversionErrorText(cell)};
            }
            a(i - 1, j - 1) = *v;
        }
    const PrincipalAxes axes = principalAxes(a);
    if (axes.status != PrincipalAxesStatus::Ok) {
        s.loadings.clear();
        s.computedLoadings.clear();
        return {axes.status == PrincipalAxesStatus::NoConvergence ? kNoConvergenceText : kNotFiniteText};
    }
    for (int c = 1; c <= m; ++c) {
        const double eigenvalue = round15(axes.eigenvalues(c - 1));
        s.loadings.setCell(c, 0, FormatNumber10(eigenvalue));
        const double scale = std::sqrt(std::abs(eigenvalue));
        for (int t = 1; t <= m; ++t)
            s.loadings.setCell(c, t, FormatNumber10(scale * round15(axes.vectors(t - 1, c - 1))));
    }
    s.computedLoadings = s.loadings;
    return {};
}

void chooseFactors(FactorModelState& s, int factors) {
    s.factors = factors;
    TextTable chosen(factors + 1, s.loadings.rowCount());
    for (int c = 0; c <= factors; ++c) {
        const TextTable& from = c < s.loadings.colCount() ? s.loadings : s.computedLoadings;
        for (int r = 0; r < chosen.rowCount(); ++r)
            chosen.setCell(c, r, from.cell(c, r));
    }
    s.loadings = std::move(chosen);
}

StepResult createModelFunction(FactorModelState& s, const QString& compileDir, QStringList* source) {
    FactorModelGrids grids;
    grids.dataColCount = s.data.colCount();
    grids.roles = &s.roles;
    grids.basic = &s.basic;
    grids.loadings = &s.loadings;
    grids.paramNames = &s.paramNames;
    grids.modelData = &s.modelData;
    grids.modelRoles = &s.modelRoles;
    FactorModelSource model = generateFactorModel(grids, s.factors, s.type);
    if (!model.ok) return {model.error};
    s.startValues = std::move(model.startValues);
    s.loadingParameters = model.loadingParameters;
    s.allLoadingsFree = model.allLoadingsFree;
    const QString folder = asFolder(compileDir);
    QString error;
    if (!userfn::writeGeneratedSource(folder + QStringLiteral("Funkce.dpr"), model.lines, &error))
        return {error};
    // The old library no longer matches the source.
    QFile::remove(folder + userfn::libraryFileName(QStringLiteral("Funkce")));
    if (source) *source = std::move(model.lines);
    return {};
}

userfn::CompileResult compileModelFunction(FactorModelState& s, const QString& compileDir,
                                           const QStringList& memoLines,
                                           const userfn::UserFunctionSettings& settings) {
    s.explanatoryColumns.clear();
    userfn::CompileResult r = compileModelSource(compileDir, memoLines, settings);
    if (r.built()) s.explanatoryColumns.assign(static_cast<std::size_t>(s.modelData.rowCount()), 0);
    return r;
}

} // namespace tabulo::nonlinear
