#pragma once
// Handing a whole data matrix between the program and a module: the hand-off
// text that begins "#Vexa#" on the in-process HandoffChannel, or, for large
// matrices (10 * R * C + 40 * R >= 500000) and for names longer than 255
// characters, the working file "Data/@PracSoub" under the data root. The
// working file gives back exactly what went: it is Windows-1250 where that
// reads back as written, and UTF-8 after a byte-order mark otherwise.

#include "shared/core/TextTable.h"

#include <QString>

namespace tabulo {

// Puts `table` under `fileName` on the channel; empties the channel and
// deletes the working file first. A table without rows or columns goes as
// the empty table. Returns false (with a message shown) when the working
// file cannot be written.
bool PutMatrix(const QString& progDir, const QString& fileName, const TextTable& table);

// Takes a handed-off matrix into `table` and returns its file name in `name`
// ("" when nothing was there; `table` is then unchanged). A malformed hand-off
// or working file (counts that do not fit what it holds, one count 0 and the
// other not) is reported once, removed, and leaves `table` unchanged.
// Returns true when a matrix was taken.
bool GetMatrix(QString& name, const QString& progDir, TextTable& table);

// Empties the channel and removes the working file (a reload after a call
// that handed nothing over drops an older matrix this way).
void ClearHandoff(const QString& progDir);

// The hand-off text for `table` (exposed for tests and the size rule). Body
// cells take 10 characters: a longer number is re-formatted to fit, as the
// matrix file writer does; a longer text is cut.
QString buildHandoffText(const QString& fileName, const TextTable& table);
bool handoffNeedsWorkingFile(const QString& fileName, const TextTable& table);
QString workingFilePath(const QString& progDir);

} // namespace tabulo
