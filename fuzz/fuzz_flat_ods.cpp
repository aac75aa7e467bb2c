// The flat OpenDocument spreadsheet read back after editing in the
// spreadsheet program. Properties: a refused file leaves no cells; no cell
// holds more than the longest text a matrix keeps; the block of filled cells
// read into a grid, written and read again comes back as the sheet round trip
// of that grid (XML's forbidden characters as "?"), and again unchanged.

#include "fuzz/FuzzSupport.h"
#include "main/core/FlatOdsFile.h"
#include "main/core/SpreadsheetRules.h"
#include "shared/core/MatrixFile.h"
#include "shared/core/TextHelpers.h"

namespace {

using namespace tabulo;
using namespace tabulo::fuzz;

// The grid written as the export writes it and its filled block read back.
TextTable writtenAndRead(const TextTable& grid) {
    const QString out = scratchFolder() + QStringLiteral("out.fods");
    FUZZ_CHECK(writeFods(out, grid, QStringLiteral("t")).ok);
    SheetCells back;
    FUZZ_CHECK(readFods(out, back).ok);
    const SheetBlock block = filledBlockAroundA1(back);
    TextTable backGrid(block.cols, block.rows);
    ExcelToGrid(back, backGrid);
    return backGrid;
}

bool hasControlCharacters(const TextTable& grid) {
    for (int r = 0; r < grid.rowCount(); ++r)
        for (int c = 0; c < grid.colCount(); ++c)
            for (QChar ch : grid.cell(c, r))
                if (ch.unicode() < 0x20 && ch != QLatin1Char('\t') && ch != QLatin1Char('\n')) return true;
    return false;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tabulo::fuzz::countingUi();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SheetCells sheet;
    sheet.rows().push_back({QStringLiteral("earlier")});
    const FodsResult read = readFods(writeScratch(QStringLiteral("in.fods"), data, size), sheet);
    if (!read.ok) {
        FUZZ_CHECK(sheet.rowCount() == 0 && !read.error.isEmpty());
        return 0;
    }
    qint64 cells = 0;
    for (int r = 0; r < sheet.rowCount(); ++r) {
        cells += sheet.colCount(r);
        for (int c = 0; c < sheet.colCount(r); ++c)
            FUZZ_CHECK(characterCount(sheet.cell(c, r)) <= kLongestCellText);
    }
    FUZZ_CHECK(cells <= kSheetMaxCells);
    // Repeats may describe far more cells than the file holds; the round trip
    // is kept for blocks of the size a small file fills.
    const SheetBlock block = filledBlockAroundA1(sheet);
    if (qint64(block.cols) * block.rows > 4 * qint64(size) + 64) return 0;
    TextTable grid(block.cols, block.rows);
    ExcelToGrid(sheet, grid);
    const TextTable once = writtenAndRead(grid);
    // Characters that XML cannot hold are written as "?"; a grid without
    // them comes back as the sheet round trip of it.
    if (!hasControlCharacters(grid)) FUZZ_CHECK(once == sheetRoundTrip(grid));
    FUZZ_CHECK(writtenAndRead(once) == once);
    return 0;
}
