#pragma once
// A drive vector owned by a test, standing in for the main window's fields.

#include "main/core/DriveVectorFiles.h"

namespace tabulo::testing {

struct OwnedDriveVector {
    TextTable table = TextTable(2, 2);
    QString fileName;
    bool complete = false;
    DriveVectorState refs() { return {table, fileName, complete}; }
};

} // namespace tabulo::testing
