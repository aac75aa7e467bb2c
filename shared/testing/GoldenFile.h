#pragma once
// Golden files: a produced text file compared line by line with its copy in
// the source tree. With TABULO_UPDATE_GOLDEN set, the copy is rewritten
// instead (review the difference before committing it).

#include <QString>

#include <functional>

namespace tabulo::testing {

// `normalise` maps each produced line before the comparison (placeholders for
// the date, the time and the paths of a test's temporary folder).
void expectMatchesGolden(const QString& producedPath, const QString& goldenPath,
                         const std::function<QString(const QString&)>& normalise = {});

// "{DATE}" and "{TIME}" in place of the scripted clock's date and time as the
// reports print them.
QString withClockPlaceholders(QString line);

} // namespace tabulo::testing
