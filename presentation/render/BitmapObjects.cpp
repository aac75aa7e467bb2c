/*
 * Moves bitmap objects between their files and an in-memory store, and applies level and skew
 * effects to images. Loading finds each file through FolderFiles, decodes it, squares it with
 * storedObjectImage and stores it, collecting failures into one message; saving walks the object
 * numbers and stops at the first error. The store converts every image it takes to 32-bit RGB, the
 * layout the effects need when they treat rows as QRgb.
 */
#include "presentation/render/BitmapObjects.h"

#include "shared/core/Paths.h"
#include "shared/core/TextFile.h"
#include "shared/gui/PictureCheck.h"
#include "shared/gui/PictureFileReader.h"
#include "shared/numerics/RoundHalfEven.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <algorithm>
#include <atomic>
#include <cstdlib>

namespace tabulo::presentation {

namespace {

// One counter serves all stores, so two set calls never get the same revision, whatever their
// index. It starts at 1, which leaves 0 to mean that there is no image. Being atomic, it may be
// used from several threads.
std::uint64_t nextImageRevision() {
    static std::atomic<std::uint64_t> counter{0};
    return ++counter;
}

constexpr int kJpegQuality = 90;

} // namespace

// Entries that set added only as filling hold a null image and count as absent. The pointer leads
// into the vector, so it must not be kept across a set, remove or clear.
const QImage* BitmapObjectStore::image(int index) const {
    if (index < 0 || index >= size() || m_entries[index].image.isNull()) return nullptr;
    return &m_entries[index].image;
}

// The revision travels with its entry: after a remove, a later index reports the revision of the
// image that moved into it.
std::uint64_t BitmapObjectStore::revision(int index) const {
    return index >= 0 && index < size() ? m_entries[index].revision : 0;
}

void BitmapObjectStore::set(int index, QImage image) {
    if (index < 0) return;
    // Setting index 5 in an empty store creates entries 0 to 5, of which 0 to 4 stay without an
    // image.
    if (index >= size()) m_entries.resize(index + 1);
    m_entries[index].image = image.convertToFormat(QImage::Format_RGB32);
    m_entries[index].revision = nextImageRevision();
}

void BitmapObjectStore::remove(int index) {
    if (index >= 0 && index < size()) m_entries.erase(m_entries.begin() + index);
}

QString bitmapObjectFileName(int index, bool jpeg) {
    return QStringLiteral("IntPresent") + QString::number(index) +
           (jpeg ? QStringLiteral(".jpg") : QStringLiteral(".bmp"));
}

QImage stretchNearest(const QImage& image, QSize size) {
    // Hands back the shared image without resampling when the size already fits.
    if (image.size() == size) return image;
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// A 300 x 200 picture gets 100 white rows below it and is then stretched from 300 x 300 to side x
// side, so its proportions survive the stretch.
QImage storedObjectImage(const QImage& picture, int side) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    const int square = std::max(rgb.width(), rgb.height());
    QImage padded = rgb;
    if (rgb.width() != rgb.height()) {
        padded = QImage(square, square, QImage::Format_RGB32);
        // A new QImage has undefined contents, so the margin must be filled before the picture is
        // drawn.
        padded.fill(Qt::white);
        QPainter p(&padded);
        p.drawImage(0, 0, rgb);
    }
    return stretchNearest(padded, QSize(side, side));
}

namespace {

// The files of a folder, matched case-insensitively when the exact name is
// missing; the folder is listed once, however many names a picture asks for.
class FolderFiles {
public:
    explicit FolderFiles(const QString& folder) : m_folder(resolveCaseInsensitive(folder)) {}

    // The file's path, or "" when the folder has no such file.
    QString find(const QString& name) {
        // The exact name wins and needs no listing. The listing is a snapshot taken at the first
        // miss, so a file that appears later is found only by its exact name.
        const QString exact = joinPath(m_folder, name);
        if (QFileInfo::exists(exact)) return exact;
        if (!m_listed) {
            // A flag rather than a test for an empty hash, so that an empty folder is not listed
            // again for every name.
            m_listed = true;
            // Names that differ only in case share one key, and the one listed last replaces the
            // others.
            for (const QString& entry : QDir(m_folder).entryList(QDir::Files | QDir::Hidden | QDir::System))
                m_byLowerName.insert(entry.toLower(), entry);
        }
        const auto it = m_byLowerName.constFind(name.toLower());
        return it == m_byLowerName.cend() ? QString() : joinPath(m_folder, *it);
    }

private:
    QString m_folder;
    bool m_listed = false;
    QHash<QString, QString> m_byLowerName;
};

// Names of files with one problem: how many, and the first few.
struct FileList {
    static constexpr int kNamed = 5;
    int count = 0;
    QStringList first;

    void add(const QString& name) {
        // The count goes on after the list of names is full: seven files give five names and " and
        // 2 more".
        if (count++ < kNamed) first << name;
    }
    QString names() const {
        QString s = first.join(QStringLiteral(", "));
        if (count > kNamed) s += QStringLiteral(" and %1 more").arg(count - kNamed);
        return s;
    }
};

} // namespace

BitmapLoadResult loadBitmapObjects(const QString& folder, int count, const TextTable& table, bool fromJpeg,
                                   int side) {
    BitmapLoadResult r;
    FolderFiles files(folder);
    FileList missing, unreadable;
    QString firstReason;
    // Only rows that the table holds name an object: a count beyond them
    // asks for nothing.
    const int last = std::min(count, table.rowCount() - 1);
    // Objects start at row 1, so a table of 4 rows with a count of 10 gives objects 1 to 3. A
    // failed file is noted and skipped, and the later objects are still loaded.
    for (int i = 1; i <= last; ++i) {
        if (table.isCellEmpty(1, i)) continue;
        const QString name = bitmapObjectFileName(i, fromJpeg);
        const QString path = files.find(name);
        if (path.isEmpty()) {
            missing.add(name);
            continue;
        }
        PictureFileReader file(path);
        // Must be set before read(): the pixels are taken as stored, without turning them by
        // orientation data in the file.
        file.reader().setAutoTransform(false);
        const QImage picture = file.reader().read();
        if (picture.isNull()) {
            // Only the first reason is kept, because the message quotes one only when a single
            // file is unreadable. It is fetched here while `file` still exists.
            if (unreadable.count == 0) firstReason = file.errorString();
            unreadable.add(name);
            continue;
        }
        r.store.set(i, storedObjectImage(picture, side));
        r.loaded.push_back(i);
    }
    QStringList parts;
    if (missing.count == 1) parts << QStringLiteral("Missing ") + missing.names();
    if (missing.count > 1) parts << QStringLiteral("Missing %1 files: ").arg(missing.count) + missing.names();
    if (unreadable.count == 1)
        parts << unreadable.names() + QStringLiteral(" cannot be read: ") + firstReason;
    if (unreadable.count > 1)
        parts << QStringLiteral("%1 files cannot be read: ").arg(unreadable.count) + unreadable.names();
    r.message = parts.join(QLatin1Char('\n'));
    return r;
}

// Stops at the first problem: no bytes, a refusal by pictureProblem, or a failed full decode. The
// decode switches off automatic transformation just as loadBitmapObjects does.
QString pictureDataProblem(const QByteArray& bytes) {
    if (bytes.isEmpty()) return QStringLiteral("it is empty");
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // Sizes the bytes do not hold are refused before the decoder allocates
    // them, and a JPEG that decodes only with a warning is damaged.
    if (QString why = pictureProblem(buffer); !why.isEmpty()) return why;
    // As the files are read: the format from the content.
    QImageReader reader(&buffer);
    reader.setAutoTransform(false);
    if (!reader.read().isNull()) return QString();
    return reader.errorString();
}

QString saveImageFile(const QString& path, const QImage& image) {
    const bool jpeg = hasExtension(path, QStringLiteral("jpg")) || hasExtension(path, QStringLiteral("jpeg"));
    // QSaveFile writes to a temporary file and replaces the target only in commit(), so a failure
    // on the way leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return cannotWriteMessage(path, file.errorString());
    QImageWriter writer(&file, jpeg ? "jpg" : "bmp");
    if (jpeg) writer.setQuality(kJpegQuality);
    // Without alpha the bitmap writer stores 24 bits per pixel.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    // commit() runs only after a successful write, so a half-encoded image cannot replace the
    // target.
    if (!writer.write(rgb) || !file.commit()) {
        // UnknownError is also the writer's state when it has met no error; the failure then lies
        // with the file, whose own text is used.
        const QString why =
            writer.error() != QImageWriter::UnknownError ? writer.errorString() : file.errorString();
        file.cancelWriting();
        return cannotWriteMessage(path, why);
    }
    return QString();
}

// An error ends the loop at once, and files written before it stay replaced. The count may exceed
// the store's size, since image() gives null there.
QString saveBitmapObjects(const QString& folder, const BitmapObjectStore& store, int count, bool withJpeg) {
    for (int i = 1; i <= count; ++i) {
        const QImage* image = store.image(i);
        if (!image) continue;
        if (withJpeg)
            if (QString e = saveImageFile(joinPath(folder, bitmapObjectFileName(i, true)), *image);
                !e.isEmpty())
                return e;
        if (QString e = saveImageFile(joinPath(folder, bitmapObjectFileName(i, false)), *image); !e.isEmpty())
            return e;
    }
    return QString();
}

// The image must have 32 bits per pixel, because each row is read as QRgb. If it shares its pixels
// with another QImage, scanLine detaches it first, so the other one keeps its values.
void applyLevels(QImage& image, const LevelsTable& table) {
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            line[x] = qRgb(table[qRed(p)], table[qGreen(p)], table[qBlue(p)]);
        }
    }
}

QImage skewHorizontally(const QImage& image, int percent) {
    const int a = std::clamp(percent, -100, 100);
    const int w = image.width(), h = image.height();
    if (w == 0 || h == 0) return image;
    // The extra width is the room for the shift: 200 pixels at -50 per cent give 300.
    const int workWidth = w * (std::abs(a) + 100) / 100;
    QImage work(workWidth, h, QImage::Format_RGB32);
    work.fill(Qt::white);
    for (int r = 0; r < h; ++r) {
        const int t = a > 0 ? h - 1 - r : r;
        // The shift grows evenly from 0 to workWidth - w, so a copied row of w pixels always ends
        // inside the work image. With 200 and 300 pixels and a positive value, the top row moves
        // 100 and the bottom row 0. A single row would divide by zero and is not shifted.
        const int s = h > 1 ? roundHalfEven(static_cast<double>(t) / (h - 1) * (workWidth - w)) : 0;
        const auto* src = reinterpret_cast<const QRgb*>(image.constScanLine(r));
        auto* dst = reinterpret_cast<QRgb*>(work.scanLine(r)) + s;
        std::copy(src, src + w, dst);
    }
    return stretchNearest(work, image.size());
}

QImage skewVertically(const QImage& image, int percent) {
    const int a = std::clamp(percent, -100, 100);
    const int w = image.width(), h = image.height();
    if (w == 0 || h == 0) return image;
    const int workHeight = h * (std::abs(a) + 100) / 100;
    QImage work(w, workHeight, QImage::Format_RGB32);
    work.fill(Qt::white);
    for (int i = 0; i < w; ++i) {
        const int t = a > 0 ? w - 1 - i : i;
        // The column counterpart of the row shift: the largest s is workHeight - h, which keeps r
        // + s below workHeight. A single column stays in place.
        const int s = w > 1 ? roundHalfEven(static_cast<double>(t) / (w - 1) * (workHeight - h)) : 0;
        // A column is not contiguous in memory, so it is copied pixel by pixel instead of with one
        // std::copy.
        for (int r = 0; r < h; ++r)
            reinterpret_cast<QRgb*>(work.scanLine(r + s))[i] =
                reinterpret_cast<const QRgb*>(image.constScanLine(r))[i];
    }
    return stretchNearest(work, image.size());
}

} // namespace tabulo::presentation
