#pragma once
// Readable GoogleTest output for Qt values: a failed comparison of QStrings
// (also inside QStringList and QList) shows the texts, of QRects the
// corner and size, not their bytes.

#include <QRect>
#include <QString>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QRect& rect, std::ostream* os) {
    *os << rect.x() << ',' << rect.y() << ' ' << rect.width() << 'x' << rect.height();
}
