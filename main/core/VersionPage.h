#pragma once
// Reading the release date off the product page that the version check
// downloads. Only parsed as text; nothing from the page is run.

#include <QString>
#include <QStringList>

namespace tabulo {

// The release date built into this program, as the page writes dates.
inline constexpr const char* ReleaseDate = "12. 12. 2018.";

struct VersionPageResult {
    bool ok = false; // false: "Error on Vexa page"
    QString date;    // the page's date, with any leading blank
};

// The first line holding "Tabulo byla provedena"; in it, the 17 characters
// after the first "provedena", up to the first "</", which must lie within them.
VersionPageResult parseVersionPage(const QStringList& lines);

// True when the page's date contains the built-in release date.
bool isLatestVersion(const QString& pageDate);

// The information text: both dates, then the verdict or the question.
QString versionMessage(const QString& pageDate);

} // namespace tabulo
