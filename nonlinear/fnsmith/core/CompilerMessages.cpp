/*
 * Carries the compiler's output to the editor in three stages. errorFileLines flattens the parsed
 * output into text lines, readCompilerMessages reads such lines back and works out the user's code
 * line, and placeMessages weaves the messages in under the function's lines. The stages share only
 * that text and the numbering of code lines, which has to agree with how regressionLibrarySource
 * lays out the source, or messages land under the wrong line.
 */
#include "nonlinear/fnsmith/core/CompilerMessages.h"

#include "nonlinear/fnsmith/core/RegressionFunction.h"
#include "shared/userfn/UserFunctionCompiler.h"

#include <QRegularExpression>
#include <map>

namespace tabulo::nonlinear {

namespace {

// Free Pascal's closing lines, which repeat what the messages already say.
bool isSummary(const userfn::CompilerMessage& m) {
    static const QRegularExpression summary(
        QStringLiteral(R"(^There were \d+ errors compiling module, stopping$|^Compilation aborted$|)"
                       R"(returned an error exitcode)"));
    return summary.match(m.text).hasMatch();
}

// Folds the kinds onto the three markers that readCompilerMessages searches for; a line that kept
// "Fatal:" or "Note:" would be skipped there.
QString editorKind(const QString& kind) {
    if (kind == QLatin1String("Fatal")) return QStringLiteral("Error");
    if (kind == QLatin1String("Note")) return QStringLiteral("Hint");
    return kind;
}

} // namespace

QStringList errorFileLines(const QString& compilerOutput) {
    QStringList lines;
    for (const userfn::CompilerMessage& m : userfn::parseCompilerMessages(compilerOutput)) {
        if (isSummary(m)) continue;
        const QString message = editorKind(m.kind) + QStringLiteral(": ") + m.text;
        lines << (m.line > 0
                      ? m.file + QLatin1Char('(') + QString::number(m.line) + QStringLiteral(") ") + message
                      : message);
    }
    return lines;
}

QList<EditorMessage> readCompilerMessages(const QStringList& errorLines) {
    static const QLatin1StringView markers[] = {QLatin1StringView("Error:"), QLatin1StringView("Warning:"),
                                                QLatin1StringView("Hint:")};
    QList<EditorMessage> messages;
    for (const QString& line : errorLines) {
        if (messages.size() >= kMaxCompilerMessages) break;
        qsizetype marker = -1;
        for (const QLatin1StringView m : markers) {
            const qsizetype at = line.indexOf(m);
            // The earliest marker wins, so a "dpr(" quoted later in the message text is not taken
            // for the place.
            if (at >= 0 && (marker < 0 || at < marker)) marker = at;
        }
        if (marker < 0) continue;
        EditorMessage message;
        message.text = line.trimmed();
        // The place "dpr(L)" before the marker, however long L is.
        const qsizetype open = line.indexOf(QLatin1StringView("dpr("));
        const qsizetype close = open >= 0 ? line.indexOf(QLatin1Char(')'), open + 4) : -1;
        if (open >= 0 && close >= 0 && close < marker) {
            const QString number = line.mid(open + 4, close - open - 4);
            bool ok = !number.isEmpty();
            for (const QChar c : number)
                ok = ok && c.isDigit() && c.unicode() < 128;
            // Nine digits fit an int; a longer number gives 0, and the message then keeps its
            // whole line and has no code line.
            const long long l = ok && number.size() <= 9 ? number.toLongLong() : 0;
            if (ok && l > 0) {
                message.codeLine = int(l - kFunctionHeaderLines);
                message.text = line.mid(close + 1);
            }
        }
        messages << message;
    }
    return messages;
}

MessagePlacement placeMessages(const QStringList& functionLines, const QList<EditorMessage>& messages,
                               bool compileFailed) {
    // Equal keys keep their insertion order, so several messages for one line stay in the
    // compiler's order. The map points into `messages`.
    std::multimap<int, const EditorMessage*> byLine;
    for (const EditorMessage& m : messages)
        if (m.codeLine) byLine.emplace(*m.codeLine, &m);

    MessagePlacement p;
    int code = 0;
    for (const QString& line : functionLines) {
        p.lines << line;
        if (!isCodeLine(line)) continue;
        ++code;
        const auto [first, last] = byLine.equal_range(code);
        for (auto it = first; it != last; ++it) {
            // The size before the append is the index the message is about to get.
            p.messageLines << p.lines.size();
            p.lines << it->second->text;
            p.placed = true;
        }
    }

    QStringList others;
    // A code line of 0 or less (the header) matches neither this test nor the count above, so it
    // is dropped.
    for (const EditorMessage& m : messages)
        if (!m.codeLine || *m.codeLine > code) others << m.text;
    QString summary = !p.placed       ? QStringLiteral("No errors messages in code text")
                      : compileFailed ? QStringLiteral("Error messages in code text")
                                      : QStringLiteral("Warnings or hints in code text");
    if (!others.isEmpty()) summary += QStringLiteral(", other errors:");
    p.pane << summary << others;
    return p;
}

} // namespace tabulo::nonlinear
