#pragma once
// A text file read at once and decoded once, and walked line by line without
// copying. A file of ASCII bytes (nearly every matrix file) stays in its bytes
// and is read through Latin-1 views; any other file is decoded by the rule of
// decodeFileText (Windows-1250 unless UTF-8 is plain) and read through UTF-16
// views. Readers are written once for both as templates on the view type
// (see `visitLines`).

#include "shared/core/Cp1250Codec.h"
#include "shared/core/FileSizeLimit.h"

#include <QByteArray>
#include <QLatin1StringView>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace tabulo {

struct FileText {
    bool ok = false;
    qint64 bytes = 0; // the file's size
    QString error;    // a user-facing message when !ok
    bool ascii = true;
    QByteArray asciiText; // the file's bytes when `ascii`
    QString text;         // the decoded file otherwise
};

// Reads a whole file; files larger than `maxBytes` are refused. A file that
// is not ASCII is decoded by decodeFileText with `evidence`.
FileText readFileText(const QString& path, qint64 maxBytes = kMaxTextFileBytes,
                      Utf8Evidence evidence = Utf8Evidence::Markers);

// The lines of a text (CR LF, LF or CR), one after the other; a final line
// end does not add an empty line. A copy of the walker remembers its place,
// so a reader can come back to it.
template <typename View> class TextLines {
public:
    explicit TextLines(View text) : m_text(text) {}

    bool atEnd() const { return m_pos >= m_text.size(); }
    // The lines not read yet (counted once, on the first call).
    qsizetype remaining() const;
    View next();
    // The lines not read yet, as strings.
    QStringList rest();

private:
    View m_text;
    qsizetype m_pos = 0;
};

template <typename View> View TextLines<View>::next() {
    const qsizetype n = m_text.size();
    const qsizetype start = m_pos;
    qsizetype i = start;
    while (i < n) {
        const char16_t c = m_text[i].unicode();
        if (c == u'\r' || c == u'\n') break;
        ++i;
    }
    m_pos = i;
    if (i < n) {
        const bool crlf = m_text[i].unicode() == u'\r' && i + 1 < n && m_text[i + 1].unicode() == u'\n';
        m_pos = i + (crlf ? 2 : 1);
    }
    return m_text.sliced(start, i - start);
}

template <typename View> qsizetype TextLines<View>::remaining() const {
    const qsizetype n = m_text.size();
    qsizetype count = 0;
    qsizetype i = m_pos;
    for (; i < n; ++i) {
        const char16_t c = m_text[i].unicode();
        if (c == u'\n' || (c == u'\r' && !(i + 1 < n && m_text[i + 1].unicode() == u'\n'))) ++count;
    }
    // A last line without a line end.
    if (m_pos < n) {
        const char16_t last = m_text[n - 1].unicode();
        if (last != u'\n' && last != u'\r') ++count;
    }
    return count;
}

template <typename View> QStringList TextLines<View>::rest() {
    QStringList lines;
    while (!atEnd())
        lines.append(next().toString());
    return lines;
}

// Calls `f` with the file's lines as TextLines<QLatin1StringView> (an ASCII
// file) or TextLines<QStringView>.
template <typename F> decltype(auto) visitLines(const FileText& file, F&& f) {
    if (file.ascii) return f(TextLines<QLatin1StringView>(QLatin1StringView(file.asciiText)));
    return f(TextLines<QStringView>(QStringView(file.text)));
}

} // namespace tabulo
