#pragma once
// The presentation package (".prp"): one file that carries a page with its
// picture: the JPEG files of the picture's bitmap objects, "IntPresent.prs"
// and "IntPresent.prt", behind a directory of their sizes.
//
//   offset 0      the directory: 103 lines of a number padded with blanks
//                 to 10 characters (sizes of the .prs and .prt parts, the
//                 picture count N, the sizes of pictures 1 to 100), then
//                 "Konec Pracovniho souboru"; CR LF after each (1262 bytes)
//   1262          a filler byte 0
//   1263          the pictures 1 to N back to back, then the .prs, then the
//                 .prt; the file ends there
//
// Packing writes into a temporary file that replaces the package only when
// complete; unpacking checks the whole directory against the file first,
// reads and checks every part and every value in it, and only then replaces
// the working files, all of them together. The names of the unpacked files
// are always the working files' own.

#include "presentation/core/PageSettings.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <functional>
#include <optional>

namespace tabulo::presentation {

inline constexpr int kPackageDirectoryBytes = 1262;
inline constexpr qint64 kPackageDataOffset = 1263;
inline constexpr int kMaxPackagePictures = 100;
inline const QString kPackageEndLine = QStringLiteral("Konec Pracovniho souboru");
inline const QString kTooManyPictures = QStringLiteral("More than 100 pictures can not be packed");
inline const QString kReservedPackageName = QStringLiteral("This name is reserved for working files");

// The number as decimal text, padded on the right with blanks to 10
// characters (a longer one is cut to 10).
QString PadNumber10(qint64 number);

struct PackageDirectory {
    qint64 prsSize = 0;
    qint64 prtSize = 0;
    int pictures = 0;
    std::array<qint64, kMaxPackagePictures> pictureSizes{};
    bool operator==(const PackageDirectory&) const = default;
};

QByteArray encodePackageDirectory(const PackageDirectory& d);
// The directory of a package `fileSize` bytes long, from its first bytes, or
// why it is not one: not 104 lines, a count that is no whole number from 0
// to 9 999 999 999, more than 100 pictures, another closing line, or parts
// that end beyond the file.
struct DirectoryRead {
    PackageDirectory directory;
    QString where; // the line it is about ("line 3 (picture count)"), or ""
    QString why;   // "" when it reads
    bool ok() const { return why.isEmpty(); }
};
DirectoryRead parsePackageDirectory(const QByteArray& head, qint64 fileSize);

// The file of bitmap object n in the presentation folder: "IntPresent" + n + ".jpg".
QString packagePictureName(int n);

// Progress of a pack or unpack: called once per part.
using PackageProgress = std::function<void()>;

// Why a picture part cannot be shown as a bitmap object ("" when it can).
// Reading images is the drawing layer's: the caller passes its reader.
using PicturePartCheck = std::function<QString(const QByteArray& bytes)>;

// Packs the folder's "IntPresent1.jpg" ... "IntPresent<N>.jpg",
// "IntPresent.prs" and "IntPresent.prt" into `package`. Returns "" or the
// message: "IntPresent" + n + ".jpg was not found !", "IntPresent" + n +
// ".jpg cannot be packed: " + why `checkPicture` (when given) refuses it,
// "IntPresent.prs was not found !", "IntPresent.prt was not found !",
// kTooManyPictures, or a write error; the old package then stays as it was.
QString packPresentation(const QString& folder, int pictures, const QString& package,
                         const PicturePartCheck& checkPicture = {}, const PackageProgress& progress = {});

struct PictureCountRead {
    QString error; // "" or the message
    int pictures = 0;
    bool ok() const { return error.isEmpty(); }
};
// The number of pictures (bitmap objects) that the folder's "IntPresent.prs"
// declares in its line 2, as a package takes them: "IntPresent.prs was not
// found" without the file, the conversion error for a line that is no
// number, kTooManyPictures above 100.
PictureCountRead packagePictureCount(const QString& folder);

// The package's name, the part and the place in it, and what is wrong there:
// "File package <package> is damaged: <part>, <where>: <why>".
QString packageDamagedText(const QString& package, const QString& part, const QString& where,
                           const QString& why);

struct UnpackResult {
    QString error; // "" or the message; the working files are then unchanged
    PackageDirectory directory;
    PageSettings settings; // the settings part as read
    PageNumbers numbers;   // its page fields as numbers
    bool ok() const { return error.isEmpty(); }
};
// Unpacks `package` into the folder's working files. Every part is read and
// checked before any working file changes: the directory against the file,
// each picture with `checkPicture`, the picture description as the picture
// editor reads it (with as many bitmap objects as the package has pictures),
// every value of the page settings (readPageSettings). Then the working
// files are replaced as one set (all of them or none). A refusal names the
// package, the part and the place (packageDamagedText).
UnpackResult unpackPresentation(const QString& package, const QString& folder,
                                const PicturePartCheck& checkPicture, const PackageProgress& progress = {});

// The page picture written beside the working files when a package is saved:
// the package's file name less a ".prp" suffix (any case) + ".jpg". Unset when
// that name is one of the working files' ("IntPresent", "IntPresent" + n).
std::optional<QString> pageJpegName(const QString& package);

} // namespace tabulo::presentation
