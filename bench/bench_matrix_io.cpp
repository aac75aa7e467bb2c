// bench_matrix_io ROWS COLS: writes a random named matrix as ".dat", reads it
// back, checks every cell, hands it off through the channel and back, and
// prints the times and the peak memory.
// bench_matrix_io --read FILE: reads a matrix file only (the memory a read
// takes, with nothing else held).
#include "bench/BenchInput.h"
#include "bench/PeakMemory.h"
#include "shared/core/MatrixFile.h"
#include "shared/core/MatrixHandoff.h"
#include "shared/core/NumberText.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>

using namespace tabulo;

namespace {

// The line table that ReadMatrixFile also fills is scratch and is freed on return, so the caller
// is left holding the parsed matrix alone. A failed read is reported through ok and error of the
// result.
MatrixReadResult readQuietly(const QString& file, TextTable& table) {
    TextTable lines;
    MatrixReadOptions quiet;
    quiet.quiet = true;
    return ReadMatrixFile(file, table, lines, nullptr, quiet);
}

// The table stays alive until the figures are printed, so table_mb measures a filled table. An
// unreadable file gives status 1 and no figures.
int readOnly(const QString& file) {
    QElapsedTimer timer;
    timer.start();
    TextTable table;
    const auto read = readQuietly(file, table);
    const double readS = timer.nsecsElapsed() / 1e9;
    if (!read.ok) {
        std::fprintf(stderr, "cannot read %s: %s\n", qPrintable(file), qPrintable(read.error));
        return 1;
    }
    // Row 0 and column 0 are left out of the count: a 101 x 11 table gives 1000 cells. The cast
    // comes before the product, so a large matrix does not overflow int.
    std::printf("read_s=%.3f\ncells=%lld\ntable_mb=%.1f\npeak_rss_mb=%.1f\n", readS,
                static_cast<long long>(table.rowCount() - 1) * (table.colCount() - 1),
                table.storageBytes() / 1048576.0, bench::peakRssMb());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Tested first because both forms have two arguments; otherwise "--read" would be taken for a
    // row count.
    if (argc == 3 && std::strcmp(argv[1], "--read") == 0) return readOnly(QString::fromLocal8Bit(argv[2]));
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_matrix_io ROWS COLS | --read FILE\n");
        return 2;
    }
    int rows = 0;
    int cols = 0;
    if (!bench::readRowsAndCols(argv[1], argv[2], rows, cols)) return 2;
    QTemporaryDir dir;
    QDir().mkpath(dir.path() + "/Data");
    const QString progDir = dir.path() + "/";
    const QString file = dir.path() + "/bench.dat";

    const TextTable table = bench::randomNamedMatrix(rows, cols);

    QElapsedTimer timer;
    timer.start();
    if (!WriteMatrixFile(file, table, file)) return 1;
    const double writeS = timer.nsecsElapsed() / 1e9;

    timer.restart();
    TextTable back;
    const auto read = readQuietly(file, back);
    const double readS = timer.nsecsElapsed() / 1e9;
    // readS is already taken, so the comparison is not timed.
    if (!read.ok || back != table) {
        std::fprintf(stderr, "read-back mismatch\n");
        return 1;
    }

    timer.restart();
    QString name;
    TextTable handed;
    // The matrix must be put before it can be fetched, and the name it was put under has to come
    // back unchanged. handoff_s covers both directions.
    if (!PutMatrix(progDir, file, table) || !GetMatrix(name, progDir, handed) || name != file) return 1;
    const double handoffS = timer.nsecsElapsed() / 1e9;
    // Starts at 1 to compare the values, not the names; cellView takes the column first.
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c)
            if (handed.cellView(c, r) != table.cellView(c, r)) {
                std::fprintf(stderr, "hand-off mismatch at %d,%d\n", c, r);
                return 1;
            }

    std::printf("write_s=%.3f\nread_s=%.3f\nhandoff_s=%.3f\ncells=%lld\npeak_rss_mb=%.1f\n", writeS, readS,
                handoffS, static_cast<long long>(rows) * cols, bench::peakRssMb());
    return 0;
}
