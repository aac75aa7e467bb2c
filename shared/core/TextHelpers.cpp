/*
 * Cuts, pads and cleans text for fixed-width fields, measured in characters, not UTF-16 units.
 * unitsOfCharacters finds where a field ends, cutToWidth cuts there, and the right-padding helpers
 * and StripBlanks build on that cut. No state is kept between calls.
 */
#include "shared/core/TextHelpers.h"

namespace tabulo {

QString RemoveBlanks(const QString& s) {
    QString r = s;
    r.remove(QLatin1Char(' '));
    return r;
}

qsizetype characterCount(QStringView s) {
    qsizetype count = s.size();
    // Each high-low surrogate pair takes one off the unit count: "a" and an emoji are 3 units but
    // 2 characters. A lone surrogate still counts as one.
    for (qsizetype i = 1; i < s.size(); ++i)
        if (s[i].isLowSurrogate() && s[i - 1].isHighSurrogate()) --count;
    return count;
}

qsizetype unitsOfCharacters(QStringView s, qsizetype count) {
    if (count <= 0) return 0;
    qsizetype units = 0;
    for (qsizetype taken = 0; taken < count && units < s.size(); ++taken) {
        // A high surrogate at the very end is taken alone, so the unit after it is not read.
        const bool pair = s[units].isHighSurrogate() && units + 1 < s.size() && s[units + 1].isLowSurrogate();
        units += pair ? 2 : 1;
    }
    return units;
}

QString cutToWidth(const QString& s, int width) {
    // A text of no more units than the width has no more characters.
    if (s.size() <= width) return s;
    return s.left(unitsOfCharacters(s, width));
}

QString StripBlanks(const QString& s) {
    return RemoveBlanks(cutToWidth(s, 80));
}

QString padRightTo(const QString& s, int width, QChar fill) {
    QString field = cutToWidth(s, width);
    // Counted in characters: one emoji padded to 10 gets 9 fills and is 11 units long.
    const qsizetype missing = width - characterCount(field);
    if (missing > 0) field.append(QString(missing, fill));
    return field;
}

QString PadTo10(const QString& s) {
    return padRightTo(s, 10);
}

QString PadTo20(const QString& s) {
    return padRightTo(s, 20);
}

QString padLeftTo(const QString& s, int width) {
    const qsizetype missing = width - characterCount(s);
    return missing > 0 ? QString(missing, QLatin1Char(' ')) + s : s;
}

QString firstCommaToPoint(QString s) {
    const qsizetype i = s.indexOf(QLatin1Char(','));
    if (i >= 0) s[i] = QLatin1Char('.');
    return s;
}

QString printableText(const QString& s) {
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0))
            out += QStringLiteral("\\x%1").arg(int(u), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

} // namespace tabulo
