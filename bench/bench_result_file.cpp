// bench_result_file ROWS COLS OUTFILE
// The cost of one result matrix file of a latent run (ROWS objects x COLS
// columns of E-form values, one value line each): the formatting alone into
// memory, the writing alone of those bytes, and the two together as the run
// does them (streamed). Prints bytes=, format_s=, write_s=, streamed_s= and
// the seconds per gigabyte of each, so that a run's files phase can be set
// against the bytes it must write.
#include "latent/core/LineBuffer.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

using namespace tabulo::latent;

namespace {

void fill(LineBuffer& out, const std::vector<double>& values, int rows, int cols) {
    out.line(std::string_view(" 17.12.2026 12:00:00"));
    for (int c = 0; c < cols; ++c) {
        out.line(std::string_view("x"));
        out.valuesOrBlank(values.data() + static_cast<size_t>(c) * rows, rows);
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int rows = argc == 4 ? std::atoi(argv[1]) : 0;
    const int cols = argc == 4 ? std::atoi(argv[2]) : 0;
    if (rows < 1 || cols < 1) {
        std::fprintf(stderr, "usage: bench_result_file ROWS COLS OUTFILE\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[3]);
    // Residual-like values: both signs, several decades.
    std::mt19937_64 rng(7);
    std::normal_distribution<double> normal;
    std::vector<double> values(static_cast<size_t>(rows) * cols);
    for (double& v : values)
        v = normal(rng) * std::pow(10.0, static_cast<int>(rng() % 5) - 2);

    LineBuffer buffer;
    // A first round touches the buffer's memory, as an earlier file of a run would.
    fill(buffer, values, rows, cols);
    buffer.clear();
    QElapsedTimer timer;
    timer.start();
    fill(buffer, values, rows, cols);
    const double formatS = timer.nsecsElapsed() / 1e9;
    const double bytes = static_cast<double>(buffer.text().size());
    QString error;
    timer.restart();
    if (!buffer.writeTo(path, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const double writeS = timer.nsecsElapsed() / 1e9;
    timer.restart();
    if (!buffer.writeStreamed(
            path, [&](LineBuffer& out) { fill(out, values, rows, cols); }, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const double streamedS = timer.nsecsElapsed() / 1e9;
    const double gb = bytes / 1e9;
    std::printf("bytes=%.0f\nformat_s=%.3f\nwrite_s=%.3f\nstreamed_s=%.3f\nformat_s_per_gb=%.3f\n"
                "write_s_per_gb=%.3f\nstreamed_s_per_gb=%.3f\n",
                bytes, formatS, writeS, streamedS, formatS / gb, writeS / gb, streamedS / gb);
    return 0;
}
