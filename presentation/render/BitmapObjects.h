#pragma once
// Bitmap objects: the stored images (one per object number, each a square of
// the editor's side), their files "IntPresent" + i + ".bmp" / ".jpg", and the
// effects the renderer applies to them on every drawing (brightness and
// contrast, skews, rotation).

#include "presentation/core/numerics/BitmapLevels.h"
#include "shared/core/TextTable.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace tabulo::presentation {

class BitmapObjectStore {
public:
    void clear() { m_entries.clear(); }
    // Entries 0 .. size() - 1; entry 0 is not used by objects.
    int size() const { return static_cast<int>(m_entries.size()); }
    // The image of object `index`, or null when it has none.
    const QImage* image(int index) const;
    // Changes whenever the image of `index` is replaced.
    std::uint64_t revision(int index) const;
    // Puts `image` (converted to 32-bit RGB) at `index`, growing the store with
    // empty entries; an image already there is replaced.
    void set(int index, QImage image);
    // Removes entry `index`; later entries move down one place.
    void remove(int index);

private:
    struct Entry {
        QImage image;
        std::uint64_t revision = 0;
    };
    std::vector<Entry> m_entries;
};

// "IntPresent" + i + ".bmp" or ".jpg".
QString bitmapObjectFileName(int index, bool jpeg);

// An image as the store keeps it: 32-bit RGB, its canvas enlarged at the right
// or bottom to a white square of its longer side, stretched to side x side.
QImage storedObjectImage(const QImage& picture, int side);

struct BitmapLoadResult {
    BitmapObjectStore store;
    std::vector<int> loaded; // object numbers whose image was loaded
    // "" when every image was loaded; otherwise one message for all the files
    // that are missing or cannot be read.
    QString message;
};

// Loads the objects 1 to `count` that have a row with an object number in
// `table` (the bitmap table) from `folder`; a count beyond the table's rows
// asks for nothing. An object whose file is missing or unreadable stays
// without an image. One missing file gives "Missing IntPresent" + i + ".bmp"
// (".jpg"); more give "Missing <n> files: " and the first few names.
BitmapLoadResult loadBitmapObjects(const QString& folder, int count, const TextTable& table, bool fromJpeg,
                                   int side);

// Why these bytes (a bitmap object's file as a package carries it) are no
// image that loadBitmapObjects can read, or a damaged one (pictureProblem:
// sizes the bytes do not hold, a JPEG that decodes only with a warning); ""
// when they are a sound image.
QString pictureDataProblem(const QByteArray& bytes);

// Writes the images of objects 1 to `count` as ".bmp" files (24 bits per
// pixel) and, with `withJpeg`, as ".jpg" files (quality 90), each replaced
// atomically. Objects without an image are passed over. Returns "" or the
// first error.
QString saveBitmapObjects(const QString& folder, const BitmapObjectStore& store, int count, bool withJpeg);

// Writes an image as a 24-bit Windows bitmap or (by the name's extension) a
// JPEG of quality 90, replacing the file atomically. Returns "" or the error.
QString saveImageFile(const QString& path, const QImage& image);

// The effects, on 32-bit RGB images.
void applyLevels(QImage& image, const LevelsTable& table);
// Skews by `percent` (limited to -100..100): rows (columns) shift along a
// white work image wider (taller) by that per cent, which is then stretched
// back to the image's size. With a positive value the top row (the left
// column) moves furthest.
QImage skewHorizontally(const QImage& image, int percent);
QImage skewVertically(const QImage& image, int percent);

// Stretches to `size` taking the nearest source pixel.
QImage stretchNearest(const QImage& image, QSize size);

} // namespace tabulo::presentation
