#include "shared/core/TextHelpers.h"

namespace tabulo {

QString RemoveBlanks(const QString& s) {
    QString r = s;
    r.remove(QLatin1Char(' '));
    return r;
}

QString cutToWidth(const QString& s, int width) {
    if (s.size() <= width) return s;
    if (width > 0 && s[width - 1].isHighSurrogate() && s[width].isLowSurrogate()) return s.left(width - 1);
    return s.left(width);
}

QString StripBlanks(const QString& s) {
    return RemoveBlanks(cutToWidth(s, 80));
}

QString padRightTo(const QString& s, int width) {
    return cutToWidth(s, width).leftJustified(width, QLatin1Char(' '));
}

QString PadTo10(const QString& s) {
    return padRightTo(s, 10);
}

QString PadTo20(const QString& s) {
    return padRightTo(s, 20);
}

QString padLeftTo(const QString& s, int width) { return s.rightJustified(width, QLatin1Char(' ')); }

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
