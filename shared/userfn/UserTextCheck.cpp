#include "shared/userfn/UserTextCheck.h"

namespace tabulo::userfn {

namespace {

bool isWordStart(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || c == QLatin1Char('_');
}

bool isWordChar(QChar c) {
    return isWordStart(c) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

// The index after the first `close` at or after `from`, or the text's end.
qsizetype after(const QString& text, QLatin1String close, qsizetype from) {
    const qsizetype at = text.indexOf(close, from);
    return at < 0 ? text.size() : at + close.size();
}

} // namespace

bool endsLibraryEarly(const QStringList& lines) {
    const QString text = lines.join(QLatin1Char('\n'));
    const qsizetype n = text.size();
    const auto next = [&text, n](qsizetype i) { return i + 1 < n ? text[i + 1] : QChar(); };
    bool afterEnd = false; // the last word was `end`
    for (qsizetype i = 0; i < n;) {
        const QChar c = text[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('{')) {
            i = after(text, QLatin1String("}"), i + 1);
        } else if (c == QLatin1Char('(') && next(i) == QLatin1Char('*')) {
            i = after(text, QLatin1String("*)"), i + 2);
        } else if (c == QLatin1Char('/') && next(i) == QLatin1Char('/')) {
            i = after(text, QLatin1String("\n"), i + 2);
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
            if (!escaped && word.compare(QLatin1String("exports"), Qt::CaseInsensitive) == 0) return true;
            afterEnd = !escaped && word.compare(QLatin1String("end"), Qt::CaseInsensitive) == 0;
            i = j;
        } else {
            if (c == QLatin1Char('.') && afterEnd) return true;
            afterEnd = false;
            ++i;
        }
    }
    return false;
}

} // namespace tabulo::userfn
