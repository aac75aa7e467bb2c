#include "shared/core/TextHelpers.h"

namespace tabulo {

QString RemoveBlanks(const QString& s) {
    QString r = s;
    r.remove(QLatin1Char(' '));
    return r;
}

QString StripBlanks(const QString& s) { return RemoveBlanks(s.left(80)); }

QString padRightTo(const QString& s, int width) { return s.left(width).leftJustified(width, QLatin1Char(' ')); }

QString PadTo10(const QString& s) { return padRightTo(s.left(80), 10); }

QString PadTo20(const QString& s) { return padRightTo(s.left(80), 20); }

QString padLeftTo(const QString& s, int width) { return s.rightJustified(width, QLatin1Char(' ')); }

QString firstCommaToPoint(QString s) {
    const qsizetype i = s.indexOf(QLatin1Char(','));
    if (i >= 0) s[i] = QLatin1Char('.');
    return s;
}

} // namespace tabulo
