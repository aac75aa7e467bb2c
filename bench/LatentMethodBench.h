#pragma once
// What the benchmarks of factor analysis and CDA share: the input (files or a
// random matrix with a fixed seed, every column "x"), one run as the window
// does it, and the lines they print.

#include "bench/BenchInput.h"
#include "latent/core/LatentCores.h"
#include "latent/core/LatentRun.h"
#include "shared/core/Paths.h"

#include <QDir>
#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>
#include <random>

namespace tabulo::bench {

// Objects x columns of `factors` normal factors with normal weights plus
// normal noise of deviation `noise` (no factors: noise only), as the cells of
// a data matrix with a drive vector of "x" roles.
inline void randomLatentData(int rows, int cols, int factors, double noise, TextTable& data,
                             TextTable& roles) {
    std::mt19937_64 rng(20240305);
    std::normal_distribution<double> normal;
    std::vector<double> weights(size_t(factors) * size_t(cols));
    for (double& w : weights)
        w = normal(rng);
    data = TextTable(cols + 1, rows + 1);
    data.setCell(0, 0, kValidDataMarker);
    roles = TextTable(2, cols + 1);
    roles.setCell(0, 0, kValidDataMarker);
    for (int c = 1; c <= cols; ++c) {
        data.setCell(c, 0, QStringLiteral("Var%1").arg(c).leftJustified(20));
        roles.setCell(1, c, QStringLiteral("x"));
    }
    std::vector<double> f(static_cast<size_t>(factors));
    for (int r = 1; r <= rows; ++r) {
        data.setCell(0, r, QStringLiteral("Obj%1").arg(r).leftJustified(20));
        for (double& v : f)
            v = normal(rng);
        for (int c = 1; c <= cols; ++c) {
            double x = noise * normal(rng);
            for (int j = 0; j < factors; ++j)
                x += f[size_t(j)] * weights[size_t(j) * size_t(cols) + size_t(c - 1)];
            data.setCell(c, r, QString::number(x, 'g', 10));
        }
    }
}

// The input and results folder of a benchmark's command line: with
// `random`, ROWS and COLS in argv[2] and argv[3] (see randomLatentData for
// `factors` and `noise`), otherwise DATA.dat and DRIVE.riv in argv[1] and
// argv[2]; OUTDIR last, created. Fills the data, the roles and the options'
// paths; the exit status when something fails (with a message), else 0.
inline int benchInput(int argc, char** argv, bool random, int factors, double noise, TextTable& data,
                      TextTable& roles, latent::LatentRunOptions& o) {
    const QString dir = QString::fromLocal8Bit(argv[argc - 1]);
    if (!QDir().mkpath(dir)) {
        std::fprintf(stderr, "cannot create %s\n", argv[argc - 1]);
        return 1;
    }
    o.resultsPath = asFolder(QDir(dir).absolutePath());
    if (random) {
        int rows = 0, cols = 0;
        if (!readRowsAndCols(argv[2], argv[3], rows, cols)) return 2;
        randomLatentData(rows, cols, factors, noise, data, roles);
        return 0;
    }
    o.sourcePath = QString::fromLocal8Bit(argv[1]);
    o.driveVectorPath = QString::fromLocal8Bit(argv[2]);
    return readDataAndDrive(o.sourcePath, o.driveVectorPath, data, roles) ? 0 : 1;
}

// Runs `o` on the data with the outside cores; prints the run's messages, the
// seconds of its phases (cores_s=, regressions_s=, files_s=; for CDA also
// refinement_s= and refinement_ms_per_pass=, the refinement's own), passes=,
// seconds= and, last, ms_per_pass= (the run's seconds over its passes). Exit
// status 0 when the results are ready.
inline int runAndReport(const latent::LatentRunOptions& o, const TextTable& data, const TextTable& roles,
                        int (*passes)(const latent::LatentRunOutcome&)) {
    const std::unique_ptr<latent::LatentCores> cores = latent::makeOutsideCores();
    QElapsedTimer timer;
    timer.start();
    latent::LatentRun run(*cores, o, data, roles, 6);
    const latent::LatentRunOutcome out = run.execute();
    const double seconds = timer.nsecsElapsed() / 1e9;
    for (const latent::LatentMessage& m : out.messages)
        std::printf("message=%s\n", qPrintable(m.text));
    const int n = passes(out);
    std::printf("nlv=%d\ncores_s=%.3f\nregressions_s=%.3f\nfiles_s=%.3f\n", out.nlv, out.times.cores,
                out.times.regressions, out.times.files);
    if (out.refinementPasses > 0)
        std::printf("refinement_s=%.3f\nrefinement_ms_per_pass=%.3f\n", out.times.refinement,
                    out.times.refinement * 1000 / out.refinementPasses);
    std::printf("passes=%d\nseconds=%.3f\nms_per_pass=%.3f\n", n, seconds, n > 0 ? seconds * 1000 / n : 0.0);
    return out.resultsReady ? 0 : 1;
}

} // namespace tabulo::bench
