#pragma once
// Readable GoogleTest output for Qt texts: a failed comparison of QStrings
// (also inside QStringList and QList) shows the texts, not their bytes.

#include <QString>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
