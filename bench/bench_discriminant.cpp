// bench_discriminant DATA.dat DRIVE.riv OUTDIR
// bench_discriminant --random NxQxG OUTDIR
//
// The discrimination "Run" of the classification window through its run
// layer: the checks, the rule and the report "TempResult.txt" in OUTDIR.
// --random makes N objects of Q metric columns in G seeded Gaussian classes
// (class column last), half of the class cells empty, the same every run.
// Prints error= (the message that stopped the run, if any), classified= (the
// objects given a class) and, last, seconds=.
#include "bench/BenchInput.h"
#include "bench/BenchUi.h"
#include "bench/GaussianBlobs.h"
#include "classification/core/ClassInputs.h"
#include "classification/core/DiscriminantRun.h"
#include "shared/core/NumberText.h"
#include "shared/core/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <cstdio>

using namespace tabulo;
using namespace tabulo::classification;

namespace {

bool makeRandom(const QString& size, TextTable& data, TextTable& drive) {
    const QStringList nqg = size.split(QLatin1Char('x'));
    if (nqg.size() != 3) return false;
    const int n = nqg[0].toInt(), q = nqg[1].toInt(), g = nqg[2].toInt();
    if (n < 1 || q < 1 || g < 1) return false;
    data = bench::gaussianBlobs(n, q, g, 5.0, 50000, 1);
    data.setCell(q + 1, 0, QStringLiteral("class"));
    for (int i = 1; i <= n; ++i) {
        // Every other round of the classes keeps its class cells.
        const int cls = 1 + bench::blobOf(i, g);
        data.setCell(q + 1, i, ((i - 1) / g) % 2 == 0 ? QString::number(cls) : QString());
    }
    drive = TextTable(2, q + 2);
    drive.setCell(0, 0, kValidDataMarker);
    for (int j = 1; j <= q; ++j)
        drive.setCell(1, j, QStringLiteral("x"));
    drive.setCell(1, q + 1, QStringLiteral("c"));
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    bench::FixedClockUi ui;
    const QStringList args = app.arguments().mid(1);
    TextTable data, drive;
    QString out, dataFile, driveFile;
    if (args.size() == 3 && args[0] == QLatin1String("--random")) {
        if (!makeRandom(args[1], data, drive)) {
            std::fprintf(stderr, "bad --random %s (NxQxG)\n", qPrintable(args[1]));
            return 2;
        }
        out = args[2];
        dataFile = QStringLiteral("random ") + args[1];
    } else if (args.size() == 3) {
        dataFile = args[0];
        driveFile = args[1];
        out = args[2];
        if (!bench::readDataAndDrive(dataFile, driveFile, data, drive)) return 2;
    } else {
        std::fprintf(stderr, "usage: bench_discriminant (DATA.dat DRIVE.riv | --random NxQxG) OUTDIR\n");
        return 2;
    }
    QDir().mkpath(out);
    QElapsedTimer timer;
    timer.start();
    DiscriminantInput input;
    input.resultsPath = asFolder(out);
    input.sourceFile = dataFile;
    input.driveFile = driveFile;
    input.now = ui.now();
    const DiscriminantOutcome outcome =
        runDiscriminant(data, columnRoles(drive, dataColumnCount(data)), input);
    const double seconds = timer.elapsed() / 1000.0;
    std::printf("error=%s\n", qPrintable(outcome.error.text));
    std::printf("classified=%d\n", outcome.error.isError() ? 0 : int(outcome.result.toClassify.size()));
    std::printf("seconds=%.3f\n", seconds);
    return outcome.error.isError() ? 1 : 0;
}
