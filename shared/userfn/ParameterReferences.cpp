/*
 * Scans the lines character by character in one pass, carrying the block-comment state from line
 * to line while the "//" state starts afresh on each. Line numbers in the result count from the
 * start of the list, not from firstLine.
 */
#include "shared/userfn/ParameterReferences.h"

#include <algorithm>

namespace tabulo::userfn {

QList<ParameterReference> parameterReferences(const QStringList& lines, qsizetype firstLine,
                                              CommentRule comments) {
    QList<ParameterReference> found;
    const bool skipComments = comments == CommentRule::Skip;
    bool block = false; // inside "{ }" or "(* *)"
    for (qsizetype l = std::max<qsizetype>(firstLine, 0); l < lines.size(); ++l) {
        const QString line = lines[l].toUpper();
        bool lineComment = false; // "//" up to the end of this line
        const auto at = [&line](qsizetype i, QLatin1StringView text) {
            return QStringView(line).mid(i, text.size()) == text;
        };
        for (qsizetype i = 0; i < line.size(); ++i) {
            if (skipComments) {
                if (at(i, QLatin1StringView("{")) || at(i, QLatin1StringView("(*"))) {
                    // One flag serves both bracket styles, so "}" also ends a comment begun with
                    // "(*", and comments do not nest.
                    block = true;
                } else if (at(i, QLatin1StringView("}")) || at(i, QLatin1StringView("*)"))) {
                    block = lineComment = false;
                } else if (at(i, QLatin1StringView("//"))) {
                    lineComment = true;
                }
                if (block || lineComment) continue;
            }
            if (!at(i, QLatin1StringView("P["))) continue;
            const qsizetype close = line.indexOf(QLatin1Char(']'), i + 2);
            if (close < 0) continue; // no reference; comments further on still count
            found.append({l, line.mid(i + 2, close - i - 2)});
            // "p[12]" yields "12" and goes on after the "]". In "P[P[1]]" the text is "P[1", and
            // the inner reference is not reported separately.
            i = close;
        }
    }
    return found;
}

} // namespace tabulo::userfn
