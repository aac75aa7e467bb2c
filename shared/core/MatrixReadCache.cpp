#include "shared/core/MatrixReadCache.h"

#include <QFile>

#include <sys/stat.h>

#include <mutex>
#include <vector>

namespace tabulo {

namespace {

struct Entry {
    FileIdentity file;
    TextTable::FrozenCells cells;
    QString title;
    QString axisFields;
};

struct Cache {
    std::mutex mutex;
    std::vector<Entry> entries;
};

Cache& cache() {
    static Cache c;
    return c;
}

qint64 nanoseconds(const timespec& t) {
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

} // namespace

std::optional<FileIdentity> fileIdentity(const QString& path) {
    struct stat s{};
    if (::stat(QFile::encodeName(path).constData(), &s) != 0 || !S_ISREG(s.st_mode)) return std::nullopt;
    return FileIdentity{quint64(s.st_dev), quint64(s.st_ino), qint64(s.st_size), nanoseconds(s.st_mtim),
                        nanoseconds(s.st_ctim)};
}

std::optional<RememberedMatrix> rememberedRead(const FileIdentity& file) {
    Cache& c = cache();
    const std::lock_guard lock(c.mutex);
    for (const Entry& e : c.entries) {
        if (!(e.file == file)) continue;
        auto table = e.cells.lock();
        if (!table) return std::nullopt;
        return RememberedMatrix{std::move(*table), e.title, e.axisFields};
    }
    return std::nullopt;
}

void rememberRead(const FileIdentity& file, TextTable& table, const QString& title, const QString& axisFields) {
    Cache& c = cache();
    const std::lock_guard lock(c.mutex);
    // Entries whose cells no table holds any more, and an older state of
    // this file, go.
    std::erase_if(c.entries, [&](const Entry& e) {
        return !e.cells.lock() || (e.file.device == file.device && e.file.inode == file.inode);
    });
    c.entries.push_back({file, table.freezeCells(), title, axisFields});
}

} // namespace tabulo
