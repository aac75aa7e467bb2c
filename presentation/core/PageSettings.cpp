#include "presentation/core/PageSettings.h"

#include "presentation/core/PictureDocument.h"
#include "presentation/core/PictureHeader.h"
#include "shared/core/Cp1250Codec.h"
#include "shared/core/TextFile.h"

#include <QFile>
#include <algorithm>

namespace tabulo::presentation {

namespace {

struct FormatNames {
    PagePixelFormat format;
    const char* item;
    const char* word;
    int ordinal; // the bitmap format ordinal: pfDevice 0, pf8bit 3, pf16bit 5, pf24bit 6, pf32bit 7
};
constexpr FormatNames kFormats[] = {
    {PagePixelFormat::Bit8, "pf8bit", "8bit", 3},       {PagePixelFormat::Bit16, "pf16bit", "16bit", 5},
    {PagePixelFormat::Bit24, "pf24bit", "24bit", 6},    {PagePixelFormat::Bit32, "pf32bit", "32bit", 7},
    {PagePixelFormat::Device, "pfDevice", "Device", 0},
};

const FormatNames& namesOf(PagePixelFormat f) {
    return kFormats[std::clamp(static_cast<int>(f), 0, 4)];
}

constexpr qint64 kMaxSettingsBytes = qint64(64) << 20;

// A cell written on its own line: its line breaks would shift every later value.
QString oneLine(QString text) {
    return text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

} // namespace

QString pixelFormatItem(PagePixelFormat format) {
    return QString::fromLatin1(namesOf(format).item);
}

QString pixelFormatWord(PagePixelFormat format) {
    return QString::fromLatin1(namesOf(format).word);
}

std::optional<PagePixelFormat> pixelFormatFromWord(const QString& word) {
    for (const FormatNames& f : kFormats)
        if (word == QLatin1String(f.word)) return f.format;
    return std::nullopt;
}

int pixelFormatOrdinal(PagePixelFormat format) {
    return namesOf(format).ordinal;
}

PagePixelFormat pixelFormatForMemory(quint64 availableBytes) {
    const quint64 k = availableBytes / 123424u;
    if (k >= 25) return PagePixelFormat::Bit24;
    if (k <= 16) return PagePixelFormat::Bit8;
    return PagePixelFormat::Bit16;
}

quint64 availablePhysicalMemory(const QString& meminfo) {
    QFile f(meminfo);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> lines = f.read(qint64(1) << 16).split('\n');
    for (const QByteArray& line : lines) {
        if (!line.startsWith("MemAvailable:")) continue;
        const QList<QByteArray> parts = line.mid(13).simplified().split(' ');
        bool ok = false;
        const quint64 kb = parts.value(0).toULongLong(&ok);
        return ok ? kb * 1024 : 0;
    }
    return 0;
}

QByteArray encodePageSettings(const QString& path, const PageSettings& s) {
    QStringList lines;
    lines << oneLine(path);
    for (const QString& field : s.fields.text)
        lines << oneLine(field);
    lines << (s.format ? pixelFormatWord(*s.format) : kReservedLine);
    for (int i = 0; i < 4; ++i)
        lines << kReservedLine;
    const TextTable& t = s.blocks;
    lines << QString::number(t.colCount()) << QString::number(t.rowCount());
    for (int r = 1; r < t.rowCount(); ++r) {
        for (int c = BlockNumber; c <= BlockAlignment; ++c)
            lines << oneLine(t.cell(c, r));
        // The RTF as it is, over as many lines as it has.
        lines << splitCellLines(t.cell(BlockRtf, r)) << kTextEndMarker;
    }
    QByteArray bytes = encodeCp1250(lines.join(QStringLiteral("\r\n")));
    bytes += "\r\n";
    return bytes;
}

QString writePageSettings(const QString& path, const PageSettings& settings) {
    QString error;
    if (!writeFileAtomically(path, encodePageSettings(path, settings), &error)) return error;
    return QString();
}

namespace {

PageSettingsRead parseSettingsLines(const QStringList& lines) {
    PageSettingsRead result;
    const auto damaged = [&](const QString& why) {
        result.error = QStringLiteral("%1 is damaged: %2").arg(kPageSettingsFileName, why);
        return result;
    };
    if (lines.size() < 16) return damaged(QStringLiteral("it has fewer than 16 lines"));
    PageSettings& s = result.settings;
    for (int i = 0; i < 8; ++i)
        s.fields.text[std::size_t(i)] = lines[i + 1];
    s.format = pixelFormatFromWord(lines[9].trimmed());
    int cols = 0, rows = 0;
    if (!leadingInteger(lines[14], cols) || cols < 1)
        return damaged(QStringLiteral("the column count is not a number above 0"));
    if (!leadingInteger(lines[15], rows) || rows < 1 || rows > kMaxTextBlocks + 1)
        return damaged(QStringLiteral("the row count is not a number from 1 to 101"));
    TextTable& t = s.blocks;
    t.resize(kTextBlockColumns, rows);
    int at = 16;
    for (int r = 1; at < lines.size() && r <= kMaxTextBlocks; ++r) {
        if (r >= t.rowCount()) t.setRowCount(r + 1);
        for (int c = BlockNumber; c <= BlockAlignment && at < lines.size(); ++c)
            t.setCell(c, r, lines[at++]);
        QStringList rtf;
        while (at < lines.size() && lines[at] != kTextEndMarker)
            rtf << lines[at++];
        ++at; // the closing marker
        t.setCell(BlockRtf, r, rtf.join(QStringLiteral("\r\n")));
    }
    return result;
}

} // namespace

PageSettingsRead readPageSettings(const QString& path) {
    const TextReadResult file = readTextLines(path, kMaxSettingsBytes);
    if (!file.ok) {
        PageSettingsRead result;
        result.error = file.error;
        return result;
    }
    return parseSettingsLines(file.lines);
}

PageSettingsRead parsePageSettings(const QByteArray& bytes) {
    if (bytes.size() > kMaxSettingsBytes) {
        PageSettingsRead result;
        result.error = QStringLiteral("%1 is damaged: it is too large").arg(kPageSettingsFileName);
        return result;
    }
    return parseSettingsLines(splitLines(decodeFileText(bytes)));
}

} // namespace tabulo::presentation
