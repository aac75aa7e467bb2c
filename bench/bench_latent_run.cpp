// bench_latent_run DATA.dat DRIVE.riv pca|wpca|pls|cca|tp NLV 0|1 OUTDIR
// One whole latent-variable run as the window does it: t-test off,
// standardised output regressions; the last flag standardises the source.
// omegaPCA with Width 10 and Exponent 2. The report, plot files and result
// matrices go into OUTDIR (a fixed clock). Prints each message of the run as
// message=, then the seconds of each phase (read_s= for the files, then the
// run's checks_s=, cores_s=, regressions_s=, files_s=), peak_rss_mb= and
// last seconds= for the whole run, reading included.
#include "bench/BenchInput.h"
#include "bench/BenchUi.h"
#include "latent/core/LatentCores.h"
#include "latent/core/LatentRun.h"
#include "shared/core/NumberParse.h"
#include "shared/core/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <sys/resource.h>

#include <cstdio>

using namespace tabulo;
using namespace tabulo::latent;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    bench::FixedClockUi ui;
    if (argc != 7) {
        std::fprintf(stderr,
                     "usage: bench_latent_run DATA.dat DRIVE.riv pca|wpca|pls|cca|tp NLV 0|1 OUTDIR\n");
        return 2;
    }
    const QString method = QString::fromLatin1(argv[3]);
    const std::optional<int> nlv = parseInteger(QString::fromLatin1(argv[4]));
    const QString standardizeText = QString::fromLatin1(argv[5]);
    const QMap<QString, int> modes{
        {"pca", ModePca}, {"wpca", ModeOmegaPca}, {"pls", ModePls}, {"cca", ModeCca}, {"tp", ModeTp}};
    if (!modes.contains(method) || !nlv || *nlv < 1 || *nlv > 5 ||
        (standardizeText != "0" && standardizeText != "1")) {
        std::fprintf(stderr, "METHOD must be pca, wpca, pls, cca or tp; NLV 1 to 5; STANDARDIZE 0 or 1\n");
        return 2;
    }
    const QString outDir = QString::fromLocal8Bit(argv[6]);
    if (!QDir().mkpath(outDir)) {
        std::fprintf(stderr, "cannot create %s\n", argv[6]);
        return 1;
    }

    QElapsedTimer whole;
    whole.start();
    TextTable data, roles;
    if (!bench::readDataAndDrive(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), data,
                                 roles))
        return 1;
    const double readSeconds = whole.nsecsElapsed() / 1e9;

    LatentRunOptions o;
    o.mode = modes.value(method);
    o.chosenNlv = *nlv;
    // The drive-vector checks as the window's mode table sets them.
    o.useX = true;
    o.useY = o.mode == ModePls || o.mode == ModeCca || o.mode == ModeTp;
    o.standardize = standardizeText == "1";
    o.tTest = false;
    o.standardizedOutput = true;
    o.iterationsText = QStringLiteral("10");
    o.dampingText = QStringLiteral("2");
    o.resultsPath = asFolder(QDir(outDir).absolutePath());
    o.sourcePath = QString::fromLocal8Bit(argv[1]);
    o.driveVectorPath = QString::fromLocal8Bit(argv[2]);
    o.clock = ui.now();
    const std::unique_ptr<LatentCores> cores = makeOutsideCores();
    LatentRun run(*cores, o, data, roles, 6);
    const LatentRunOutcome out = run.execute();
    const double seconds = whole.nsecsElapsed() / 1e9;

    for (const LatentMessage& m : out.messages)
        std::printf("message=%s\n", qPrintable(m.text));
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf(
        "objects=%d\nnlv=%d\nread_s=%.3f\nchecks_s=%.3f\ncores_s=%.3f\nregressions_s=%.3f\nfiles_s=%.3f\n"
        "peak_rss_mb=%.0f\nseconds=%.3f\n",
        data.rowCount() - 1, out.nlv, readSeconds, out.times.checks, out.times.cores, out.times.regressions,
        out.times.files, usage.ru_maxrss / 1024.0, seconds);
    return out.resultsReady ? 0 : 1;
}
