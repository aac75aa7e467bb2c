#include "shared/core/Paths.h"

#include <QDir>
#include <QFileInfo>

namespace tabulo {

QString joinPath(const QStringList& parts) {
    QString out;
    for (const QString& raw : parts) {
        if (raw.isEmpty()) continue;
        QString part = raw;
        if (out.isEmpty()) {
            out = part;
            continue;
        }
        while (out.endsWith(QLatin1Char('/')) && out.size() > 1) out.chop(1);
        while (part.startsWith(QLatin1Char('/'))) part.remove(0, 1);
        if (out != QLatin1String("/")) out += QLatin1Char('/');
        out += part;
    }
    return out;
}

QString asFolder(const QString& folder) {
    if (folder.isEmpty()) return folder;
    QString f = folder;
    while (f.endsWith(QLatin1Char('/')) && f.size() > 1) f.chop(1);
    return f == QLatin1String("/") ? f : f + QLatin1Char('/');
}

QString resolveCaseInsensitive(const QString& path) {
    if (path.isEmpty() || QFileInfo::exists(path)) return path;
    const bool absolute = path.startsWith(QLatin1Char('/'));
    const bool trailingSlash = path.endsWith(QLatin1Char('/'));
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString current = absolute ? QStringLiteral("/") : QStringLiteral(".");
    QString built = absolute ? QStringLiteral("/") : QString();
    for (int i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        QString next = joinPath(current, part);
        QString chosen = part;
        if (!QFileInfo::exists(next)) {
            const QStringList entries =
                QDir(current).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                        QDir::Name);
            bool found = false;
            for (const QString& e : entries) {
                if (e.compare(part, Qt::CaseInsensitive) == 0) {
                    chosen = e;
                    found = true;
                    break;
                }
            }
            if (!found) return path;
            next = joinPath(current, chosen);
        }
        current = next;
        built = built.isEmpty() ? chosen : joinPath(built, chosen);
    }
    if (trailingSlash) built = asFolder(built);
    return built;
}

QString lowerExtension(const QString& fileName) {
    const QString name = QFileInfo(fileName).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) return {};
    return name.mid(dot + 1).toLower();
}

bool hasExtension(const QString& fileName, const QString& ext) {
    return lowerExtension(fileName) == ext.toLower();
}

} // namespace tabulo
