#pragma once
// The picture description file "IntPresent.prs" and the default-axis file
// "PresentDefault.prs": one value a line, CR LF; Windows-1250 where that
// reads back as written, otherwise (a point's name, a font or the path that
// Windows-1250 cannot carry, or bytes the reading rule would take for UTF-8)
// UTF-8 after a byte-order mark (fileBytesKeepingText).
//
// File layout: the 43 header lines, then the bitmap, point, line,
// function-line, shape and text tables. Each table is its column count C, its
// row count R and the cells of rows 1 to R - 1, each row's cells 0 to C - 1
// one a line. A text row is written as cells 0 to 4 (cell 4 the RTF, any
// number of lines), the line "#Konec#", cells 5 and 6.
//
// Every writer of the format goes through `writePictureDescription`: the
// picture editor with its own header, the plot windows, the 3D viewer and the
// shapes window with header lines and tables of their own. Reading goes into a
// new document: a file that cannot be read leaves the caller's picture as it
// was and says why.

#include "presentation/core/PictureDocument.h"

#include <QString>
#include <QStringList>

namespace tabulo::presentation {

inline const QString kPictureFileName = QStringLiteral("IntPresent.prs");
inline const QString kDefaultAxisFileName = QStringLiteral("PresentDefault.prs");
inline const QString kPictureBitmapFileName = QStringLiteral("IntPresent.bmp");

// The text of the characters 1, 2 and 3 that a new picture and a plot's
// export leave on the hand-off channel: no picture is waiting to be pasted.
inline const QString kNoPictureMarker = QString::fromLatin1("\x01\x02\x03", 3);

// Counts a file may declare; larger ones are damage, not a picture.
inline constexpr int kMaxTableColumns = 64;
inline constexpr int kMaxTableRows = 250000;

// The six tables in file order, as any writer holds them.
struct PictureTablesView {
    const TextTable& bitmaps;
    const TextTable& points;
    const TextTable& lines;
    const TextTable& functionLines;
    const TextTable& shapes;
    const TextTable& texts;
};
PictureTablesView tablesOf(const PictureDocument& doc);

struct PictureWriteOptions {
    // Row 1's fill style of the shape table is written negated (the table
    // keeps its value): the sign a file carried when it was read.
    bool negateFirstShapeFillStyle = false;
};

// The file's bytes: CR LF after every line, in the encoding that keeps its
// texts (see above).
QByteArray encodePictureDescription(const QStringList& header, const PictureTablesView& tables,
                                    const PictureWriteOptions& options = {});

// Writes `header` (its 43 lines as given) and the tables to `path`, replacing
// the file atomically. Cell texts are written on one line each (line breaks
// inside them become blanks), except the texts' RTF, whose line breaks are
// kept as CR LF. Returns "" or the error message; on error the old file stays.
QString writePictureDescription(const QString& path, const QStringList& header,
                                const PictureTablesView& tables, const PictureWriteOptions& options = {});

// The editor's writer: line 1 is the file's own path, the header from `doc`.
QString writePictureFile(const QString& path, const PictureDocument& doc);
// The header lines and options that writer uses.
QStringList editorHeaderLines(const QString& path, const PictureDocument& doc);
PictureWriteOptions editorWriteOptions(const PictureDocument& doc);

struct PictureReadResult {
    QString error; // empty on success
    PictureDocument document;
    int bitmapFileColumns = 0; // the bitmap table's column count in the file (8 or fewer: an old table)
    int errorLine = 0;         // the line the error is about; 0 when it is about no one line
    bool ok() const { return error.isEmpty(); }
};

// Reads a picture description into a new document. Header lines saying
// "Rezerva" keep the values of `base`. Afterwards the point table keeps its
// rows up to the last complete point, the line count is recomputed from the
// line table, the shape and text tables have 11 and 7 columns and the bitmap
// table 17 (bitmap images are loaded by the caller).
PictureReadResult readPictureDescription(const QString& path, const PictureHeader& base);
// The same from the file's bytes (a part of a package).
PictureReadResult parsePictureDescription(const QByteArray& bytes, const PictureHeader& base);

// The default-axis file: the 43 header lines, no tables.
QString writeDefaultAxisFile(const QString& path, const PictureHeader& header);
// Takes lines 9, 10 and 13 to 43 of the file over `header` (the object counts
// and the axis limits stay). Returns "" or the error message; on error
// `header` is unchanged.
QString readDefaultAxisFile(const QString& path, PictureHeader& header);

// Cells 8 to 16 that an old bitmap table (at most 8 columns) gets for every
// object whose image was loaded.
void fillOldBitmapRow(TextTable& bitmaps, int row);

} // namespace tabulo::presentation
