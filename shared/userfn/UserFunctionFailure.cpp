#include "shared/userfn/UserFunctionFailure.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace tabulo::userfn {

namespace {

// The host's reason as the end of a sentence: "no result within 10 s."
QString ended(QString text) {
    text = text.trimmed();
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('.'))) text += QLatin1Char('.');
    return text;
}

// ... or as a sentence of its own: "No result within 10 s."
QString sentence(QString text) {
    text = ended(text);
    if (!text.isEmpty()) text[0] = text[0].toUpper();
    return text;
}

bool isError(const CompilerMessage& m) {
    return m.kind == QLatin1String("Error") || m.kind == QLatin1String("Fatal");
}

// The lines that close every failed compile and say nothing about why.
bool isSummary(const CompilerMessage& m) {
    static const QRegularExpression summary(QStringLiteral(
        R"(^(There were \d+ errors? compiling module, stopping|Compilation aborted|.* returned an )"
        R"(error exitcode.*)$)"));
    return summary.match(m.text.trimmed()).hasMatch();
}

// The place after the last character of the text's last non-blank line
// (1-based line and column); line 1, column 1 for a blank text.
std::pair<int, int> endOfText(const QStringList& text) {
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        qsizetype length = text[i].size();
        while (length > 0 && text[i][length - 1].isSpace())
            --length;
        if (length > 0) return {int(i) + 1, int(length) + 1};
    }
    return {1, 1};
}

QString placed(int line, int column, const QString& text) {
    const QString place = column > 0 ? QStringLiteral("Line %1, column %2: ").arg(line).arg(column)
                                     : QStringLiteral("Line %1: ").arg(line);
    return place + text;
}

} // namespace

QString withReasons(const QString& message, const QStringList& reasons) {
    QStringList given;
    for (const QString& r : reasons)
        if (!r.isEmpty()) given << r;
    return given.isEmpty() ? message : message + QStringLiteral("\n\n") + given.join(QLatin1Char('\n'));
}

QString callFailureReason(const CallResult& call) {
    return call.ok ? QString() : QStringLiteral("The function failed: ") + ended(call.reason);
}

QString loadFailureReason(const LoadResult& load) {
    if (load.loaded()) return {};
    if (failedInItsOwnCode(load))
        return QStringLiteral("The library was built, but its own code failed while it was loaded: ") +
               ended(load.reason);
    return sentence(load.reason);
}

QStringList compileErrorsInText(const CompileResult& compile, const QStringList& text, int firstLine) {
    const QString source = QFileInfo(compile.sourcePath).fileName();
    const int lastLine = firstLine + int(text.size()) - 1;
    QStringList inSource, other;
    for (const CompilerMessage& m : compile.messages) {
        if (!isError(m) || isSummary(m)) continue;
        if (m.line <= 0 || m.file.compare(source, Qt::CaseInsensitive) != 0) {
            other << m.text;
        } else if (m.line < firstLine) {
            inSource << m.text; // in the lines before the text: no place in it
        } else if (m.line <= lastLine) {
            inSource << placed(m.line - firstLine + 1, m.column, m.text);
        } else {
            const auto [line, column] = endOfText(text);
            inSource << placed(line, column, m.text);
        }
    }
    return inSource.isEmpty() ? other : inSource;
}

} // namespace tabulo::userfn
