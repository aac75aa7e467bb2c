/*
 * Packs the working files of a presentation into one file and unpacks them again, with a
 * fixed-size directory of sizes in front. Packing first writes a directory with sizes of zero,
 * appends the parts while noting their lengths, then goes back and writes the real directory over
 * the first one. Unpacking parses the directory, loads the parts into memory in the same order,
 * checks them, and hands them over to be written as one set. Both directions depend on the order
 * pictures, description, page settings, because the directory stores sizes but no offsets.
 * Failures come back as message texts, with an empty text for success.
 */
#include "presentation/core/PresentationPackage.h"

#include "presentation/core/PageSettings.h"
#include "presentation/core/PictureFile.h"
#include "shared/core/NumberParse.h"
#include "shared/core/Paths.h"
#include "shared/core/RegularFile.h"
#include "shared/core/TextFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <vector>

namespace tabulo::presentation {

namespace {

// Numbers 0 to 2 are the two part sizes and the picture count, and 3 + i is the size of picture i
// + 1. The 103 lines of 12 bytes and the closing line of 26 bytes make up the 1262 bytes of
// kPackageDirectoryBytes.
constexpr int kDirectoryNumbers = 3 + kMaxPackagePictures;

// A count of the directory: digits only (blanks around them), at most ten.
std::optional<qint64> directoryNumber(QByteArrayView line) {
    const QByteArray t = line.trimmed().toByteArray();
    // Ten digits give at most 9999999999, so the sum below cannot overflow. A line of blanks is
    // refused rather than read as 0, and a sign fails the digit test.
    if (t.isEmpty() || t.size() > 10) return std::nullopt;
    qint64 v = 0;
    for (const char c : t) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return v;
}

// Appends the whole file to `out`; its size, or unset when it cannot be read.
std::optional<qint64> appendFile(QSaveFile& out, const QString& path) {
    QFile in(path);
    if (!openRegularFile(in)) return std::nullopt;
    qint64 total = 0;
    QByteArray buffer;
    while (!in.atEnd()) {
        // Blocks of 1 MiB keep the memory use independent of the size of the file.
        buffer = in.read(qint64(1) << 20);
        // An empty block alone does not tell a failed read from the end of the file, so the error
        // state decides.
        if (buffer.isEmpty() && in.error() != QFileDevice::NoError) return std::nullopt;
        // A short write counts as a failure; otherwise the size noted in the directory would not
        // match the bytes in the package.
        if (out.write(buffer) != buffer.size()) return std::nullopt;
        total += buffer.size();
    }
    return total;
}

} // namespace

QString PadNumber10(qint64 number) {
    return QString::number(number).left(10).leftJustified(10, QLatin1Char(' '));
}

// The length is the same for any sizes of up to ten digits, which lets packPresentation write the
// directory twice at offset 0 without moving the parts. Sizes beyond the picture count are written
// too, as the zeros they start with when packing.
QByteArray encodePackageDirectory(const PackageDirectory& d) {
    QByteArray bytes;
    bytes.reserve(kPackageDirectoryBytes);
    const auto line = [&](qint64 n) { bytes += PadNumber10(n).toLatin1() + "\r\n"; };
    line(d.prsSize);
    line(d.prtSize);
    line(d.pictures);
    for (const qint64 s : d.pictureSizes)
        line(s);
    bytes += kPackageEndLine.toLatin1() + "\r\n";
    return bytes;
}

// Checks run from the outer form inwards: length, number of lines, the numbers, the closing line,
// the picture count, and last the sum of the sizes. A refusal can leave the directory partly
// filled, so callers test ok() first.
DirectoryRead parsePackageDirectory(const QByteArray& head, qint64 fileSize) {
    DirectoryRead r;
    const auto refuse = [&](const QString& where, const QString& why) {
        r.where = where;
        r.why = why;
        return r;
    };
    if (head.size() < kPackageDirectoryBytes || fileSize < kPackageDataOffset)
        return refuse({}, QStringLiteral("the file is shorter than its directory (%1 bytes)").arg(fileSize));
    const QList<QByteArray> lines = head.left(kPackageDirectoryBytes).split('\n');
    // 104 lines, each ended by CR LF: 105 pieces, the last one empty.
    if (lines.size() != kDirectoryNumbers + 2 || !lines.back().isEmpty())
        return refuse({}, QStringLiteral("it is not 104 lines of 10 characters"));
    static const char* const kNames[] = {".prs size", ".prt size", "picture count"};
    const auto lineName = [](int i) {
        return QStringLiteral("line %1 (%2)")
            .arg(i + 1)
            .arg(i < 3 ? QString::fromLatin1(kNames[i]) : QStringLiteral("picture %1 size").arg(i - 2));
    };
    std::array<qint64, kDirectoryNumbers> n{};
    for (int i = 0; i < kDirectoryNumbers; ++i) {
        const QByteArray& l = lines[i];
        // The split removed only the LF, so the CR still belongs to the line and is tested here,
        // then cut off before the number is read.
        if (!l.endsWith('\r')) return refuse(lineName(i), QStringLiteral("the line does not end with CR LF"));
        const auto v = directoryNumber(QByteArrayView(l).chopped(1));
        if (!v)
            return refuse(lineName(i), QStringLiteral("'%1' is not a whole number from 0 to 9999999999")
                                           .arg(QString::fromLatin1(l.chopped(1)).trimmed()));
        n[std::size_t(i)] = *v;
    }
    if (lines[kDirectoryNumbers] != kPackageEndLine.toLatin1() + '\r')
        return refuse(QStringLiteral("line 104"), QStringLiteral("it is not \"%1\"").arg(kPackageEndLine));
    PackageDirectory& d = r.directory;
    d.prsSize = n[0];
    d.prtSize = n[1];
    // Must come before the count is narrowed to int and used as a bound for pictureSizes, which
    // has 100 places.
    if (n[2] > kMaxPackagePictures)
        return refuse(lineName(2), QStringLiteral("more than %1 pictures").arg(kMaxPackagePictures));
    d.pictures = static_cast<int>(n[2]);
    // All 100 sizes are taken over, but the sum below uses just the first d.pictures of them. A
    // size behind the count therefore has no effect on whether the parts fit.
    for (int i = 0; i < kMaxPackagePictures; ++i)
        d.pictureSizes[std::size_t(i)] = n[std::size_t(3 + i)];
    // At most 102 numbers of ten digits: the sum stays far inside 64 bits.
    qint64 end = kPackageDataOffset + d.prsSize + d.prtSize;
    for (int i = 0; i < d.pictures; ++i)
        end += d.pictureSizes[std::size_t(i)];
    // With 1 picture of 500 bytes, a .prs of 200 and a .prt of 100, the parts end at 1263 + 800 =
    // 2063. A file shorter than that is refused; a longer one passes.
    if (end > fileSize)
        return refuse({},
                      QStringLiteral("its parts end at byte %1, the file at byte %2").arg(end).arg(fileSize));
    return r;
}

QString packagePictureName(int n) {
    return QStringLiteral("IntPresent") + QString::number(n) + QStringLiteral(".jpg");
}

// Each early return below leaves the old package in place, because QSaveFile discards its
// temporary file when it is destroyed without a commit.
QString packPresentation(const QString& folder, int pictures, const QString& package,
                         const PicturePartCheck& checkPicture, const PackageProgress& progress) {
    if (pictures > kMaxPackagePictures) return kTooManyPictures;
    // A negative count is treated as a page without pictures.
    pictures = std::max(pictures, 0);
    const QString dir = asFolder(folder);
    QSaveFile out(package);
    if (!out.open(QIODevice::WriteOnly))
        return QStringLiteral("Cannot write %1: %2").arg(package, out.errorString());
    PackageDirectory d;
    d.pictures = pictures;
    // The directory's place and the filler byte; the sizes follow at the end.
    if (out.write(encodePackageDirectory(d)) != kPackageDirectoryBytes || !out.putChar('\0'))
        return QStringLiteral("Cannot write %1: %2").arg(package, out.errorString());
    // Appends one working file and reports its length through size. That length is counted while
    // copying, so the directory describes the bytes written and not an earlier look at the file.
    const auto part = [&](const QString& name, qint64& size) -> QString {
        const QString path = resolveCaseInsensitive(dir + name);
        if (!QFileInfo(path).isFile()) return name + QStringLiteral(" was not found !");
        const auto copied = appendFile(out, path);
        if (!copied) return QStringLiteral("Cannot copy %1 into %2").arg(name, package);
        size = *copied;
        if (progress) progress();
        return QString();
    };
    // A picture that Open would refuse is not packed.
    const auto pictureProblem = [&](const QString& name) -> QString {
        if (!checkPicture) return QString();
        QFile in(resolveCaseInsensitive(dir + name));
        if (!openRegularFile(in)) return QString(); // the copy below says why
        const QString why = checkPicture(in.readAll());
        return why.isEmpty() ? QString() : name + QStringLiteral(" cannot be packed: ") + why;
    };
    // The order of these calls fixes the layout of the package; unpackPresentation assigns the
    // sizes in the same order.
    for (int n = 1; n <= pictures; ++n) {
        if (QString e = pictureProblem(packagePictureName(n)); !e.isEmpty()) return e;
        const QString error = part(packagePictureName(n), d.pictureSizes[std::size_t(n - 1)]);
        if (!error.isEmpty()) return error; // the unfinished package is dropped
    }
    if (QString e = part(kPictureFileName, d.prsSize); !e.isEmpty()) return e;
    if (QString e = part(kPageSettingsFileName, d.prtSize); !e.isEmpty()) return e;
    // The steps must run in this order: back to the start, the final directory over the first one,
    // then the commit that replaces the old package. A failure in one of them skips the rest.
    if (!out.seek(0) || out.write(encodePackageDirectory(d)) != kPackageDirectoryBytes || !out.commit())
        return QStringLiteral("Cannot write %1: %2").arg(package, out.errorString());
    return QString();
}

QString packageDamagedText(const QString& package, const QString& part, const QString& where,
                           const QString& why) {
    return QStringLiteral("File package %1 is damaged: %2%3: %4")
        .arg(package, part, where.isEmpty() ? QString() : QStringLiteral(", ") + where, why);
}

// checkPicture is called without a test for an empty function, so it must be set whenever the
// package may hold pictures; in packPresentation it is optional.
UnpackResult unpackPresentation(const QString& package, const QString& folder,
                                const PicturePartCheck& checkPicture, const PackageProgress& progress) {
    UnpackResult result;
    QFile in(package);
    if (QString why; !openRegularFile(in, &why)) {
        result.error = why;
        return result;
    }
    const auto refuse = [&](const QString& part, const QString& where, const QString& why) {
        result.error = packageDamagedText(package, part, where, why);
        return result;
    };
    const QString directoryPart = QStringLiteral("directory");
    const qint64 size = in.size();
    const DirectoryRead read = parsePackageDirectory(in.read(kPackageDirectoryBytes), size);
    if (!read.ok()) return refuse(directoryPart, read.where, read.why);
    const PackageDirectory& directory = read.directory;
    // Set before the parts are checked, so a later refusal also returns the directory that was
    // read.
    result.directory = directory;
    // Every part is read and checked before any working file is replaced: a
    // half-sound package never mixes with the working files.
    struct Part {
        QString name;
        QByteArray bytes;
    };
    std::vector<Part> parts;
    for (int n = 1; n <= directory.pictures; ++n)
        parts.push_back({packagePictureName(n), {}});
    parts.push_back({kPictureFileName, {}});
    parts.push_back({kPageSettingsFileName, {}});
    // The directory read stopped at byte 1262; the seek passes the filler byte.
    if (!in.seek(kPackageDataOffset)) return refuse(directoryPart, {}, in.errorString());
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // Picks the size by position. With 2 pictures, parts 0 and 1 use the picture sizes, part 2
        // is the description and part 3 the page settings.
        const qint64 want = i < std::size_t(directory.pictures)    ? directory.pictureSizes[i]
                            : i == std::size_t(directory.pictures) ? directory.prsSize
                                                                   : directory.prtSize;
        parts[i].bytes = in.read(want);
        // The directory was compared with the file size earlier, but a read can still fail or come
        // back short.
        if (parts[i].bytes.size() != want)
            return refuse(parts[i].name, {},
                          QStringLiteral("the file ends before the part's %1 bytes").arg(want));
        if (i < std::size_t(directory.pictures)) {
            if (const QString why = checkPicture(parts[i].bytes); !why.isEmpty())
                return refuse(parts[i].name, QStringLiteral("picture %1").arg(i + 1), why);
        }
        if (progress) progress();
    }
    // Both are references into parts, valid until the bytes are moved out for writing below.
    const QByteArray& prs = parts[std::size_t(directory.pictures)].bytes;
    const QByteArray& prt = parts.back().bytes;
    const PictureReadResult picture = parsePictureDescription(prs, PictureHeader());
    if (!picture.ok())
        return refuse(kPictureFileName,
                      picture.errorLine > 0 ? QStringLiteral("line %1").arg(picture.errorLine) : QString(),
                      picture.error);
    // The editor reads as many bitmap objects as the description declares:
    // any other number of pictures would mix in files of another picture.
    if (picture.document.header.bitmapCount != directory.pictures)
        return refuse(kPictureFileName, QStringLiteral("line 2 (bitmap objects)"),
                      QStringLiteral("the picture has %1 bitmap objects, the package %2 pictures")
                          .arg(picture.document.header.bitmapCount)
                          .arg(directory.pictures));
    // The settings are parsed while the working files are still untouched, so a bad value stops
    // the unpacking without leaving new pictures next to old settings.
    const PageSettingsRead settings = parsePageSettings(prt);
    if (!settings.ok()) return refuse(kPageSettingsFileName, settings.where, settings.why);
    result.settings = settings.settings;
    result.numbers = settings.numbers;
    const QString dir = asFolder(folder);
    std::vector<FileContent> files;
    files.reserve(parts.size());
    // Moves the bytes out of the parts, so nothing after this loop may use prs, prt or the part
    // contents.
    for (Part& p : parts)
        files.push_back({resolveCaseInsensitive(dir + p.name), std::move(p.bytes)});
    // A failed write shows up in result.error, although directory, settings and numbers are filled
    // by then. Callers must look at ok() before using them.
    writeFilesTogether(files, &result.error);
    return result;
}

PictureCountRead packagePictureCount(const QString& folder) {
    PictureCountRead r;
    const QString path = resolveCaseInsensitive(asFolder(folder) + kPictureFileName);
    const TextReadResult prs = readTextLines(path);
    if (!prs.ok) {
        r.error = QStringLiteral("IntPresent.prs was not found");
        return r;
    }
    // The count is in the second line, index 1. For a file with fewer lines, value(1) yields an
    // empty text for the message instead of reaching past the list.
    if (prs.lines.size() < 2 || !leadingInteger(prs.lines[1], r.pictures)) {
        r.error = integerConversionErrorText(prs.lines.value(1));
        return r;
    }
    // The count stays set next to the error. There is no lower bound here; packPresentation raises
    // a negative count to 0.
    if (r.pictures > kMaxPackagePictures) r.error = kTooManyPictures;
    return r;
}

std::optional<QString> pageJpegName(const QString& package) {
    QString base = QFileInfo(package).fileName();
    if (base.endsWith(QStringLiteral(".prp"), Qt::CaseInsensitive)) base.chop(4);
    static const QRegularExpression working(QStringLiteral("^IntPresent\\d*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    // Keeps the page picture from overwriting a bitmap object's file. "Report.PRP" gives
    // "Report.jpg" and "intpresent12.prp" gives no name, while "IntPresentA.prp" is accepted
    // because a letter follows.
    if (working.match(base).hasMatch()) return std::nullopt;
    return base + QStringLiteral(".jpg");
}

} // namespace tabulo::presentation
