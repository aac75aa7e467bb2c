#pragma once
// Fixed-width text helpers of the package's file formats. Widths count
// characters after decoding.

#include <QString>

namespace tabulo {

// Every blank (space) removed; other white space stays.
QString RemoveBlanks(const QString& s);
// Cut to 80 characters, then every blank removed.
QString StripBlanks(const QString& s);
// Cut to 80 characters, blank-padded and cut to exactly 10 (20) characters.
QString PadTo10(const QString& s);
QString PadTo20(const QString& s);
// At most `width` characters: the text cut there, or one character shorter
// where the cut would split a character that takes two UTF-16 units.
QString cutToWidth(const QString& s, int width);
// Left-aligned field of exactly `width` characters (cut or blank-padded).
QString padRightTo(const QString& s, int width);
// Right-aligned field: leading blanks up to `width`; longer text is kept whole.
QString padLeftTo(const QString& s, int width);
// The first "," replaced by ".".
QString firstCommaToPoint(QString s);
// The text as a message may show it: control characters (a NUL read from a
// binary file, say) written as "\x00".
QString printableText(const QString& s);

} // namespace tabulo
