// Drive-vector files (".riv"). Properties: a fatal read leaves the grid
// empty but for its width; the grid never has more rows than the file has
// lines; however many rows are bad, at most a few boxes open (the first two
// bad symbols, one with the count of the rest, one for a short file).

#include "fuzz/FuzzSupport.h"
#include "shared/core/DriveVectorFile.h"
#include "shared/core/TextHelpers.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tabulo::fuzz::countingUi();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tabulo;
    using namespace tabulo::fuzz;
    countingUi().messages = 0;
    const QString path = writeScratch(QStringLiteral("in.riv"), data, size);
    TextTable grid = earlierTable();
    const DriveVectorReadResult r = ReadDriveVectorFile(path, grid);
    FUZZ_CHECK(grid.colCount() >= 2);
    if (r.fatal) {
        FUZZ_CHECK(grid.rowCount() <= 1);
        FUZZ_CHECK(grid.cell(0, 0).isEmpty() && grid.cell(1, 1).isEmpty());
    } else {
        FUZZ_CHECK(grid.hasValidData());
        FUZZ_CHECK(qint64(grid.rowCount()) <= qint64(size) + 1);
        for (int r = 1; r < grid.rowCount(); ++r) {
            const QString& c = grid.cell(1, r);
            FUZZ_CHECK(c.isEmpty() || (c.size() == 1 && isDriveVectorRole(c[0])));
            FUZZ_CHECK(characterCount(grid.cell(0, r)) <= 40);
        }
    }
    FUZZ_CHECK(countingUi().messages <= 4);
    return 0;
}
