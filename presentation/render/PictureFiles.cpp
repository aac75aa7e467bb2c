/*
 * Moves a picture between a folder and memory, the description file first and then the image files
 * of its bitmap objects. Loading writes what the images give back into the bitmap table and takes
 * the axis flag from that table last. Saving keeps the same order and stops at the first error.
 */
#include "presentation/render/PictureFiles.h"

#include "presentation/core/PictureFile.h"
#include "shared/core/Paths.h"

#include <QFileInfo>

namespace tabulo::presentation {

LoadedPicture loadPicture(const QString& folder, const PictureHeader& base, bool fromJpeg, int side) {
    LoadedPicture p;
    PictureReadResult read =
        readPictureDescription(resolveCaseInsensitive(joinPath(folder, kPictureFileName)), base);
    if (!read.ok()) {
        p.error = read.error;
        return p;
    }
    p.document = std::move(read.document);
    const int objects = p.document.header.bitmapCount;
    if (objects > 0) {
        TextTable& table = p.document.edit(PictureTable::Bitmaps);
        BitmapLoadResult images = loadBitmapObjects(folder, objects, table, fromJpeg, side);
        if (read.bitmapFileColumns <= 8)
            for (int i : images.loaded)
                fillOldBitmapRow(table, i);
        p.images = std::move(images.store);
        p.message = std::move(images.message);
        p.loaded = std::move(images.loaded);
    }
    // Comes after the old rows are filled, so that the flag is read from the finished table and
    // then spread over it.
    p.drawAxis = axisShownByBitmaps(p.document.table(PictureTable::Bitmaps));
    setAxisCells(p.document.edit(PictureTable::Bitmaps), p.drawAxis);
    return p;
}

LoadedPicture loadPictureOrNew(const QString& folder, int side) {
    PictureDocument fresh = newPicture();
    // Checked before reading, so that a missing description gives a new picture and not a read
    // error.
    if (!QFileInfo::exists(resolveCaseInsensitive(joinPath(folder, kPictureFileName)))) {
        LoadedPicture p;
        p.document = std::move(fresh);
        return p;
    }
    return loadPicture(folder, fresh.header, false, side);
}

PictureSaveResult savePicture(const QString& folder, const PictureDocument& doc,
                              const BitmapObjectStore& images, bool withJpeg) {
    PictureSaveResult r;
    r.error = writePictureFile(joinPath(folder, kPictureFileName), doc);
    if (!r.ok()) return r;
    // Set before the images are written, so a caller can tell a failed bitmap file from a failed
    // description.
    r.descriptionWritten = true;
    r.error = saveBitmapObjects(folder, images, doc.header.bitmapCount, withJpeg);
    return r;
}

} // namespace tabulo::presentation
