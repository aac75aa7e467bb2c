/*
 * Turns text files into lines and lines back into Windows-1250 or UTF-8 bytes with CR LF line
 * ends. Reading passes through readFileText, which keeps pure ASCII as bytes and decodes the rest,
 * so line splitting works on either form. Writing first builds the bytes with the append
 * functions, whose result tells whether the encoding held the text, and then hands them to
 * AtomicFileWriter, which replaces the target only in commit. writeFilesTogether extends this to a
 * group of files, keeping the old contents until the last one is in place.
 */
#include "shared/core/TextFile.h"

#include "shared/core/Cp1250Codec.h"
#include "shared/core/FileText.h"
#include "shared/core/LargeBuffer.h"
#include "shared/core/RegularFile.h"
#include "shared/core/TextHelpers.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <type_traits>

#include <cstdio>

#if defined(__linux__)
#include <fcntl.h>
#endif
#include <unistd.h>

namespace tabulo {

QStringList splitLines(const QString& text) {
    return TextLines<QStringView>(text).rest();
}

// Adds one empty line to what splitLines gives when the text is empty or ends in CR or LF, so that
// a final break still opens a line.
QStringList splitCellLines(const QString& text) {
    QStringList lines = splitLines(text);
    if (text.isEmpty() || text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
        lines << QString();
    return lines;
}

FileText readFileText(const QString& path, qint64 maxBytes, Utf8Evidence evidence) {
    FileText result;
    FileBytes file = readRegularFile(path, maxBytes);
    if (!file.ok) {
        result.error = file.error;
        return result;
    }
    QByteArray bytes = std::move(file.bytes);
    // Taken before the bytes may be moved away below. Only one of asciiText and text is filled,
    // and `ascii` tells which.
    result.bytes = bytes.size();
    result.ascii = isAscii(bytes);
    if (result.ascii)
        result.asciiText = std::move(bytes);
    else
        result.text = decodeFileText(bytes, evidence);
    result.ok = true;
    return result;
}

TextReadResult readTextLines(const QString& path, qint64 maxBytes) {
    TextReadResult result;
    const FileText file = readFileText(path, maxBytes);
    result.ok = file.ok;
    result.error = file.error;
    result.bytes = file.bytes;
    // The lambda is generic because the line source has a different type for ASCII bytes and for
    // decoded text.
    if (file.ok) result.lines = visitLines(file, [](auto lines) { return lines.rest(); });
    return result;
}

namespace {

unsigned codeOf(QChar c) {
    return c.unicode();
}
template <typename Byte> unsigned codeOf(Byte c) {
    // Through unsigned char, byte 0xE9 gives 233 even where char is signed.
    return static_cast<unsigned char>(c);
}

// Appends up to `limit` characters of an ASCII text as bytes; false (and
// nothing appended) when the text has other characters.
bool appendAscii(QByteArray& bytes, QAnyStringView text, qsizetype limit) {
    return text.visit([&](auto view) {
        const qsizetype n = std::min<qsizetype>(view.size(), limit);
        const auto* p = view.data();
        // The whole text is checked, even past `limit`, before `bytes` grows, so the caller can
        // fall back to a real encoder.
        for (qsizetype i = 0; i < view.size(); ++i)
            if (codeOf(p[i]) >= 0x80) return false;
        const qsizetype at = bytes.size();
        bytes.resize(at + n);
        char* out = bytes.data() + at;
        for (qsizetype i = 0; i < n; ++i)
            out[i] = static_cast<char>(codeOf(p[i]));
        return true;
    });
}

} // namespace

QByteArrayView fileStart(FileEncoding encoding) {
    return encoding == FileEncoding::Utf8 ? QByteArrayView(kUtf8ByteOrderMark) : QByteArrayView();
}

QByteArray fileBuffer(qsizetype capacity) {
    QByteArray bytes;
    bytes.reserve(capacity);
    // The advice needs memory that exists, hence the reserve first; appends within the capacity
    // then stay in this block.
    adviseLargePages(bytes.data(), static_cast<size_t>(bytes.capacity()));
    return bytes;
}

bool appendEncoded(QByteArray& bytes, QAnyStringView text, FileEncoding encoding) {
    // ASCII has the same bytes in both encodings, so most conversions are skipped here.
    if (appendAscii(bytes, text, text.size())) return true;
    if (encoding == FileEncoding::Utf8) {
        bytes += text.toString().toUtf8();
        return true;
    }
    bool exact = false;
    // The bytes are appended even when the result is false; a caller that wants another encoding
    // has to start again.
    bytes += encodeCp1250(text.toString(), &exact);
    return exact;
}

bool appendFileLine(QByteArray& bytes, QAnyStringView text, FileEncoding encoding) {
    const bool exact = appendEncoded(bytes, text, encoding);
    bytes += "\r\n";
    return exact;
}

// Width counts characters, not bytes, so other than ASCII text is padded before it is encoded.
// With width 5, "abc" gets two blanks and "abcdefg" is cut to "abcde".
bool appendPaddedRight(QByteArray& bytes, QAnyStringView text, int width, FileEncoding encoding) {
    if (appendAscii(bytes, text, width)) {
        if (text.size() < width) bytes.append(width - text.size(), ' ');
        return true;
    }
    return appendEncoded(bytes, padRightTo(text.toString(), width), encoding);
}

QString cannotWriteMessage(const QString& path, const QString& why) {
    return QStringLiteral("Cannot write file: ") + path + QStringLiteral(" (") + why + QLatin1Char(')');
}

namespace {

// Characters plus two for each CR LF: "ab" and "" give 6. This is a size to reserve, as UTF-8 may
// need more.
qsizetype linesSize(const QStringList& lines) {
    qsizetype total = 0;
    for (const QString& l : lines)
        total += l.size() + 2;
    return total;
}

} // namespace

QByteArray textLinesKeepingText(const QStringList& lines, Utf8Evidence evidence) {
    return fileBytesKeepingText(
        linesSize(lines),
        [&](QByteArray& b, FileEncoding encoding) {
            bool exact = true;
            // The append stands before `&& exact`, so that lines after an inexact one are still
            // written.
            for (const QString& l : lines)
                exact = appendFileLine(b, l, encoding) && exact;
            return exact;
        },
        evidence);
}

bool writeTextLinesKeepingText(const QString& path, const QStringList& lines, QString* error,
                               Utf8Evidence evidence) {
    return writeFileAtomically(path, textLinesKeepingText(lines, evidence), error);
}

bool writeTextLines(const QString& path, const QStringList& lines, QString* error) {
    QByteArray bytes;
    bytes.reserve(linesSize(lines));
    for (const QString& l : lines)
        appendFileLine(bytes, l);
    return writeFileAtomically(path, bytes, error);
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error) {
    AtomicFileWriter file(path);
    // No check is needed here: the writer remembers a failed open or write and commit reports it.
    file.write(bytes.constData(), bytes.size());
    return file.commit(error);
}

AtomicFileWriter::AtomicFileWriter(const QString& path)
    : m_path(path), m_file(std::make_unique<QSaveFile>(path)) {
    m_failed = !m_file->open(QIODevice::WriteOnly);
}

AtomicFileWriter::~AtomicFileWriter() {
    // A writer dropped without commit leaves the target as it was.
    if (m_file->isOpen()) m_file->cancelWriting();
}

void AtomicFileWriter::write(const char* data, qsizetype size) {
    // A short write counts as a failure, after which nothing more is written.
    if (!m_failed && size > 0) m_failed = m_file->write(data, size) != size;
    if (m_readBack && size > 0) m_readBack->add(data, size);
}

// Call it before the first write, because the check sees only data passed to write afterwards.
void AtomicFileWriter::watchCp1250ReadBack() {
    if (!m_readBack) m_readBack = std::make_unique<Cp1250ReadBack>();
}

void AtomicFileWriter::startWriteback() {
    // Qt's own buffer must reach the kernel first. The call below then starts writing the pages
    // from offset 0 to the end without waiting, so it gives no guarantee that they are on disk.
    if (m_failed || !m_file->flush()) return;
#if defined(__linux__)
    sync_file_range(m_file->handle(), 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
}

bool AtomicFileWriter::commit(QString* error) {
    // The read-back verdict comes after the file is in place, since the rewrite reads it from
    // m_path. The rewrite's own writer has no read-back watch, so this cannot repeat.
    if (!m_failed && m_file->commit())
        return !m_readBack || m_readBack->readsAsWritten() || rewriteCp1250FileAsUtf8(m_path, error);
    if (error) *error = cannotWriteMessage(m_path, m_file->errorString());
    m_file->cancelWriting();
    return false;
}

bool rewriteCp1250FileAsUtf8(const QString& path, QString* error) {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error) *error = cannotWriteMessage(path, in.errorString());
        return false;
    }
    // The new content goes to a temporary file, so `in` can still read the old one until commit.
    AtomicFileWriter out(path);
    const QByteArrayView mark = fileStart(FileEncoding::Utf8);
    out.write(mark.data(), mark.size());
    constexpr qint64 kPiece = qint64(1) << 20;
    // One byte is one character in Windows-1250: any piece decodes alone.
    for (QByteArray piece = in.read(kPiece); !piece.isEmpty(); piece = in.read(kPiece)) {
        const QByteArray utf8 = decodeCp1250(piece).toUtf8();
        out.write(utf8.constData(), utf8.size());
    }
    // An empty piece means either the end or a read error. On an error `out` is dropped
    // uncommitted and the file stays as it was.
    if (in.error() != QFileDevice::NoError) {
        if (error) *error = cannotWriteMessage(path, in.errorString());
        return false;
    }
    return out.commit(error);
}

namespace {

// A name beside `path` that no file has.
QString unusedNameBeside(const QString& path) {
    for (int n = 1;; ++n) {
        const QString name = path + QStringLiteral(".old") + QString::number(n);
        // exists() follows links and misses a dangling one, which isSymLink() catches.
        if (!QFileInfo::exists(name) && !QFileInfo(name).isSymLink()) return name;
    }
}

bool renameReplacing(const QString& from, const QString& to) {
    // std::rename replaces an existing target here, which QFile::rename refuses to do.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

} // namespace

bool writeFilesTogether(const std::vector<FileContent>& files, QString* error) {
    const auto fail = [&](const QString& message) {
        if (error) *error = message;
        return false;
    };
    // Every file's new content beside its place; nothing has changed yet.
    std::vector<std::unique_ptr<QSaveFile>> pending;
    for (const FileContent& f : files) {
        auto file = std::make_unique<QSaveFile>(f.path);
        // Flushing now brings out errors such as a full disk while no target has been replaced.
        if (!file->open(QIODevice::WriteOnly) || file->write(f.bytes) != f.bytes.size() || !file->flush()) {
            const QString why = file->errorString();
            for (auto& p : pending)
                p->cancelWriting();
            file->cancelWriting();
            return fail(cannotWriteMessage(f.path, why));
        }
        pending.push_back(std::move(file));
    }
    // The old contents stay reachable (a second name of the same file) until
    // every new one is in place.
    std::vector<QString> backups(files.size());
    const auto dropBackups = [&] {
        for (const QString& b : backups)
            if (!b.isEmpty()) QFile::remove(b);
    };
    for (std::size_t i = 0; i < files.size(); ++i) {
        const QString& path = files[i].path;
        // A path without a file keeps an empty backup name, which tells the rollback to delete the
        // new file.
        if (!QFileInfo(path).isFile()) continue;
        const QString backup = unusedNameBeside(path);
        // A hard link needs no second copy of the data, and commit puts a new file under the path
        // without touching the linked one. Copying serves where links fail.
        const bool kept =
            ::link(QFile::encodeName(path).constData(), QFile::encodeName(backup).constData()) == 0 ||
            QFile::copy(path, backup);
        if (!kept) {
            for (auto& p : pending)
                p->cancelWriting();
            dropBackups();
            return fail(cannotWriteMessage(path, QStringLiteral("its old content cannot be kept meanwhile")));
        }
        backups[i] = backup;
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (pending[i]->commit()) continue;
        const QString why = pending[i]->errorString();
        for (std::size_t j = i; j < files.size(); ++j)
            pending[j]->cancelWriting();
        // Those already in place get their old contents back.
        QString message = cannotWriteMessage(files[i].path, why);
        // If the second of three files fails (i = 1), file 0 is restored from its backup, or
        // removed if it is new, while the backups of files 1 and 2 are deleted. A backup that
        // cannot be moved back stays, and the message names it.
        for (std::size_t j = 0; j < files.size(); ++j) {
            if (j >= i) {
                if (!backups[j].isEmpty()) QFile::remove(backups[j]); // its file never changed
            } else if (backups[j].isEmpty()) {
                QFile::remove(files[j].path);
            } else if (!renameReplacing(backups[j], files[j].path)) {
                message += QStringLiteral("; the old content of ") + files[j].path +
                           QStringLiteral(" is kept as ") + backups[j];
            }
        }
        return fail(message);
    }
    dropBackups();
    return true;
}

} // namespace tabulo
