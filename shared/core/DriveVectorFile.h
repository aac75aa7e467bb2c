#pragma once
// Reading drive-vector files (".riv"): line 1 a path (skipped), line 2 the
// entry count n, then n lines, each the role character in position 1 and a
// label from position 3. Roles: "x" X matrix, "y" Y matrix, "p" pattern, "w"
// weighted pattern, "1" special programs, "o" ordinal, "b" binary, "c" class,
// "-" not used; also accepted: "m", "l", "v", "h".

#include "shared/core/TextTable.h"

#include <QString>

namespace tabulo {

bool isDriveVectorRole(QChar c);

struct DriveVectorReadResult {
    bool ok = false;
    bool fatal = false; // nothing usable was read (missing file, bad count)
    QString error;      // the first problem's message (every box of the read is shown)
};

// Fills `grid`: RowCount n + 1, ColCount 2, cell (0,0) "Vexa"; row i holds the
// label (characters 3..42) in column 0 and the role in column 1. A bad role
// gives the error box "In column i of Drive vector is bad symbol 'c'" (the
// first two of a read; one box counts the rest), leaves the role cell empty
// and makes ok false; reading goes on. A count larger than
// the lines present is one read error; reading stops at the end of the file.
DriveVectorReadResult ReadDriveVectorFile(const QString& fileName, TextTable& grid);

} // namespace tabulo
