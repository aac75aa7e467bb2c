#pragma once
// A picture with its bitmap objects, read from and written to the
// presentation folder: "IntPresent.prs" and "IntPresent" + i + ".bmp" /
// ".jpg".

#include "presentation/core/PictureDocument.h"
#include "presentation/render/BitmapObjects.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace tabulo::presentation {

struct LoadedPicture {
    QString error; // "IntPresent.prs" could not be read: nothing else is set
    PictureDocument document;
    BitmapObjectStore images;
    QString message;         // "" or one message for the missing or unreadable bitmap-object files
    std::vector<int> loaded; // object numbers whose image was loaded
    // "Axis": the frame, its marks and labels drawn (row 1's cell 16 of the
    // bitmap table, which every row then carries).
    bool drawAxis = true;
    bool ok() const { return error.isEmpty(); }
};

// Reads "IntPresent.prs" of `folder` ("Rezerva" lines keep the values of
// `base`), then the images of its bitmap objects at `side` pixels square,
// from the ".jpg" files or the ".bmp" files. An old bitmap table (8 columns
// or fewer) gets the default effect cells for every loaded object.
LoadedPicture loadPicture(const QString& folder, const PictureHeader& base, bool fromJpeg, int side);
// The picture of `folder` as "A-Open" reads it over a new picture (bitmap
// objects from the ".bmp" files); a new picture when the folder has no
// "IntPresent.prs".
LoadedPicture loadPictureOrNew(const QString& folder, int side);

struct PictureSaveResult {
    bool descriptionWritten = false; // "IntPresent.prs" was written
    QString error;                   // "" or the first error
    bool ok() const { return error.isEmpty(); }
};

// Writes "IntPresent.prs" and the bitmap objects' ".bmp" files (and ".jpg"
// files with `withJpeg`).
PictureSaveResult savePicture(const QString& folder, const PictureDocument& doc,
                              const BitmapObjectStore& images, bool withJpeg);

} // namespace tabulo::presentation
