/*
 * Keeps a parameter vector in a text file, the count on the first line and one value on each line
 * after it, and formats values for the dialog's lists. Reading gives either all n numbers or
 * nothing.
 */
#include "nonlinear/optimiser/core/StoredParameters.h"

#include "shared/core/NumberParse.h"
#include "shared/core/NumberText.h"
#include "shared/core/TextFile.h"

namespace tabulo::nonlinear {

QString storedParameterText(double value) {
    return StrW(value, 23);
}

bool writeStoredParameters(const QString& path, const Eigen::VectorXd& p, QString* error) {
    QStringList lines;
    lines << QString::number(p.size());
    for (Eigen::Index i = 0; i < p.size(); ++i)
        lines << storedParameterText(p(i));
    return writeTextLines(path, lines, error);
}

std::optional<Eigen::VectorXd> readStoredParameters(const QString& path, int n) {
    const TextReadResult file = readTextLines(path, 1 << 24);
    if (!file.ok || file.lines.isEmpty()) return std::nullopt;
    const std::optional<int> count = parseInteger(file.lines.first());
    // For n = 3 the first line must hold 3 and the file at least 4 lines; lines beyond those are
    // ignored.
    if (!count || *count != n || file.lines.size() < n + 1) return std::nullopt;
    Eigen::VectorXd p(n);
    for (int i = 0; i < n; ++i) {
        const std::optional<double> v = parseNumber(file.lines[i + 1]);
        if (!v) return std::nullopt;
        p(i) = *v;
    }
    return p;
}

QString optimiserValueText(double value) {
    return FloatToStrF(value, FloatFormat::Exponent, 7, 2);
}

QString optimiserPercentText(double value) {
    return FloatToStrF(value, FloatFormat::Fixed, 15, 8);
}

} // namespace tabulo::nonlinear
