#include "shared/core/TextFile.h"

#include "shared/core/Cp1250Codec.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace tabulo {

QStringList splitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines.append(text.mid(start, i - start));
            if (c == QLatin1Char('\r') && i + 1 < n && text[i + 1] == QLatin1Char('\n')) ++i;
            start = i + 1;
        }
    }
    if (start < n) lines.append(text.mid(start));
    return lines;
}

TextReadResult readTextLines(const QString& path, qint64 maxBytes) {
    TextReadResult result;
    QFile file(path);
    if (!file.exists()) {
        result.error = QStringLiteral("File not found: ") + path;
        return result;
    }
    if (QFileInfo(path).isDir()) {
        result.error = QStringLiteral("Not a file: ") + path;
        return result;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("Cannot open file: ") + path + QStringLiteral(" (") + file.errorString() +
                       QStringLiteral(")");
        return result;
    }
    if (file.size() > maxBytes) {
        result.error = QStringLiteral("File is too large: ") + path;
        return result;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.error = QStringLiteral("Read error in file: ") + path + QStringLiteral(" (") + file.errorString() +
                       QStringLiteral(")");
        return result;
    }
    result.bytes = bytes.size();
    result.lines = splitLines(decodeFileText(bytes));
    result.ok = true;
    return result;
}

bool writeTextLines(const QString& path, const QStringList& lines, QString* error) {
    QByteArray bytes;
    qsizetype total = 0;
    for (const QString& l : lines) total += l.size() + 2;
    bytes.reserve(total);
    for (const QString& l : lines) {
        bytes += encodeCp1250(l);
        bytes += "\r\n";
    }
    return writeFileAtomically(path, bytes, error);
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error) *error = QStringLiteral("Cannot write file: ") + path + QStringLiteral(" (") + file.errorString() + QStringLiteral(")");
        return false;
    }
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        if (error) *error = QStringLiteral("Cannot write file: ") + path + QStringLiteral(" (") + file.errorString() + QStringLiteral(")");
        file.cancelWriting();
        return false;
    }
    return true;
}

} // namespace tabulo
