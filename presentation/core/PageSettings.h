#pragma once
// The page composer's settings file "IntPresent.prt": the page fields as
// typed, the page's pixel format and the text-block table. One value a
// line, CR LF; Windows-1250 where that reads back as written, otherwise
// UTF-8 after a byte-order mark (textLinesKeepingText).
//
//   1      the file's own path (ignored when read)
//   2-9    "Bpi", the four margins, the picture's size, left and top (mm)
//   10     the pixel format word ("8bit", "16bit", "24bit", "32bit", "Device")
//   11-14  "Rezerva"
//   15, 16 the table's column and row counts
//   17..   per block row: number, left (mm), baseline (mm), alignment, the
//          RTF (any number of lines), "#Konec#"

#include "presentation/core/PageGeometry.h"
#include "shared/core/TextTable.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace tabulo::presentation {

inline const QString kPageSettingsFileName = QStringLiteral("IntPresent.prt");

// The pixel formats the page offers, in the order of its list ("Pixels").
enum class PagePixelFormat { Bit8 = 0, Bit16, Bit24, Bit32, Device };

// The list's texts: "pf8bit" ... "pfDevice".
QString pixelFormatItem(PagePixelFormat format);
// The settings file's words: "8bit" ... "Device".
QString pixelFormatWord(PagePixelFormat format);
std::optional<PagePixelFormat> pixelFormatFromWord(const QString& word);
// The bitmap format ordinal the picture editor takes (6 = 24 bits per pixel).
int pixelFormatOrdinal(PagePixelFormat format);
// The format a page can afford with this much free physical memory: from
// 25 blocks of 123 424 bytes 24 bits, up to 16 blocks 8 bits, else 16 bits.
PagePixelFormat pixelFormatForMemory(quint64 availableBytes);
// The free physical memory the system reports ("MemAvailable" of
// /proc/meminfo); 0 when it cannot be read.
quint64 availablePhysicalMemory(const QString& meminfo = QStringLiteral("/proc/meminfo"));

// Text-block table: row r (1 to 100) is block r; columns 1 number, 2 left
// edge (mm), 3 baseline (mm), 4 alignment "1" left, "2" centred, "3" right,
// 5 the RTF.
inline constexpr int kTextBlockColumns = 6;
inline constexpr int kMaxTextBlocks = 100;
enum TextBlockColumn { BlockNumber = 1, BlockLeft = 2, BlockBaseline = 3, BlockAlignment = 4, BlockRtf = 5 };

struct PageFields {
    // "Bpi", the left, right, top and bottom margins, the picture's size,
    // left and top, as typed.
    std::array<QString, 8> text{"300", "10", "10", "10", "10", "190", "10", "54"};
    bool operator==(const PageFields&) const = default;
};

struct PageSettings {
    PageFields fields;
    std::optional<PagePixelFormat> format; // unset when read as "Rezerva"
    TextTable blocks{kTextBlockColumns, 2};
};

QByteArray encodePageSettings(const QString& path, const PageSettings& settings);
// Writes the file atomically. Returns "" or the error; on error the old file
// stays.
QString writePageSettings(const QString& path, const PageSettings& settings);

// A block's left edge or baseline: a number of millimetres no further than
// kBlockReachMm from the paper's corner, so that its place on the page can be
// counted in pixels. The composer keeps no other text there.
inline constexpr double kBlockReachMm = 100000;
inline const QString kBaselineOutOfRange = QStringLiteral("Text baseline out of range (-100000..100000 mm)");
bool isBlockPosition(const QString& text);

struct PageSettingsRead {
    QString error; // "" or "IntPresent.prt is damaged: " + where + ": " + why
    QString where; // the line and the value it holds ("line 2 (Bpi)"); "" for the whole file
    QString why;
    PageSettings settings;
    PageNumbers numbers; // the page fields as numbers
    bool ok() const { return error.isEmpty(); }
};
// Every value is checked: the page fields as the composer takes them (see
// readPageNumbers), the pixel-format word (or "Rezerva"), the column count 6,
// a row count from 1 to 101 that the blocks in the file match, and in each
// block an empty cell or its number, a left edge and a baseline (see
// kBlockReachMm), an alignment "1" to "3" and rich text that reads. A block
// without its closing "#Konec#" ends at the end of the file.
PageSettingsRead readPageSettings(const QString& path);
// The same from the file's bytes (a part of a package).
PageSettingsRead parsePageSettings(const QByteArray& bytes);

} // namespace tabulo::presentation
