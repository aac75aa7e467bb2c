#include "shared/userfn/UserTextCheck.h"

#include <QSet>
#include <vector>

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

bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

bool isSign(QChar c) {
    return c == QLatin1Char('+') || c == QLatin1Char('-');
}

// A switch whose sign stands apart from its letter: Free Pascal reads
// "{$I -}" as the file "-" to bring in and "{$R +}" as the resource "+.res";
// the sign belongs right after the letter ("{$I- }").
struct SignMove {
    qsizetype letterEnd; // where the sign belongs
    qsizetype sign;      // where it stands
};

// The refused directive among the comma-separated items of a directive's
// body text[from, to) (the text after "$"), or "". Switches of the refused
// letters ("I+", "R -") pass; those whose sign stands apart go to `moves`.
QString refusedIn(const QString& text, qsizetype from, qsizetype to, std::vector<SignMove>* moves) {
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
    for (qsizetype item = from; item <= to;) {
        qsizetype end = text.indexOf(QLatin1Char(','), item);
        if (end < 0 || end > to) end = to;
        qsizetype i = item;
        while (i < end && text[i].isSpace())
            ++i;
        const qsizetype nameStart = i;
        while (i < end && isWordChar(text[i]))
            ++i;
        const QString name = text.mid(nameStart, i - nameStart).toUpper();
        if (refused.contains(name)) {
            // $I+, $L-, $R +: a one-letter name, its sign and nothing but
            // blanks behind it (Free Pascal takes "{$I-x}" for the switch,
            // but "{$I -x}" for the file "-x").
            const qsizetype letterEnd = i;
            while (i < end && isBlank(text[i]))
                ++i;
            const qsizetype sign = i;
            bool isSwitch = name.size() == 1 && sign < end && isSign(text[sign]);
            if (isSwitch && sign > letterEnd) {
                for (qsizetype j = sign + 1; j < end; ++j)
                    if (!text[j].isSpace()) isSwitch = false;
                if (isSwitch && moves) moves->push_back({letterEnd, sign});
            }
            if (!isSwitch) return name;
        }
        item = end + 1;
    }
    return {};
}

struct Scan {
    bool endsLibrary = false;
    QString directive;
    std::vector<SignMove> moves;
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
        if (bodyStart < n && text[bodyStart] == QLatin1Char('$')) {
            const QString refused = refusedIn(text, bodyStart + 1, end, &out.moves);
            if (out.directive.isEmpty()) out.directive = refused;
        }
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

namespace {

QString directiveProblem(const QString& directive) {
    return QStringLiteral("The function text must not use the compiler directive $") + directive +
           QStringLiteral(
               ": a function may not define macros, bring in other files or change how its text is read");
}

} // namespace

QString userTextProblem(const QStringList& lines) {
    const Scan s = scan(lines);
    if (!s.directive.isEmpty()) return directiveProblem(s.directive);
    return s.endsLibrary ? kEndsLibraryText : QString();
}

QString libraryTextProblem(const QStringList& lines) {
    const QString directive = refusedDirective(lines);
    return directive.isEmpty() ? QString() : directiveProblem(directive);
}

QStringList withSwitchSignsClosedUp(const QStringList& lines) {
    const Scan s = scan(lines);
    if (s.moves.empty()) return lines;
    QString text = lines.join(QLatin1Char('\n'));
    for (const SignMove& m : s.moves) {
        const QChar sign = text[m.sign];
        for (qsizetype j = m.sign; j > m.letterEnd; --j)
            text[j] = text[j - 1];
        text[m.letterEnd] = sign;
    }
    return text.split(QLatin1Char('\n'));
}

} // namespace tabulo::userfn
