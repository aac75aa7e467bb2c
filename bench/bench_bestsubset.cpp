// bench_bestsubset DATA.dat DRIVE.riv KMAX MAXOUT OUTDIR
// bench_bestsubset --synthetic N K MISSING_PERCENT OUTDIR
//
// One best-subset search: "y" is Y, each "x" a candidate in column order.
// Writes OUTDIR/TempResult.txt (fixed clock) and OUTDIR/ranking.csv, one
// line per subset in ranked order, "rank;candidates;final;criterion"
// (candidate numbers from 1, the criterion text empty when the subset has no
// model). Prints each error box as message=, then the counts and the seconds
// of each phase. --synthetic first writes OUTDIR/synthetic.dat and .riv: K
// candidates uniform on (0, 1), y = 1 + 1 x1 + 2 x2 + ... + 5 x5 + noise of
// sd 0.5, that percentage of candidate cells left empty at random (fixed
// seed); then searches with KMAX 5 and MAXOUT 10.
#include "bench/BenchInput.h"
#include "bench/BenchUi.h"
#include "regression/core/SubsetRun.h"
#include "shared/core/MatrixFile.h"
#include "shared/core/NumberText.h"
#include "shared/core/Paths.h"
#include "shared/core/TextFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <cstdio>
#include <random>

using namespace tabulo;
using namespace tabulo::regression;

namespace {

int usage() {
    std::fprintf(stderr, "usage: bench_bestsubset DATA.dat DRIVE.riv KMAX MAXOUT OUTDIR\n"
                         "       bench_bestsubset --synthetic N K MISSING_PERCENT OUTDIR\n");
    return 2;
}

bool writeSynthetic(const QString& dir, int n, int k, double missingPercent, QString& dataFile,
                    QString& driveFile) {
    std::mt19937_64 rng(20240305);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    std::normal_distribution<double> noise(0.0, 0.5);
    TextTable t(k + 2, n + 1);
    t.setCell(0, 0, kValidDataMarker);
    t.setCell(1, 0, QStringLiteral("y"));
    for (int j = 1; j <= k; ++j)
        t.setCell(j + 1, 0, QStringLiteral("x%1").arg(j));
    for (int i = 1; i <= n; ++i) {
        double y = 1;
        for (int j = 1; j <= k; ++j) {
            const double x = uniform(rng);
            if (j <= 5) y += j * x;
            // The value is drawn either way, so the data do not depend on the percentage.
            const bool empty = uniform(rng) * 100 < missingPercent;
            t.setCell(j + 1, i, empty ? QString() : FormatNumber10(x));
        }
        t.setCell(1, i, FormatNumber10(y + noise(rng)));
        t.setCell(0, i, QString::number(i));
    }
    return bench::writeSyntheticFiles(dir, t, dataFile, driveFile);
}

QString candidateList(SubsetMask m) {
    QStringList out;
    for (int k = 0; k < 32; ++k)
        if (m >> k & 1u) out << QString::number(k + 1);
    return out.join(QLatin1Char(' '));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (args.size() != 5) return usage();
    SubsetRunRequest request;
    QString dataFile = args[0], driveFile = args[1];
    const QString outDir = asFolder(args[4]);
    QDir().mkpath(outDir);
    if (args[0] == QStringLiteral("--synthetic")) {
        if (!writeSynthetic(outDir, args[1].toInt(), args[2].toInt(), args[3].toDouble(), dataFile,
                            driveFile))
            return 1;
        request.kmax = 5;
        request.maxOutputs = 10;
    } else {
        request.kmax = args[2].toInt();
        request.maxOutputs = args[3].toInt();
    }

    TextTable data, drive;
    if (!bench::readDataAndDrive(dataFile, driveFile, data, drive)) return 1;
    std::vector<ColumnRole> roles(static_cast<size_t>(data.colCount() - 1), ColumnRole::None);
    bool haveY = false;
    for (int j = 1; j < drive.rowCount(); ++j) {
        const QString& r = drive.cell(1, j);
        if (r == QLatin1String("y") && !haveY) {
            roles[size_t(j - 1)] = ColumnRole::Y;
            haveY = true;
            request.regressionSet.prepend(QStringLiteral("y ") + data.cell(j, 0));
        } else if (r == QLatin1String("x")) {
            roles[size_t(j - 1)] = ColumnRole::X;
            request.regressionSet << QStringLiteral("x ") + data.cell(j, 0);
        }
    }
    request.resultsPath = outDir;
    request.sourceFile = dataFile;

    bench::FixedClockUi clock;
    QElapsedTimer total, phase;
    total.start();
    SubsetRun run(data, roles, request);
    double enumerateS = 0, evaluateS = 0, sortS = 0, reportS = 0;
    if (run.prepare()) {
        phase.start();
        const bool enumerated = run.enumerate();
        enumerateS = phase.nsecsElapsed() / 1e9;
        if (enumerated) {
            phase.restart();
            run.evaluate();
            evaluateS = phase.nsecsElapsed() / 1e9;
            phase.restart();
            run.sort();
            sortS = phase.nsecsElapsed() / 1e9;
            phase.restart();
            run.report();
            reportS = phase.nsecsElapsed() / 1e9;
        }
    }
    const double seconds = total.nsecsElapsed() / 1e9;

    QStringList lines;
    int rank = 0;
    for (const RankedSubset& s : run.ranking())
        lines << QString::number(++rank) + QLatin1Char(';') + candidateList(s.subset) + QLatin1Char(';') +
                     (s.outcome.valid ? candidateList(s.outcome.final) : QString()) + QLatin1Char(';') +
                     s.criterion;
    QString error;
    if (!writeTextLines(outDir + QStringLiteral("ranking.csv"), lines, &error))
        std::fprintf(stderr, "cannot write the ranking: %s\n", qPrintable(error));

    const SubsetRunOutcome& out = run.outcome();
    for (const RunMessage& m : out.messages)
        std::printf("message=%s\n", qPrintable(m.text));
    std::printf("candidates=%d\nkmax=%d\nsubsets=%d\nfits=%d\nannounced=%d\n", out.candidates, out.kmax,
                out.subsets, out.fits, out.announced);
    std::printf("enumerate_s=%.6f\nevaluate_s=%.6f\nsort_s=%.6f\nreport_s=%.6f\nseconds=%.6f\n", enumerateS,
                evaluateS, sortS, reportS, seconds);
    return 0;
}
