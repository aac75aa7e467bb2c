#pragma once
// Path handling: parts joined with "/", folder strings ending in "/", and a
// case-insensitive fallback so data folders copied from Windows (where
// "Ridvec" and "ridvec" are one folder) still work.

#include <QString>
#include <QStringList>

namespace tabulo {

// Joins parts with single "/" separators; empty parts are skipped. A trailing
// "/" of the last part is kept.
QString joinPath(const QStringList& parts);
template <typename... Parts> QString joinPath(const QString& first, const Parts&... rest) {
    return joinPath(QStringList{first, QString(rest)...});
}

// The folder with exactly one "/" at its end ("" stays "").
QString asFolder(const QString& folder);

// The existing path that matches `path` when its components are compared
// case-insensitively, component by component (an exact match wins). Returns
// `path` unchanged when nothing matches.
QString resolveCaseInsensitive(const QString& path);

// True when the file name's extension (after the last ".") equals `ext`
// (given without the dot) case-insensitively.
bool hasExtension(const QString& fileName, const QString& ext);
// The extension in lower case, without the dot; "" when there is none.
QString lowerExtension(const QString& fileName);

} // namespace tabulo
