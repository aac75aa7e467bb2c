/*
 * Compares a produced text file with its stored copy, or rewrites that copy, and masks the
 * scripted clock's date and time in report lines so that they can be compared.
 */
#include "shared/testing/GoldenFile.h"

#include "shared/core/TextFile.h"
#include "shared/testing/ScriptedUiServices.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <gtest/gtest.h>

namespace tabulo::testing {

void expectMatchesGolden(const QString& producedPath, const QString& goldenPath,
                         const std::function<QString(const QString&)>& normalise) {
    const TextReadResult got = readTextLines(producedPath);
    ASSERT_TRUE(got.ok) << producedPath.toStdString();
    QStringList actual;
    for (const QString& l : got.lines)
        actual << (normalise ? normalise(l) : l);
    // The lines are already normalised here, so the stored copy holds placeholders. This branch
    // returns before the line-end check.
    if (qEnvironmentVariableIsSet("TABULO_UPDATE_GOLDEN")) {
        // Stored as the program writes its files (Windows-1250), so the reader
        // decodes the golden copy exactly as it decodes the produced one.
        QDir().mkpath(QFileInfo(goldenPath).path());
        QString error;
        ASSERT_TRUE(writeTextLines(goldenPath, actual, &error)) << error.toStdString();
        return;
    }
    const TextReadResult want = readTextLines(goldenPath);
    ASSERT_TRUE(want.ok) << goldenPath.toStdString();
    // Lines are compared before the counts, so a missing line in the middle is reported where the
    // texts first differ. A failed ASSERT leaves only this function; the calling test runs on.
    for (int i = 0; i < std::min(actual.size(), want.lines.size()); ++i)
        ASSERT_EQ(actual.at(i), want.lines.at(i)) << goldenPath.toStdString() << " line " << i + 1;
    ASSERT_EQ(actual.size(), want.lines.size()) << goldenPath.toStdString();
    QFile raw(producedPath);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    // Looks only at the last two bytes, and an empty file passes.
    if (!bytes.isEmpty()) {
        EXPECT_TRUE(bytes.endsWith("\r\n")) << "CR LF line ends";
    }
}

QString withClockPlaceholders(QString line) {
    // Taken once from a default-built ScriptedUiServices: a clock changed on a test's own instance
    // is not replaced.
    static const QDateTime clock = ScriptedUiServices().clock;
    static const QString date = QLocale::system().toString(clock.date(), QLocale::ShortFormat);
    static const QString time = clock.time().toString(QStringLiteral("HH:mm:ss"));
    line.replace(date, QStringLiteral("{DATE}"));
    line.replace(time, QStringLiteral("{TIME}"));
    return line;
}

} // namespace tabulo::testing
