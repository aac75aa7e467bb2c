// Plot files as the plot windows read them, then laid out as for drawing:
// columns 1 and 2 picked and the axes fitted. Properties: a fatal read leaves
// the tables empty; the LINE table has room for its labels below the longest
// block and no block is counted longer than the lines the file holds; the
// tick labels keep their 10 characters.

#include "fuzz/FuzzSupport.h"
#include "plot2d/core/PlotModel.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tabulo::fuzz::countingUi();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tabulo;
    using namespace tabulo::fuzz;
    using namespace tabulo::plot2d;
    countingUi().messages = 0;
    const QString path = writeScratch(QStringLiteral("in.plt"), data, size);
    PlotModel m;
    m.file.data = earlierTable();
    const PlotReadResult r = ReadPlotFile(path, m.file);
    if (r.fatal) {
        FUZZ_CHECK(m.file.data.isEmpty() && m.file.lineTable.isEmpty());
        FUZZ_CHECK(!r.ok);
        return 0;
    }
    if (m.file.lineTable.cell(0, 0) == QLatin1String("LINE")) {
        FUZZ_CHECK(m.file.lineMaxCount >= 0 && qint64(m.file.lineMaxCount) <= qint64(size));
        FUZZ_CHECK(m.file.lineTable.rowCount() == m.file.lineMaxCount + 1 + kLineLabelRows);
    }
    if (!r.ok || m.file.data.colCount() < 3) return 0;

    resetAfterLoad(m, {0, 0, 600, 600});
    chooseXColumn(m, 1);
    m.yColumns = {2};
    m.yColumn = 2;
    m.plotted = true;
    if (!fitAxisRanges(m)) return 0;
    m.axes.updateRanges();
    const PlotRect rect = screenPlotRect(m.canvas, m.markSize);
    for (const auto& ticks : {xTicks(m.axes, rect), yTicksScreen(m.axes, rect, 600)})
        for (const Tick& t : ticks)
            FUZZ_CHECK(t.label.size() <= 10 && !t.label.isEmpty());
    return 0;
}
