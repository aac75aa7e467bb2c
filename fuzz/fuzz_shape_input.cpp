// The shapes window's input: the matrix file read, the header check, the
// numbers, the gaps noted, the axes sorted and every value mapped to [0, 1].
// Properties: a table that can be drawn has ascending headers, every value
// within [0, 1] and a frame around its data.

#include "fuzz/FuzzSupport.h"
#include "plot3d/core/ShapeInput.h"
#include "shared/core/MatrixFile.h"

#include <cmath>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tabulo::fuzz::countingUi();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tabulo;
    using namespace tabulo::fuzz;
    using namespace tabulo::plot3d;
    const QString path = writeScratch(QStringLiteral("in.plt"), data, size);
    MatrixReadOptions quiet;
    quiet.quiet = true;
    TextTable grid, lines;
    if (!ReadMatrixFile(path, grid, lines, nullptr, quiet).ok) return 0;
    if (qint64(grid.colCount()) * grid.rowCount() > 4 * qint64(size) + 64) return 0;
    const ShapeInput in = prepareShapeInput(grid);
    if (!in.ok()) return 0;
    FUZZ_CHECK(axesSorted(in.table));
    const auto inUnit = [](double v) { return isMissing(v) || (v >= 0 && v <= 1) || !std::isfinite(v); };
    for (double v : in.table.xs())
        FUZZ_CHECK(inUnit(v));
    for (double v : in.table.ys())
        FUZZ_CHECK(inUnit(v));
    bool gaps = false;
    for (double v : in.table.body()) {
        FUZZ_CHECK(inUnit(v));
        gaps = gaps || isMissing(v);
    }
    FUZZ_CHECK(gaps == in.missingData);
    const ShapeFrame& f = in.frame;
    FUZZ_CHECK(!(f.left > f.x.min) && !(f.right < f.x.max) && !(f.bottom > f.y.min) && !(f.top < f.y.max));
    return 0;
}
