#include "shared/userfn/UserTextCheck.h"

#include <QSet>

namespace tabulo::userfn {

namespace {

bool isWordStart(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || c == QLatin1Char('_');
}

bool isWordChar(QChar c) {
    return isWordStart(c) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

// The index of the first `close` at or after `from`, or the text's end.
qsizetype closing(const QString& text, QLatin1String close, qsizetype from) {
    const qsizetype at = text.indexOf(close, from);
    return at < 0 ? text.size() : at;
}

// The refused directive among the comma-separated items of a directive's
// body (the text after "$"), or "".
QString refusedIn(QStringView body) {
    static const QSet<QString> refused{
        // macros
        QStringLiteral("MACRO"), QStringLiteral("DEFINE"), QStringLiteral("DEFINEC"), QStringLiteral("SETC"),
        // other files
        QStringLiteral("I"), QStringLiteral("INCLUDE"), QStringLiteral("L"), QStringLiteral("LINK"),
        QStringLiteral("R"), QStringLiteral("RESOURCE"), QStringLiteral("LINKLIB"),
        QStringLiteral("LINKFRAMEWORK"), QStringLiteral("INCLUDEPATH"), QStringLiteral("UNITPATH"),
        QStringLiteral("OBJECTPATH"), QStringLiteral("LIBRARYPATH"), QStringLiteral("FRAMEWORKPATH"),
        // how the text is read
        QStringLiteral("MODE"), QStringLiteral("MODESWITCH")};
    for (QStringView item : body.split(QLatin1Char(','))) {
        item = item.trimmed();
        qsizetype n = 0;
        while (n < item.size() && isWordChar(item[n]))
            ++n;
        const QString name = item.left(n).toString().toUpper();
        if (!refused.contains(name)) continue;
        // $I+, $L-, $R+: the switches of the same letters.
        const bool isSwitch = name.size() == 1 && n < item.size() &&
                              (item[n] == QLatin1Char('+') || item[n] == QLatin1Char('-'));
        if (!isSwitch) return name;
    }
    return {};
}

struct Scan {
    bool endsLibrary = false;
    QString directive;
};

Scan scan(const QStringList& lines) {
    Scan out;
    const QString text = lines.join(QLatin1Char('\n'));
    const qsizetype n = text.size();
    const auto next = [&text, n](qsizetype i) { return i + 1 < n ? text[i + 1] : QChar(); };
    // A comment from `open` (its length `skip`) to `close`; a directive when
    // it starts with "$".
    const auto comment = [&](qsizetype i, qsizetype skip, QLatin1String close) {
        const qsizetype bodyStart = i + skip;
        const qsizetype end = closing(text, close, bodyStart);
        if (out.directive.isEmpty() && bodyStart < n && text[bodyStart] == QLatin1Char('$'))
            out.directive = refusedIn(QStringView(text).mid(bodyStart + 1, end - bodyStart - 1));
        return end < n ? end + close.size() : n;
    };
    bool afterEnd = false; // the last word was `end`
    for (qsizetype i = 0; i < n;) {
        const QChar c = text[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('{')) {
            i = comment(i, 1, QLatin1String("}"));
        } else if (c == QLatin1Char('(') && next(i) == QLatin1Char('*')) {
            i = comment(i, 2, QLatin1String("*)"));
        } else if (c == QLatin1Char('/') && next(i) == QLatin1Char('/')) {
            const qsizetype end = closing(text, QLatin1String("\n"), i + 2);
            i = end < n ? end + 1 : n;
        } else if (c == QLatin1Char('\'')) {
            // A string ends at its quote or at the line's end; '' inside is
            // two strings in a row here, which reads the same.
            qsizetype j = i + 1;
            while (j < n && text[j] != QLatin1Char('\'') && text[j] != QLatin1Char('\n'))
                ++j;
            i = j + 1;
            afterEnd = false;
        } else if (isWordStart(c) || (c == QLatin1Char('&') && isWordStart(next(i)))) {
            const bool escaped = c == QLatin1Char('&');
            const qsizetype start = escaped ? i + 1 : i;
            qsizetype j = start;
            while (j < n && isWordChar(text[j]))
                ++j;
            const QStringView word = QStringView(text).mid(start, j - start);
            if (!escaped && word.compare(QLatin1String("exports"), Qt::CaseInsensitive) == 0)
                out.endsLibrary = true;
            afterEnd = !escaped && word.compare(QLatin1String("end"), Qt::CaseInsensitive) == 0;
            i = j;
        } else {
            if (c == QLatin1Char('.') && afterEnd) out.endsLibrary = true;
            afterEnd = false;
            ++i;
        }
    }
    return out;
}

} // namespace

bool endsLibraryEarly(const QStringList& lines) {
    return scan(lines).endsLibrary;
}

QString refusedDirective(const QStringList& lines) {
    return scan(lines).directive;
}

QString userTextProblem(const QStringList& lines) {
    const Scan s = scan(lines);
    if (!s.directive.isEmpty())
        return QStringLiteral("The function text must not use the compiler directive $") + s.directive +
               QStringLiteral(
                   ": a function may not define macros, bring in other files or change how its text is read");
    return s.endsLibrary ? kEndsLibraryText : QString();
}

} // namespace tabulo::userfn
