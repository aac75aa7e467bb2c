#include "shared/testing/TempRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tabulo::testing {

TempRoot::TempRoot() = default;

QString TempRoot::path(const QString& relative) const {
    return relative.isEmpty() ? m_dir.path() : m_dir.path() + QLatin1Char('/') + relative;
}

QString TempRoot::mkdir(const QString& relative) const {
    const QString p = path(relative);
    QDir().mkpath(p);
    return p;
}

QString TempRoot::writeBytes(const QString& relative, const QByteArray& bytes) const {
    const QString p = path(relative);
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    return p;
}

QByteArray TempRoot::readBytes(const QString& relative) const {
    QFile f(path(relative));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

QString TempRoot::sourceDir() {
    const QString set = qEnvironmentVariable("TABULO_TEST_SOURCE_DIR");
    return set.isEmpty() ? QStringLiteral(TABULO_SOURCE_DIR) : set;
}

} // namespace tabulo::testing
