#pragma once
// "IntPresent.prs" as the shapes window writes it for "Export and run": the
// lines, shapes and texts of the last drawing, in the pixel units of the
// drawing surface, or for contour lines in the units of the table as read
// with the frame around the data as the axes.

#include "plot3d/core/numerics/ShapeDrawing.h"
#include "shared/core/TextTable.h"

#include <QString>
#include <QStringList>
#include <array>

namespace tabulo::filigra {

struct ShapesExportInput {
    QString inputFileName;        // the last file read; "" while none was
    bool contour = false;         // "Conture Lines" is the selected type
    int surfaceWidth = 0;         // W, the drawing surface's side in pixels
    plot3d::ShapeRecords records; // what the last drawing recorded
    plot3d::ShapeFrame frame;     // the data frame of the table as read
};

// The 43 header lines.
QStringList shapesExportHeader(const ShapesExportInput& in);

// The six object tables in file order: bitmaps, points, lines, function
// lines, shapes, texts.
std::array<TextTable, 6> shapesExportTables(const plot3d::ShapeRecords& records);

// Writes the file at `path` (replaced atomically). Returns "" or the error.
QString writeShapesExport(const QString& path, const ShapesExportInput& in);

} // namespace tabulo::filigra
