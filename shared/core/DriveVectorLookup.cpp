#include "shared/core/DriveVectorLookup.h"

#include "shared/core/NumberParse.h"
#include "shared/core/Paths.h"
#include "shared/core/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tabulo {

namespace {

QStringList rivFiles(const QString& folder) {
    QStringList names;
    const QDir dir(folder);
    if (!dir.exists()) return names;
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
        if (hasExtension(info.fileName(), QStringLiteral("riv"))) names << info.fileName();
    return names;
}

// The entry count on line 2, or -1 when the file has none.
int entryCount(const QString& path) {
    // A drive vector is small; a huge file is no drive vector.
    const TextReadResult read = readTextLines(path, qint64(16) << 20);
    if (!read.ok || read.lines.size() < 2) return -1;
    const std::optional<int> n = parseInteger(read.lines.at(1));
    return n && *n >= 0 ? *n : -1;
}

} // namespace

QString driveVectorLibrary(const QString& progDir, const QString& moduleFolder) {
    return asFolder(resolveCaseInsensitive(
        joinPath(progDir, QStringLiteral("Data"), moduleFolder, QStringLiteral("ridvec"))));
}

DriveVectorCandidates collectDriveVectors(const QString& progDir, const QString& libraryFolder,
                                          int dataColumnCount) {
    DriveVectorCandidates result;
    const QString dataFolder = resolveCaseInsensitive(joinPath(progDir, QStringLiteral("Data")));
    result.workFolder = asFolder(resolveCaseInsensitive(joinPath(dataFolder, QStringLiteral("PracRidVec"))));
    QDir().mkpath(result.workFolder);
    for (const QString& name : rivFiles(result.workFolder))
        QFile::remove(result.workFolder + name);

    const QString library = asFolder(libraryFolder);
    for (const QString& name : rivFiles(library)) {
        const int n = entryCount(library + name);
        if (n < 0) {
            result.skipped << name;
            continue;
        }
        if (dataColumnCount != n + 1) continue;
        result.found = true;
        // QFile::copy never overwrites an existing file.
        if (QFile::copy(library + name, result.workFolder + name)) result.copied << name;
    }
    return result;
}

} // namespace tabulo
