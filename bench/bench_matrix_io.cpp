// bench_matrix_io ROWS COLS: writes a random named matrix as ".dat", reads it
// back, checks every cell, hands it off through the channel and back, and
// prints the times.
#include "bench/BenchInput.h"
#include "shared/core/MatrixFile.h"
#include "shared/core/MatrixHandoff.h"
#include "shared/core/NumberText.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

using namespace tabulo;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_matrix_io ROWS COLS\n");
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
    TextTable lines;
    MatrixReadOptions quiet;
    quiet.quiet = true;
    const auto read = ReadMatrixFile(file, back, lines, nullptr, quiet);
    const double readS = timer.nsecsElapsed() / 1e9;
    if (!read.ok || back != table) {
        std::fprintf(stderr, "read-back mismatch\n");
        return 1;
    }

    timer.restart();
    QString name;
    TextTable handed;
    if (!PutMatrix(progDir, file, table) || !GetMatrix(name, progDir, handed) || name != file) return 1;
    const double handoffS = timer.nsecsElapsed() / 1e9;
    for (int r = 1; r <= rows; ++r)
        for (int c = 1; c <= cols; ++c)
            if (handed.cell(c, r) != table.cell(c, r)) {
                std::fprintf(stderr, "hand-off mismatch at %d,%d\n", c, r);
                return 1;
            }

    std::printf("write_s=%.3f\nread_s=%.3f\nhandoff_s=%.3f\ncells=%lld\n", writeS, readS, handoffS,
                static_cast<long long>(rows) * cols);
    return 0;
}
