#pragma once
// "IntPresent.prs" as the 3D viewer writes it for "Export and run": a
// picture of side x side units holding one opaque bitmap ("IntPresent1.bmp",
// the rendered view) centred in it and one text, "3V-Eziduzavu", near its top
// right corner.

#include <QString>
#include <QStringList>

namespace tabulo::montaro {

inline const QString kExportBitmapName = QStringLiteral("IntPresent1.bmp");

// The 43 header lines; line 1 is "From Plot " and the input file's name
// without line breaks.
QStringList viewerExportHeader(const QString& inputFileName, int side);

// Writes the file at `path` (replaced atomically). Returns "" or the error.
QString writeViewerExport(const QString& path, const QString& inputFileName, int side);

} // namespace tabulo::montaro
