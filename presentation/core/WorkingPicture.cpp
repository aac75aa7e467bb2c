/*
 * Stores one digest per picture folder in the settings and compares it with the file on disk to
 * answer whether the noted edits are still there. Noting, forgetting and asking meet only through
 * the shared key from folderKey, so each must name the same folder. The removal of old object
 * files stands apart from the notes and must run once the new description is in place.
 */
#include "presentation/core/WorkingPicture.h"

#include "presentation/core/PictureFile.h"
#include "presentation/core/PresentationPackage.h"
#include "shared/core/Paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <algorithm>

namespace tabulo::presentation {

namespace {

const QString kNotesGroup = QStringLiteral("EditedPictures");

QString descriptionPath(const QString& presentPath) {
    return resolveCaseInsensitive(joinPath(presentPath, kPictureFileName));
}

// The settings key of a folder: its absolute path, hashed (a key holds no
// slashes).
QString folderKey(const QString& presentPath) {
    // Cleaning the absolute path gives "a/b/" and "a/./b" the same key; symbolic links are not
    // resolved.
    const QString folder = QDir::cleanPath(QFileInfo(presentPath).absoluteFilePath());
    return QString::fromLatin1(QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha1).toHex());
}

// The digest of the folder's description, or "" without one.
QString descriptionDigest(const QString& presentPath) {
    QFile file(descriptionPath(presentPath));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file)) return {};
    return QString::fromLatin1(hash.result().toHex());
}

// The program's settings, in the group of the notes.
struct Notes {
    QSettings settings{QStringLiteral("Program Vexa"), QStringLiteral("Tabulo")};
    Notes() { settings.beginGroup(kNotesGroup); }
};

} // namespace

void noteEditedPicture(const QString& presentPath) {
    const QString digest = descriptionDigest(presentPath);
    if (digest.isEmpty()) return;
    Notes().settings.setValue(folderKey(presentPath), digest);
}

void forgetEditedPicture(const QString& presentPath) {
    Notes().settings.remove(folderKey(presentPath));
}

bool pictureHoldsUnpackedEdits(const QString& presentPath) {
    const QString noted = Notes().settings.value(folderKey(presentPath)).toString();
    // Without the empty test, a folder with neither a note nor a readable description would
    // compare equal, empty with empty.
    return !noted.isEmpty() && noted == descriptionDigest(presentPath);
}

void removeReplacedPictureObjects(const QString& presentPath) {
    // A negative count is taken as no objects, so every numbered bitmap goes; with 2 kept, removal
    // of .bmp files starts at 3.
    const int kept = std::max(0, packagePictureCount(presentPath).pictures);
    const QString stem = joinPath(presentPath, QStringLiteral("IntPresent"));
    for (int n = 1; n <= kMaxPackagePictures; ++n) {
        const QString number = QString::number(n);
        QFile::remove(resolveCaseInsensitive(stem + number + QStringLiteral(".jpg")));
        if (n > kept) QFile::remove(resolveCaseInsensitive(stem + number + QStringLiteral(".bmp")));
    }
}

} // namespace tabulo::presentation
