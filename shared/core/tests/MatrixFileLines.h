#pragma once
// Small matrix files for the reader's tests, built line by line.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tabulo::testing {

// The lines as Latin-1 bytes, each ended by CR LF.
inline QByteArray crlf(const QStringList& lines) {
    QByteArray out;
    for (const QString& l : lines)
        out += l.toLatin1() + "\r\n";
    return out;
}

// One column "Mass" with the given value lines, two rows named A and B.
inline QStringList oneColumnFile(const QString& v1, const QString& v2) {
    return {"title",
            "1",
            "2",
            QString("Mass").leftJustified(20),
            v1,
            v2,
            "A                   #",
            "B                   #"};
}

} // namespace tabulo::testing
