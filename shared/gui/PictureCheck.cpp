#include "shared/gui/PictureCheck.h"

#include <QBuffer>
#include <QImageReader>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <optional>

#include <jerror.h>
#include <jpeglib.h>

namespace tabulo {

namespace {

// The file's bytes by position, read through a window of the device: the
// walks below look at headers and skip what lies between them.
class PictureBytes {
public:
    explicit PictureBytes(QIODevice& device) : m_device(device), m_size(device.size()) {}

    qint64 size() const { return m_size; }

    std::optional<unsigned char> at(qint64 pos) {
        if (pos < 0 || pos >= m_size) return std::nullopt;
        if (pos < m_start || pos >= m_start + m_window.size()) {
            if (!m_device.seek(pos)) return std::nullopt;
            m_window = m_device.read(kWindow);
            m_start = pos;
            if (m_window.isEmpty()) return std::nullopt;
        }
        return static_cast<unsigned char>(m_window[pos - m_start]);
    }

    // The byte at `pos`, or -1 beyond the file (or where it cannot be read).
    int byteAt(qint64 pos) {
        const auto b = at(pos);
        return b ? int(*b) : -1;
    }

    // Big- or little-endian unsigned integer of `n` bytes at `pos`.
    std::optional<quint64> number(qint64 pos, int n, bool bigEndian) {
        quint64 v = 0;
        for (int i = 0; i < n; ++i) {
            const auto b = at(pos + (bigEndian ? i : n - 1 - i));
            if (!b) return std::nullopt;
            v = (v << 8) | *b;
        }
        return v;
    }

    // The position of the first `byte` from `pos` on, or size() when none.
    qint64 find(qint64 pos, unsigned char byte) {
        while (pos < m_size) {
            if (!at(pos)) return m_size;
            const char* begin = m_window.constData() + (pos - m_start);
            const qint64 left = m_window.size() - (pos - m_start);
            if (const void* hit = std::memchr(begin, byte, std::size_t(left)))
                return pos + (static_cast<const char*>(hit) - begin);
            pos += left;
        }
        return m_size;
    }

    bool startsWith(qint64 pos, const char* magic, int n) {
        for (int i = 0; i < n; ++i) {
            const auto b = at(pos + i);
            if (!b || *b != static_cast<unsigned char>(magic[i])) return false;
        }
        return true;
    }

private:
    static constexpr qint64 kWindow = 64 * 1024;
    QIODevice& m_device;
    qint64 m_size;
    qint64 m_start = 0;
    QByteArray m_window;
};

QString claimsTooMuch(const QString& what, qint64 at, quint64 claimed) {
    return QStringLiteral("its %1 at byte %2 claims %3 bytes, more than the file holds")
        .arg(what)
        .arg(at)
        .arg(claimed);
}

QString endsEarly(const QString& format, const QString& before) {
    return QStringLiteral("its %1 data end early, before %2").arg(format, before);
}

const char kPngSignature[] = "\x89PNG\r\n\x1a\n";

// The chunks of a PNG that starts at `from` and may reach `end`.
QString pngProblem(PictureBytes& f, qint64 from, qint64 end) {
    qint64 pos = from + 8;
    for (;;) {
        if (end - pos < 12) return endsEarly(QStringLiteral("PNG"), QStringLiteral("its IEND chunk"));
        // A length that cannot be read counts as one beyond the file.
        const quint64 length = f.number(pos, 4, true).value_or(~quint64(0));
        QByteArray type;
        for (int i = 4; i < 8; ++i)
            type += char(f.byteAt(pos + i));
        // A chunk is its length, type, data and CRC.
        if (length > quint64(end - pos - 12))
            return claimsTooMuch(
                QStringLiteral("PNG chunk \"%1\"").arg(QString::fromLatin1(type.toPercentEncoding())), pos,
                length);
        if (type == "IEND") return QString();
        pos += 12 + qint64(length);
    }
}

// ---- JPEG ----------------------------------------------------------------

QString markerName(int marker) {
    return QStringLiteral("0xFF") + QString::number(marker, 16).toUpper().rightJustified(2, QLatin1Char('0'));
}

// Marker segments and the image data between them, up to the end-of-image
// marker.
QString jpegStructureProblem(PictureBytes& f) {
    const qint64 end = f.size();
    qint64 pos = 2;
    const QString eoi = QStringLiteral("its end-of-image marker");
    for (;;) {
        // Find the next marker; stray bytes before it are for the decoder to
        // judge.
        pos = f.find(pos, 0xFF);
        while (pos < end && f.byteAt(pos) == 0xFF)
            ++pos;
        const int marker = f.byteAt(pos);
        if (marker < 0) return endsEarly(QStringLiteral("JPEG"), eoi);
        const qint64 at = pos - 1;
        ++pos;
        if (marker == 0xD9) return QString();
        // Markers without a segment.
        if (marker == 0x00 || marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7))
            continue;
        if (end - pos < 2) return endsEarly(QStringLiteral("JPEG"), eoi);
        const quint64 length = f.number(pos, 2, true).value_or(0);
        if (length < 2)
            return QStringLiteral("its JPEG segment %1 at byte %2 has the impossible length %3")
                .arg(markerName(marker))
                .arg(at)
                .arg(length);
        if (length > quint64(end - pos))
            return claimsTooMuch(QStringLiteral("JPEG segment ") + markerName(marker), at, length);
        pos += qint64(length);
        if (marker != 0xDA) continue;
        // The image data of a scan run to the next marker that is neither a
        // stuffed 0xFF nor a restart marker.
        for (;;) {
            pos = f.find(pos, 0xFF);
            const int next = f.byteAt(pos + 1);
            if (next < 0) return endsEarly(QStringLiteral("JPEG"), eoi);
            if (next == 0x00 || next == 0xFF || (next >= 0xD0 && next <= 0xD7)) {
                pos += next == 0xFF ? 1 : 2;
                continue;
            }
            break;
        }
    }
}

// libjpeg reading the device through a window, as the JPEG plugin reads it.
struct DeviceSource {
    jpeg_source_mgr manager{};
    QIODevice* device = nullptr;
    QByteArray buffer;
};

void initSource(j_decompress_ptr) {}

boolean fillInput(j_decompress_ptr cinfo) {
    auto* src = reinterpret_cast<DeviceSource*>(cinfo->src);
    src->buffer = src->device->read(64 * 1024);
    if (src->buffer.isEmpty()) {
        // What libjpeg's own readers do at the end of a file: warn and end
        // the image, which the check counts as damage.
        WARNMS(cinfo, JWRN_JPEG_EOF);
        static const JOCTET fakeEnd[2] = {0xFF, JPEG_EOI};
        src->manager.next_input_byte = fakeEnd;
        src->manager.bytes_in_buffer = 2;
        return TRUE;
    }
    src->manager.next_input_byte = reinterpret_cast<const JOCTET*>(src->buffer.constData());
    src->manager.bytes_in_buffer = std::size_t(src->buffer.size());
    return TRUE;
}

void skipInput(j_decompress_ptr cinfo, long count) {
    auto* src = reinterpret_cast<DeviceSource*>(cinfo->src);
    while (count > long(src->manager.bytes_in_buffer)) {
        count -= long(src->manager.bytes_in_buffer);
        fillInput(cinfo);
    }
    src->manager.next_input_byte += count;
    src->manager.bytes_in_buffer -= std::size_t(count);
}

void termSource(j_decompress_ptr) {}

struct CheckErrors {
    jpeg_error_mgr manager{};
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX] = {};
    bool warned = false;
};

[[noreturn]] void errorExit(j_common_ptr cinfo) {
    auto* errors = reinterpret_cast<CheckErrors*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, errors->message);
    std::longjmp(errors->jump, 1);
}

// A warning (level -1) is damage: the check stops there. Trace messages pass.
void emitMessage(j_common_ptr cinfo, int level) {
    if (level >= 0) return;
    auto* errors = reinterpret_cast<CheckErrors*>(cinfo->err);
    errors->warned = true;
    (*cinfo->err->format_message)(cinfo, errors->message);
    std::longjmp(errors->jump, 1);
}

void outputNothing(j_common_ptr) {}

long allowedJpegMemory() {
    const int megabytes = QImageReader::allocationLimit();
    constexpr long kWithoutLimit = 1024L * 1024 * 1024;
    return megabytes > 0 ? long(megabytes) * 1024 * 1024 : kWithoutLimit;
}

// Decodes the whole file at an eighth of its size, only to hear libjpeg's
// warnings: the image data are entropy-decoded in full either way.
QString jpegDecoderProblem(QIODevice& device) {
    if (!device.seek(0)) return device.errorString();
    jpeg_decompress_struct cinfo{};
    CheckErrors errors;
    DeviceSource source;
    cinfo.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = errorExit;
    errors.manager.emit_message = emitMessage;
    errors.manager.output_message = outputNothing;
    // Nothing below owns memory outside libjpeg's pools, which
    // jpeg_destroy_decompress frees after a jump too.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&cinfo);
        const QString why = QString::fromLocal8Bit(errors.message);
        if (errors.warned) return QStringLiteral("its JPEG data are damaged: ") + why;
        if (why.contains(QLatin1String("Backing store")))
            return QStringLiteral("it needs more memory to decode than a picture may take (%1 MB)")
                .arg(allowedJpegMemory() / (1024 * 1024));
        return QStringLiteral("its JPEG data cannot be decoded: ") + why;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.mem->max_memory_to_use = allowedJpegMemory();
    source.device = &device;
    source.manager.init_source = initSource;
    source.manager.fill_input_buffer = fillInput;
    source.manager.skip_input_data = skipInput;
    source.manager.resync_to_restart = jpeg_resync_to_restart;
    source.manager.term_source = termSource;
    cinfo.src = &source.manager;
    jpeg_read_header(&cinfo, TRUE);
    cinfo.scale_num = 1;
    cinfo.scale_denom = 8;
    cinfo.dct_method = JDCT_IFAST;
    cinfo.do_fancy_upsampling = FALSE;
    cinfo.do_block_smoothing = FALSE;
    jpeg_start_decompress(&cinfo);
    JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                cinfo.output_width * cinfo.output_components, 1);
    while (cinfo.output_scanline < cinfo.output_height)
        jpeg_read_scanlines(&cinfo, row, 1);
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return QString();
}

// ---- Windows icons and bitmaps ---------------------------------------------

QString iconProblem(PictureBytes& f) {
    const qint64 end = f.size();
    const auto images = f.number(4, 2, false);
    if (!images) return QString(); // the decoder refuses a header cut short
    const quint64 count = *images;
    if (quint64(end) < 6 + 16 * count)
        return QStringLiteral("its directory of %1 images is longer than the file").arg(count);
    for (quint64 i = 0; i < count; ++i) {
        const qint64 entry = 6 + 16 * qint64(i);
        const quint64 bytes = f.number(entry + 8, 4, false).value_or(~quint64(0));
        const quint64 offset = f.number(entry + 12, 4, false).value_or(~quint64(0));
        if (offset > quint64(end) || bytes > quint64(end) - offset)
            return claimsTooMuch(QStringLiteral("image %1").arg(i + 1), qint64(offset), bytes);
        if (f.startsWith(qint64(offset), kPngSignature, 8))
            if (QString why = pngProblem(f, qint64(offset), qint64(offset + bytes)); !why.isEmpty())
                return QStringLiteral("its image %1: ").arg(i + 1) + why;
    }
    return QString();
}

QString bitmapProblem(PictureBytes& f) {
    const qint64 end = f.size();
    const auto offset = f.number(10, 4, false);
    const auto headerSize = f.number(14, 4, false);
    if (!offset || !headerSize) return QString(); // the decoder refuses a header cut short
    qint64 width = 0, height = 0;
    quint64 bitCount = 0, compression = 0;
    if (*headerSize == 12) {
        const auto w = f.number(18, 2, false), h = f.number(20, 2, false), b = f.number(24, 2, false);
        if (!w || !h || !b) return QString();
        width = qint64(*w), height = qint64(*h), bitCount = *b;
    } else {
        const auto w = f.number(18, 4, false), h = f.number(22, 4, false), b = f.number(28, 2, false),
                   c = f.number(30, 4, false);
        if (!w || !h || !b || !c) return QString();
        width = qint32(quint32(*w)), height = qint32(quint32(*h)), bitCount = *b, compression = *c;
    }
    // Run-length and embedded JPEG or PNG bitmaps hold fewer bytes than
    // pixels; their decoder reads the runs the file holds.
    const bool uncompressed = compression == 0 || compression == 3 || compression == 6;
    if (!uncompressed || width <= 0 || height == 0 || bitCount == 0 || bitCount > 32) return QString();
    const quint64 rowBytes = (quint64(width) * bitCount + 31) / 32 * 4;
    const quint64 rows = quint64(height < 0 ? -height : height);
    const quint64 room = *offset < quint64(end) ? quint64(end) - *offset : 0;
    // Every row padded to four bytes, but some writers leave the last row's
    // padding out.
    const quint64 lastRow = (quint64(width) * bitCount + 7) / 8;
    if (room < lastRow || rows - 1 > (room - lastRow) / rowBytes)
        return QStringLiteral("its pixels (%1 x %2 at %3 bits) claim more bytes than the file holds")
            .arg(width)
            .arg(rows)
            .arg(bitCount);
    return QString();
}

} // namespace

QString pictureProblem(QIODevice& device) {
    if (!device.isOpen() || !device.isReadable()) return device.errorString();
    QString why;
    {
        PictureBytes f(device);
        if (f.startsWith(0, kPngSignature, 8)) {
            why = pngProblem(f, 0, f.size());
        } else if (f.startsWith(0, "\xFF\xD8\xFF", 3)) {
            why = jpegStructureProblem(f);
            if (why.isEmpty()) why = jpegDecoderProblem(device);
        } else if (f.startsWith(0, "\0\0\1\0", 4) || f.startsWith(0, "\0\0\2\0", 4)) {
            why = iconProblem(f);
        } else if (f.startsWith(0, "BM", 2)) {
            why = bitmapProblem(f);
        }
    }
    device.seek(0);
    return why;
}

QString pictureProblem(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return pictureProblem(buffer);
}

} // namespace tabulo
