/*
 * Writes the page composer's settings to a line-based file and reads them back with every value
 * checked. encodePageSettings and parseSettingsLines must agree line for line, since values are
 * recognised by position alone. readPageSettings and parsePageSettings differ only in where the
 * lines come from; both hand them to parseSettingsLines, which stops at the first fault and names
 * its line. The page fields are checked by readPageNumbers, so a file meets the same limits as its
 * other callers. The pixel-format helpers share one table of names and ordinals.
 */
#include "presentation/core/PageSettings.h"

#include "presentation/core/PictureDocument.h"
#include "presentation/core/PictureHeader.h"
#include "shared/core/Cp1250Codec.h"
#include "shared/core/NumberParse.h"
#include "shared/core/RtfText.h"
#include "shared/core/TextFile.h"

#include <QFile>
#include <algorithm>
#include <cmath>

namespace tabulo::presentation {

namespace {

struct FormatNames {
    PagePixelFormat format;
    const char* item;
    const char* word;
    int ordinal; // the bitmap format ordinal: pfDevice 0, pf8bit 3, pf16bit 5, pf24bit 6, pf32bit 7
};
// The rows must stay in the order of PagePixelFormat, because namesOf uses the enumerator as the
// index.
constexpr FormatNames kFormats[] = {
    {PagePixelFormat::Bit8, "pf8bit", "8bit", 3},       {PagePixelFormat::Bit16, "pf16bit", "16bit", 5},
    {PagePixelFormat::Bit24, "pf24bit", "24bit", 6},    {PagePixelFormat::Bit32, "pf32bit", "32bit", 7},
    {PagePixelFormat::Device, "pfDevice", "Device", 0},
};

const FormatNames& namesOf(PagePixelFormat f) {
    // The clamp keeps a value cast from outside the enum within the table; it gets the first or
    // last row.
    return kFormats[std::clamp(static_cast<int>(f), 0, 4)];
}

constexpr qint64 kMaxSettingsBytes = qint64(64) << 20;

// A cell written on its own line: its line breaks would shift every later value.
QString oneLine(QString text) {
    // A CR LF pair becomes two spaces.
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
    // The match is exact, including case and blanks; parseSettingsLines trims the word first.
    for (const FormatNames& f : kFormats)
        if (word == QLatin1String(f.word)) return f.format;
    return std::nullopt;
}

int pixelFormatOrdinal(PagePixelFormat format) {
    return namesOf(format).ordinal;
}

PagePixelFormat pixelFormatForMemory(quint64 availableBytes) {
    // The division drops the remainder, so 16 bits starts at 17 * 123424 = 2098208 bytes and 24
    // bits at 3085600. A 0 from availablePhysicalMemory leads to 8 bits.
    const quint64 k = availableBytes / 123424u;
    if (k >= 25) return PagePixelFormat::Bit24;
    if (k <= 16) return PagePixelFormat::Bit8;
    return PagePixelFormat::Bit16;
}

quint64 availablePhysicalMemory(const QString& meminfo) {
    QFile f(meminfo);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    // Files under /proc report a size of 0, so the read goes by a fixed limit instead of the
    // file's size.
    const QList<QByteArray> lines = f.read(qint64(1) << 16).split('\n');
    for (const QByteArray& line : lines) {
        if (!line.startsWith("MemAvailable:")) continue;
        // 13 is the length of "MemAvailable:"; what follows is a number and its unit, and the
        // number counts units of 1024 bytes.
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
    // An unset format is written as the reserved word, which the reader takes back as unset.
    lines << (s.format ? pixelFormatWord(*s.format) : kReservedLine);
    for (int i = 0; i < 4; ++i)
        lines << kReservedLine;
    const TextTable& t = s.blocks;
    // The row count includes row 0, which is not written: a table with one block stores 2.
    lines << QString::number(t.colCount()) << QString::number(t.rowCount());
    for (int r = 1; r < t.rowCount(); ++r) {
        for (int c = BlockNumber; c <= BlockAlignment; ++c)
            lines << oneLine(t.cell(c, r));
        // The RTF as it is, over as many lines as it has.
        lines << splitCellLines(t.cell(BlockRtf, r)) << kTextEndMarker;
    }
    return textLinesKeepingText(lines);
}

QString writePageSettings(const QString& path, const PageSettings& settings) {
    QString error;
    if (!writeFileAtomically(path, encodePageSettings(path, settings), &error)) return error;
    return QString();
}

bool isBlockPosition(const QString& text) {
    const auto v = parseNumber(text);
    return v && std::abs(*v) <= kBlockReachMm;
}

namespace {

QString quoted(const QString& text) {
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}

// After a refusal the settings hold what was read up to that point, so callers must look at ok()
// before using them.
PageSettingsRead parseSettingsLines(const QStringList& lines) {
    PageSettingsRead result;
    // `line` is 0-based; the message counts lines from 1.
    const auto damaged = [&](int line, const QString& field, const QString& why) {
        // A negative line means that the whole file is at fault, and `where` stays empty.
        result.where = line < 0 ? QString() : QStringLiteral("line %1 (%2)").arg(line + 1).arg(field);
        result.why = why;
        result.error = QStringLiteral("%1 is damaged: ").arg(kPageSettingsFileName) +
                       (result.where.isEmpty() ? why : result.where + QStringLiteral(": ") + why);
        return result;
    };
    if (lines.size() < 16) return damaged(-1, {}, QStringLiteral("it has fewer than 16 lines"));
    PageSettings& s = result.settings;
    for (int i = 0; i < 8; ++i)
        s.fields.text[std::size_t(i)] = lines[i + 1];
    const PageNumbersRead numbers = readPageNumbers(s.fields.text);
    if (!numbers.ok())
        return damaged(numbers.field + 1, kPageFieldNames[std::size_t(numbers.field)], numbers.error);
    result.numbers = numbers.numbers;
    const QString word = lines[9].trimmed();
    s.format = pixelFormatFromWord(word);
    if (!s.format && word != kReservedLine)
        return damaged(9, QStringLiteral("pixel format"),
                       quoted(lines[9]) + QStringLiteral(" is none of 8bit, 16bit, 24bit, 32bit, Device, ") +
                           kReservedLine);
    int cols = 0, rows = 0;
    if (!leadingInteger(lines[14], cols) || cols != kTextBlockColumns)
        return damaged(14, QStringLiteral("column count"),
                       QStringLiteral("the column count is not %1").arg(kTextBlockColumns));
    // The count is one more than the number of blocks, so 1 means none. Its upper limit also
    // bounds the resize below.
    if (!leadingInteger(lines[15], rows) || rows < 1 || rows > kMaxTextBlocks + 1)
        return damaged(15, QStringLiteral("row count"),
                       QStringLiteral("the row count is not a number from 1 to %1").arg(kMaxTextBlocks + 1));
    TextTable& t = s.blocks;
    t.resize(kTextBlockColumns, rows);
    int at = 16;
    int blocks = 0;
    // Empty lines at the end of the file start no block.
    qsizetype end = lines.size();
    while (end > at && lines[end - 1].isEmpty())
        --end;
    while (at < end) {
        const int r = ++blocks;
        // Checked before any cell is set, so that no block is written past the table: with a row
        // count of 3, a third block is refused.
        if (r >= rows)
            return damaged(
                15, QStringLiteral("row count"),
                QStringLiteral("the file holds more than the %1 blocks that it counts").arg(rows - 1));
        const QString block = QStringLiteral("block %1 ").arg(r);
        // The limit here is the real end of the lines, not `end`, because trailing empty lines may
        // be empty cells of the last block.
        for (int c = BlockNumber; c <= BlockAlignment && at < lines.size(); ++c, ++at) {
            const QString& v = lines[at];
            // Empty cells skip the checks and are stored empty.
            if (!v.isEmpty()) {
                // Compared as text, so "01" is refused for block 1.
                if (c == BlockNumber && v != QString::number(r))
                    return damaged(at, block + QStringLiteral("number"),
                                   quoted(v) + QStringLiteral(" is not %1").arg(r));
                if ((c == BlockLeft || c == BlockBaseline) && !isBlockPosition(v))
                    return damaged(
                        at,
                        block + (c == BlockLeft ? QStringLiteral("left edge") : QStringLiteral("baseline")),
                        parseNumber(v) ? quoted(v) + QStringLiteral(" mm is off the page")
                                       : conversionErrorText(v));
                if (c == BlockAlignment && v != QLatin1String("1") && v != QLatin1String("2") &&
                    v != QLatin1String("3"))
                    return damaged(at, block + QStringLiteral("alignment"),
                                   quoted(v) + QStringLiteral(" is not 1, 2 or 3"));
            }
            t.setCell(c, r, v);
        }
        // Kept because `at` has moved past the closing marker when the RTF is checked; the error
        // then names the text's first line.
        const int rtfLine = at;
        QStringList rtf;
        while (at < lines.size() && lines[at] != kTextEndMarker)
            rtf << lines[at++];
        // Without a marker this steps one past the last line, which also ends the outer loop.
        ++at; // the closing marker
        const QString text = rtf.join(QStringLiteral("\r\n"));
        // The parse serves only as a check; the cell gets the RTF source itself.
        if (const RtfReadResult read = readRtf(text); !read.ok())
            return damaged(rtfLine, block + QStringLiteral("text"), read.error);
        t.setCell(BlockRtf, r, text);
    }
    // Surplus blocks were refused in the loop, so this catches too few: a row count of 5 with 3
    // blocks reports "3 blocks, not 4".
    if (blocks != rows - 1)
        return damaged(15, QStringLiteral("row count"),
                       QStringLiteral("the file holds %1 blocks, not %2").arg(blocks).arg(rows - 1));
    return result;
}

} // namespace

PageSettingsRead readPageSettings(const QString& path) {
    const TextReadResult file = readTextLines(path, kMaxSettingsBytes);
    if (!file.ok) {
        PageSettingsRead result;
        // The file error is passed on as it is; `where` and `why` stay empty, as no line is to
        // blame.
        result.error = file.error;
        return result;
    }
    return parseSettingsLines(file.lines);
}

PageSettingsRead parsePageSettings(const QByteArray& bytes) {
    // The size is checked before decoding, so oversized input is not expanded into text and lines
    // first.
    if (bytes.size() > kMaxSettingsBytes) {
        PageSettingsRead result;
        result.why = QStringLiteral("it is too large");
        result.error = QStringLiteral("%1 is damaged: %2").arg(kPageSettingsFileName, result.why);
        return result;
    }
    return parseSettingsLines(splitLines(decodeFileText(bytes)));
}

} // namespace tabulo::presentation
