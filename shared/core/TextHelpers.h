#pragma once
// Fixed-width text helpers of the package's file formats. Widths and cuts
// count characters (Unicode code points) after decoding: a character of two
// UTF-16 units (an emoji) is one character, and no cut keeps half of it.

#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <algorithm>

namespace tabulo {

// Every blank (space) removed; other white space stays.
QString RemoveBlanks(const QString& s);
// Cut to 80 characters, then every blank removed.
QString StripBlanks(const QString& s);
// Cut to 80 characters, blank-padded and cut to exactly 10 (20) characters.
QString PadTo10(const QString& s);
QString PadTo20(const QString& s);

// The characters of a text (a pair of UTF-16 units counts once).
qsizetype characterCount(QStringView s);
inline qsizetype characterCount(QLatin1StringView s) {
    return s.size();
}
// How many UTF-16 units the first `count` characters of `s` take (all of
// `s` when it is shorter): the place where a field of `count` characters
// ends. Every cut and every fixed-width reading goes through it.
qsizetype unitsOfCharacters(QStringView s, qsizetype count);
inline qsizetype unitsOfCharacters(QLatin1StringView s, qsizetype count) {
    return std::clamp<qsizetype>(count, 0, s.size());
}

// At most `width` characters: the text cut there.
QString cutToWidth(const QString& s, int width);
// Left-aligned field of exactly `width` characters (cut, or padded with `fill`).
QString padRightTo(const QString& s, int width, QChar fill = QLatin1Char(' '));
// Right-aligned field: leading blanks up to `width` characters; longer text
// is kept whole.
QString padLeftTo(const QString& s, int width);
// The first "," replaced by ".".
QString firstCommaToPoint(QString s);
// The text as a message may show it: control characters (a NUL read from a
// binary file, say) written as "\x00".
QString printableText(const QString& s);

} // namespace tabulo
