#pragma once
// The drive-vector listing: "Data/TempRiv.txt" written and sent to the
// printer as one job, without a print dialog.

#include "shared/core/TextTable.h"

#include <QString>
#include <QStringList>

class QPagedPaintDevice;

namespace tabulo {

// Writes the listing of `table` (label column 0, character column 1) to
// "<progDir>/Data/TempRiv.txt" and prints it. Returns false, after a
// message, when the file cannot be written; nothing is printed then.
bool ListDriveVector(const QString& progDir, const TextTable& table, const QString& driveVectorFileName);

// Prints the lines of a listing in a fixed-pitch font: every line from the
// second one, each preceded by two blanks, as many pages as needed.
bool printListingLines(QPagedPaintDevice& device, const QStringList& lines);

} // namespace tabulo
