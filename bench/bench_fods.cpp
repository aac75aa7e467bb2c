// bench_fods ROWS COLS [OUT.fods]: writes a random named grid as a flat ODF
// spreadsheet, reads it back, checks every cell and prints the times. With
// OUT.fods the sheet is kept, and the grid's texts go to OUT.fods.csv (";"
// between cells) for a comparison in a spreadsheet program.
#include "bench/BenchInput.h"
#include "main/core/FlatOdsFile.h"
#include "main/core/SpreadsheetRules.h"
#include "shared/core/TextFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

using namespace tabulo;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: bench_fods ROWS COLS [OUT.fods]\n");
        return 2;
    }
    int rows = 0;
    int cols = 0;
    if (!bench::readRowsAndCols(argv[1], argv[2], rows, cols)) return 2;
    QTemporaryDir dir;
    const QString file =
        argc == 4 ? QString::fromLocal8Bit(argv[3]) : dir.path() + QStringLiteral("/bench.fods");

    const TextTable grid = bench::randomNamedMatrix(rows, cols);

    QElapsedTimer timer;
    timer.start();
    const FodsResult written = writeFods(file, grid, exportCaption(QStringLiteral("bench.dat")));
    const double writeS = timer.nsecsElapsed() / 1e9;
    if (!written.ok) {
        std::fprintf(stderr, "%s\n", qPrintable(written.error));
        return 1;
    }

    timer.restart();
    SheetCells sheet;
    const FodsResult read = readFods(file, sheet);
    TextTable back;
    if (read.ok) {
        const SheetBlock block = filledBlockAroundA1(sheet);
        back.resize(block.cols, block.rows);
        ExcelToGrid(sheet, back);
    }
    const double readS = timer.nsecsElapsed() / 1e9;
    if (!read.ok) {
        std::fprintf(stderr, "%s\n", qPrintable(read.error));
        return 1;
    }
    if (back != sheetRoundTrip(grid)) {
        std::fprintf(stderr, "read-back mismatch\n");
        return 1;
    }
    if (argc == 4) {
        QStringList lines;
        for (int r = 0; r < grid.rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < grid.colCount(); ++c)
                cells << grid.cell(c, r);
            lines << cells.join(QLatin1Char(';'));
        }
        QString error;
        if (!writeTextLines(file + QStringLiteral(".csv"), lines, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }
    std::printf("rows=%d cols=%d\n", rows, cols);
    std::printf("write_s=%.3f\n", writeS);
    std::printf("read_s=%.3f\n", readS);
    return 0;
}
