#include "nonlinear/quillon/core/FactorModelGenerator.h"

#include "nonlinear/optimiser/core/ModelSourceText.h"
#include "shared/core/NumberParse.h"
#include "shared/core/TextHelpers.h"

namespace tabulo::nonlinear {

namespace {

QString header(int factors, int f) {
    return QStringLiteral("p%1%2").arg(factors).arg(f);
}

} // namespace

QString factorCaseLine(int q, const QString& terms) {
    return padLeftTo(QString::number(q), 13) + QStringLiteral(": f[k]:=") + terms + QLatin1Char(';');
}

FactorModelSource generateFactorModel(const FactorModelGrids& g, int factors, BasicMatrixType type) {
    FactorModelSource out;
    const TextTable& roles = *g.roles;
    const TextTable& basic = *g.basic;
    TextTable& loadings = *g.loadings;

    // Model variables: the data columns whose role is "X".
    std::vector<int> columns;
    for (int j = 1; j < g.dataColCount; ++j)
        if (roles.cell(1, j) == QLatin1String("X")) columns.push_back(j);
    const int m = static_cast<int>(columns.size());

    g.modelData->setColCount(2);
    g.modelRoles->resize(2, 2);
    for (int i = 1; i <= m; ++i)
        for (int j = 1; j <= m; ++j) {
            const int q = (i - 1) * m + j;
            g.modelData->setCell(1, q, basic.cell(i, j));
            g.modelData->setCell(0, q,
                                 padLeftTo(QString::number(columns[i - 1]), 5) + QLatin1Char(' ') +
                                     padLeftTo(QString::number(columns[j - 1]), 5) +
                                     QString(9, QLatin1Char(' ')));
        }

    g.paramNames->resize(m + 1, factors + 1);
    for (int i = 1; i <= m; ++i)
        loadings.setCell(0, i, basic.cell(0, i));
    for (int f = 1; f <= factors; ++f)
        loadings.setCell(f, 0, header(factors, f));

    out.startValues.assign(static_cast<std::size_t>((m + 1) * (factors + 1) + 1), 0.0);
    std::vector<std::vector<double>> loadingValue(m + 1, std::vector<double>(factors + 1, 0.0));
    int b = 0;
    for (int i = 1; i <= m; ++i)
        for (int f = 1; f <= factors; ++f) {
            const QString cell = RemoveBlanks(loadings.cell(f, i));
            if (cell == QLatin1String("-")) {
                g.paramNames->setCell(i, f, QString());
                out.allLoadingsFree = false;
            } else if (cell.isEmpty()) {
                out.error = QStringLiteral("Empty Cell \rRow ") + loadings.cell(0, i) + QStringLiteral("\r") +
                            QStringLiteral("Col ") + loadings.cell(f, 0);
                return out;
            } else {
                const std::optional<double> v = parseNumber(cell);
                if (!v) {
                    out.error = conversionErrorText(cell);
                    return out;
                }
                ++b;
                out.startValues[static_cast<std::size_t>(b)] = *v;
                loadingValue[i][f] = *v;
                g.paramNames->setCell(i, f, QStringLiteral("p[%1]").arg(b));
            }
        }
    out.loadingParameters = b;
    out.parameterCount = b + m;

    // Identifiability: distinct elements of the symmetric matrix against the parameters.
    if (!(m * (m + 1) / 2 > m + b + 1)) {
        out.error = kTooManyParametersText;
        return out;
    }
    g.modelRoles->setCell(1, 1, QStringLiteral("Y"));

    QStringList cases;
    cases.reserve(m * m);
    for (int i = 1; i <= m; ++i)
        for (int j = 1; j <= m; ++j) {
            QStringList products;
            for (int f = 1; f <= factors; ++f) {
                const QString a = g.paramNames->cell(i, f), c = g.paramNames->cell(j, f);
                if (!a.isEmpty() && !c.isEmpty()) products << a + QLatin1Char('*') + c;
            }
            QString terms = products.isEmpty() ? QStringLiteral("0") : products.join(QLatin1Char('+'));
            if (i == j) {
                ++b;
                terms += QStringLiteral("+sqr(p[%1])").arg(b);
                double specific = 0;
                if (const std::optional<double> d = parseNumber(RemoveBlanks(basic.cell(i, i))))
                    specific = *d;
                for (int f = 1; f <= factors; ++f)
                    if (!g.paramNames->cell(i, f).isEmpty())
                        specific -= loadingValue[i][f] * loadingValue[i][f];
                out.startValues[static_cast<std::size_t>(b)] = specific;
            }
            cases << factorCaseLine((i - 1) * m + j, terms);
        }
    out.caseLines = static_cast<int>(cases.size());

    QStringList& s = out.lines;
    s << modelSourceHead();
    appendCaseProcedures(s, cases);
    s << QStringLiteral("  begin");
    if (type == BasicMatrixType::Correlation)
        for (int i = 1; i <= out.loadingParameters; ++i)
            s << QStringLiteral("    if abs(p[%1])>1 then NK:=False;").arg(i);
    s << QStringLiteral("    S:=0;") << QStringLiteral("    for k:=1 to Rad do")
      << QStringLiteral("      begin");
    appendCaseStatement(s, cases);
    s << modelSourceTail();
    out.ok = true;
    return out;
}

} // namespace tabulo::nonlinear
