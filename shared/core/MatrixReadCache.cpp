/*
 * Keeps one process-wide, mutex-guarded list that pairs a file identity with frozen cells and the
 * texts read beside them. The list does not keep the cells alive: a lookup must lock them, and
 * fails once no table holds them. Dead entries stay until the next rememberRead sweeps them out.
 */
#include "shared/core/MatrixReadCache.h"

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

} // namespace

std::optional<RememberedMatrix> rememberedRead(const FileIdentity& file) {
    Cache& c = cache();
    const std::lock_guard lock(c.mutex);
    for (const Entry& e : c.entries) {
        if (!(e.file == file)) continue;
        auto table = e.cells.lock();
        // rememberRead has already removed earlier entries with the same device and inode, so a
        // match whose cells are gone ends the search.
        if (!table) return std::nullopt;
        return RememberedMatrix{std::move(*table), e.title, e.axisFields};
    }
    return std::nullopt;
}

void rememberRead(const FileIdentity& file, TextTable& table, const QString& title,
                  const QString& axisFields) {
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
