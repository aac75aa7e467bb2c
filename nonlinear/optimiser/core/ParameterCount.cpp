#include "nonlinear/optimiser/core/ParameterCount.h"

#include "shared/core/NumberParse.h"

#include <algorithm>

namespace tabulo::nonlinear {

ParameterCount CountFunctionParameters(const QStringList& sourceLines, ParameterScan scan) {
    ParameterCount result;
    const bool comments = scan == ParameterScan::CommentAware;
    bool block = false; // inside "{ }" or "(* *)", across lines
    for (qsizetype l = 1; l < sourceLines.size(); ++l) {
        const QString line = sourceLines[l].toUpper();
        bool skip = block; // a line comment ends with its line
        const auto at = [&line](qsizetype i, const char* text) {
            return line.mid(i, qsizetype(std::char_traits<char>::length(text))) == QLatin1String(text);
        };
        for (qsizetype i = 0; i < line.size(); ++i) {
            if (comments) {
                if (at(i, "{") || at(i, "(*")) block = skip = true;
                if (at(i, "}") || at(i, "*)")) block = skip = false;
                if (at(i, "//")) skip = true;
            }
            if (skip || !at(i, "P[")) continue;
            const qsizetype close = line.indexOf(QLatin1Char(']'), i + 2);
            if (close < 0) break; // nothing taken from the rest of the line
            QString index = line.mid(i + 2, close - i - 2);
            index.remove(QLatin1Char(' '));
            const std::optional<int> n = parseInteger(index);
            if (!n || *n > kMaxParameterIndex) {
                result.badIndex = true;
                return result;
            }
            result.count = std::max(result.count, *n);
            i = close;
        }
    }
    return result;
}

} // namespace tabulo::nonlinear
