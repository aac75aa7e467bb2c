// xyz tables as both 3D windows read them: the matrix file, the header check
// and the numbers, the axis sort, the ranges and the viewer's normalisation;
// and the points table picked from three columns. Properties: a converted
// table sorts into ascending headers with each column and row moving whole;
// the table as text converts back to itself; the viewer's display values lie
// in the cube; a picked table has ascending headers.

#include "fuzz/FuzzSupport.h"
#include "plot3d/core/XyzText.h"
#include "plot3d/core/numerics/XyzTable.h"
#include "shared/core/MatrixFile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

using namespace tabulo;
using namespace tabulo::fuzz;
using namespace tabulo::plot3d;

// Every cell with its two header values: the sort moves cells with their
// row and column, so this multiset stays.
std::vector<std::array<double, 3>> cellsWithHeaders(const XyzTable& t) {
    std::vector<std::array<double, 3>> cells;
    for (int r = 1; r <= t.ny(); ++r)
        for (int c = 1; c <= t.nx(); ++c)
            cells.push_back({t.x(c), t.y(r), isMissing(t.z(c, r)) ? 0.125 : t.z(c, r)});
    std::sort(cells.begin(), cells.end());
    return cells;
}

void checkTable(const TextTable& grid) {
    const XyzConversion converted = xyzFromText(grid, kViewerMissingHeaderText);
    if (!converted.ok()) return;
    XyzTable t = converted.table;
    FUZZ_CHECK(t.nx() == grid.colCount() - 1 && t.ny() == grid.rowCount() - 1);
    const auto before = cellsWithHeaders(t);
    SortTableAxes(t);
    FUZZ_CHECK(axesSorted(t));
    FUZZ_CHECK(cellsWithHeaders(t) == before);

    const XyzConversion again = xyzFromText(xyzToText(t), kViewerMissingHeaderText);
    FUZZ_CHECK(again.ok());
    const XyzConversion third = xyzFromText(xyzToText(again.table), kViewerMissingHeaderText);
    FUZZ_CHECK(third.ok() && third.table == again.table);

    Ranges ranges = ComputeRanges(&t, nullptr);
    const ViewTables shown = NormalizeTables(&t, nullptr, ranges);
    FUZZ_CHECK(shown.surface.nx() == t.nx() && shown.surface.ny() == t.ny());
    for (double v : shown.surface.body())
        FUZZ_CHECK(isMissing(v) || std::fabs(v) < 0.51);
}

void checkPicked(const TextTable& data) {
    if (data.colCount() < 4) return;
    const XyzConversion picked = pickedXyzTable(data, 1, 2, 3);
    if (!picked.ok()) return;
    FUZZ_CHECK(axesSorted(picked.table));
    FUZZ_CHECK(picked.table.nx() <= data.rowCount() && picked.table.ny() <= data.rowCount());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    countingUi();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = writeScratch(QStringLiteral("in.plt"), data, size);
    MatrixReadOptions quiet;
    quiet.quiet = true;
    TextTable grid, lines;
    if (!ReadMatrixFile(path, grid, lines, nullptr, quiet).ok) return 0;
    // A few bytes may declare a million missing cells; the tables a file
    // fills say as much.
    if (qint64(grid.colCount()) * grid.rowCount() > 4 * qint64(size) + 64) return 0;
    checkTable(grid);
    checkPicked(grid);
    return 0;
}
