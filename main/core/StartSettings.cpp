#include "main/core/StartSettings.h"

#include "shared/core/Paths.h"

#include <QDir>
#include <QSettings>

namespace tabulo {

namespace {
const QString kOrganisation = QStringLiteral("Program Vexa");
const QString kApplication = QStringLiteral("Tabulo");
// Nobody's server: the user sets the maker's address.
const QString kDefaultServer = QStringLiteral("http://vexa.invalid");
} // namespace

QString rootFromProgramFolder(const QString& programFolder) {
    QString folder = QDir::cleanPath(QDir::fromNativeSeparators(programFolder));
    const qsizetype slash = folder.lastIndexOf(QLatin1Char('/'));
    const QString last = folder.mid(slash + 1);
    if (last.compare(QLatin1String("ExeS"), Qt::CaseInsensitive) == 0 && slash >= 0)
        folder = folder.left(slash);
    if (folder.isEmpty()) folder = QStringLiteral("/");
    return asFolder(folder);
}

StartRoots readStartRoots(const QString& programFolder) {
    StartRoots roots;
    {
        QSettings settings(kOrganisation, kApplication);
        roots.packageRoot = settings.value(QStringLiteral("ExeS")).toString();
        roots.progDir = settings.value(QStringLiteral("Data")).toString();
    }
    if (!roots.progDir.isEmpty()) {
        roots.packageRoot = asFolder(roots.packageRoot);
        roots.progDir = asFolder(roots.progDir);
        return roots;
    }

    roots.firstStart = true;
    const QString root = rootFromProgramFolder(programFolder);
    roots.packageRoot = root;
    roots.progDir = root;
    {
        QSettings organisation(kOrganisation);
        organisation.setValue(QStringLiteral("PathVexa"), root);
        organisation.sync();
        roots.settingsWriteFailed = organisation.status() != QSettings::NoError;
    }
    QSettings settings(kOrganisation, kApplication);
    settings.setValue(QStringLiteral("Default"), root);
    settings.setValue(QStringLiteral("ExeS"), root);
    settings.setValue(QStringLiteral("Data"), root);
    settings.sync();
    if (settings.status() != QSettings::NoError || !settings.isWritable()) roots.settingsWriteFailed = true;
    return roots;
}

QString versionPageUrl() {
    QSettings settings(kOrganisation, kApplication);
    QString server = settings.value(QLatin1String(VersionServerKey), kDefaultServer).toString().trimmed();
    while (server.endsWith(QLatin1Char('/')))
        server.chop(1);
    return server + QLatin1String(VersionPagePath);
}

} // namespace tabulo
