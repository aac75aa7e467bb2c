#pragma once
// The program's settings in place of the Windows registry: organisation
// "Program Vexa", application "Tabulo", values "ExeS" (package root), "Data"
// (data root) and "Default"; the organisation-wide "PathVexa"; and the
// address of the product page that the version check reads.

#include <QString>

namespace tabulo {

struct StartRoots {
    QString packageRoot; // ends with "/"
    QString progDir;     // the data root, ends with "/"
    bool firstStart = false;
    bool settingsWriteFailed = false; // the first start could not store the roots
};

// The package root of a program in `programFolder`: the folder itself, less a
// final "ExeS" component, ending with "/".
QString rootFromProgramFolder(const QString& programFolder);

// Reads the roots; when "Data" is empty (first start) both roots become the
// root of `programFolder` and are written to the settings.
StartRoots readStartRoots(const QString& programFolder);

// The product page of the version check: the server setting (scheme, host
// and port) followed by the path "/Vexa/".
QString versionPageUrl();
inline constexpr const char* VersionPagePath = "/Vexa/";
// The key of the server setting, for users and tests.
inline constexpr const char* VersionServerKey = "VersionCheck/Server";

} // namespace tabulo
