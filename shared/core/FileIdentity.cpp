#include "shared/core/FileIdentity.h"

#include <QFile>

#include <sys/stat.h>
#include <time.h>

namespace tabulo {

namespace {

qint64 nanoseconds(const timespec& t) {
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

} // namespace

std::optional<FileIdentity> fileIdentity(const QString& path) {
    struct stat s {};
    if (::stat(QFile::encodeName(path).constData(), &s) != 0 || !S_ISREG(s.st_mode)) return std::nullopt;
    return FileIdentity{quint64(s.st_dev), quint64(s.st_ino), qint64(s.st_size), nanoseconds(s.st_mtim),
                        nanoseconds(s.st_ctim)};
}

std::optional<FileIdentity> settledFileIdentity(const QString& path) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const qint64 settled = nanoseconds(now) - kSettledAfterNs;
    const auto file = fileIdentity(path);
    if (!file || file->modifiedNs > settled || file->changedNs > settled) return std::nullopt;
    return file;
}

} // namespace tabulo
