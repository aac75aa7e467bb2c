#pragma once
// Telling whether a file is still the one seen before, unchanged.

#include <QString>
#include <QtGlobal>
#include <optional>

namespace tabulo {

// What makes two states of a file the same file with the same content: the
// device and inode, the size and the times of the last change of its content
// and of its inode, to the nanosecond.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
    bool operator==(const FileIdentity&) const = default;
};
// nullopt when the file cannot be looked at.
std::optional<FileIdentity> fileIdentity(const QString& path);

// How long ago a file must have last changed for its identity to tell every
// later change: the system stamps file times from a clock that steps every
// few milliseconds, so a file written twice within one step can keep the
// same times (and size).
inline constexpr qint64 kSettledAfterNs = 1000000000;
// The file's identity when its content and inode last changed at least
// kSettledAfterNs ago (nullopt for a file changed since, or in the future).
std::optional<FileIdentity> settledFileIdentity(const QString& path);

} // namespace tabulo
