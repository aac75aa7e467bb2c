#include "shared/core/RegularFile.h"

#include "shared/core/LargeBuffer.h"

#include <QFileInfo>
#include <algorithm>

#if defined(__unix__)
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tabulo {

QString notRegularFileText(const QString& path) {
    return path + QStringLiteral(" is not a regular file");
}

bool openRegularFile(QFile& file, QString* error) {
    const QString path = file.fileName();
    const auto fail = [&](const QString& message) {
        if (error) *error = message;
        return false;
    };
    const auto cannotOpen = [&](const QString& reason) {
        return fail(QStringLiteral("Cannot open file: ") + path + QStringLiteral(" (") + reason +
                    QStringLiteral(")"));
    };
#if defined(__unix__)
    // Without O_NONBLOCK, opening a FIFO waits for a writer.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int why = errno;
        if (why == ENOENT || why == ENOTDIR) return fail(QStringLiteral("File not found: ") + path);
        return cannotOpen(QString::fromLocal8Bit(std::strerror(why)));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(notRegularFileText(path));
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const int why = errno;
        ::close(fd);
        return cannotOpen(QString::fromLocal8Bit(std::strerror(why)));
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return cannotOpen(file.errorString());
    }
    return true;
#else
    const QFileInfo info(path);
    if (!info.exists()) return fail(QStringLiteral("File not found: ") + path);
    if (!info.isFile()) return fail(notRegularFileText(path));
    if (!file.open(QIODevice::ReadOnly)) return cannotOpen(file.errorString());
    return true;
#endif
}

bool readAtMost(QFile& file, qint64 maxBytes, QByteArray& bytes) {
    // One byte more than the file should hold: a read into it finds the end,
    // or finds that the file has grown.
    const qint64 expected = std::clamp<qint64>(file.size() - file.pos(), 0, maxBytes);
    bytes = QByteArray(expected + 1, Qt::Uninitialized);
    if (expected > 0) adviseLargePages(bytes.data(), static_cast<size_t>(expected));
    qint64 got = 0;
    for (;;) {
        if (got == bytes.size()) {
            if (got > maxBytes) {
                bytes.clear();
                return false;
            }
            bytes.resize(std::min(std::max<qint64>(2 * got, 1 << 16), maxBytes + 1));
        }
        const qint64 n = file.read(bytes.data() + got, bytes.size() - got);
        if (n <= 0) break;
        got += n;
    }
    bytes.truncate(got);
    return true;
}

bool mapOrReadAtMost(QFile& file, qint64 maxBytes, QByteArray& copy, QByteArrayView& view) {
    const qint64 size = file.size();
    if (const uchar* mapped = size > 0 ? file.map(0, size) : nullptr) {
        view = QByteArrayView(reinterpret_cast<const char*>(mapped), size);
        return true;
    }
    if (!readAtMost(file, maxBytes, copy)) return false;
    view = copy;
    return true;
}

FileBytes readRegularFile(const QString& path, qint64 maxBytes) {
    FileBytes result;
    QFile file(path);
    if (!openRegularFile(file, &result.error)) return result;
    if (file.size() > maxBytes || !readAtMost(file, maxBytes, result.bytes)) {
        result.error = QStringLiteral("File is too large: ") + path;
        return result;
    }
    if (file.error() != QFileDevice::NoError) {
        result.bytes.clear();
        result.error = QStringLiteral("Read error in file: ") + path + QStringLiteral(" (") +
                       file.errorString() + QStringLiteral(")");
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace tabulo
