#pragma once
// Temporary folders and files for tests.

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace tabulo::testing {

class TempRoot {
public:
    TempRoot();
    // Absolute path of `relative` inside the temporary folder.
    QString path(const QString& relative = QString()) const;
    // Creates the folder (and its parents); returns its absolute path.
    QString mkdir(const QString& relative) const;
    // Writes raw bytes (no re-encoding, line ends as given); returns the path.
    QString writeBytes(const QString& relative, const QByteArray& bytes) const;
    QByteArray readBytes(const QString& relative) const;
    // Absolute path of the repository's source tree (for fixtures).
    static QString sourceDir();

private:
    QTemporaryDir m_dir;
};

} // namespace tabulo::testing
