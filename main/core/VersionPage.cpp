#include "main/core/VersionPage.h"

namespace tabulo {

VersionPageResult parseVersionPage(const QStringList& lines) {
    static const QString marker = QStringLiteral("Tabulo byla provedena");
    static const QString word = QStringLiteral("provedena");
    for (const QString& line : lines) {
        if (!line.contains(marker)) continue;
        const qsizetype at = line.indexOf(word);
        const QString window = line.mid(at + word.size(), 17);
        const qsizetype end = window.indexOf(QLatin1String("</"));
        if (end < 0) return {};
        return {true, window.left(end)};
    }
    return {};
}

bool isLatestVersion(const QString& pageDate) {
    return pageDate.contains(QLatin1String(ReleaseDate));
}

QString versionMessage(const QString& pageDate) {
    QString text = QStringLiteral("Last date of actualization: ") + pageDate + QLatin1Char('\n') +
                   QStringLiteral("Your date of actualization:  ") + QLatin1String(ReleaseDate) +
                   QStringLiteral("\n\n");
    if (isLatestVersion(pageDate))
        text += QStringLiteral("You have the latest version of Tabulo");
    else
        text += QStringLiteral("Connect to Vexa page for actualization? ");
    return text;
}

} // namespace tabulo
