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
#include "classification/core/ClassInputs.h"
#include "classification/core/DiscriminantRun.h"
#include "shared/core/NumberText.h"
#include "shared/core/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <cstdio>
#include <random>

using namespace tabulo;
using namespace tabulo::classification;

namespace {

bool makeRandom(const QString& spec, TextTable& data, TextTable& drive) {
    const QStringList nqg = spec.split(QLatin1Char('x'));
    if (nqg.size() != 3) return false;
    const int n = nqg[0].toInt(), q = nqg[1].toInt(), g = nqg[2].toInt();
    if (n < 1 || q < 1 || g < 1) return false;
    std::mt19937_64 random(50000);
    std::uniform_real_distribution<double> centre(-5.0, 5.0);
    std::normal_distribution<double> spread(0.0, 1.0);
    std::vector<std::vector<double>> centres(static_cast<size_t>(g),
                                             std::vector<double>(static_cast<size_t>(q)));
    for (auto& c : centres)
        for (double& x : c)
            x = centre(random);
    data = TextTable(q + 2, n + 1);
    data.setCell(0, 0, kValidDataMarker);
    for (int j = 1; j <= q; ++j)
        data.setCell(j, 0, QStringLiteral("x") + QString::number(j));
    data.setCell(q + 1, 0, QStringLiteral("class"));
    for (int i = 1; i <= n; ++i) {
        const int cls = 1 + (i - 1) % g;
        data.setCell(0, i, QStringLiteral("O") + QString::number(i));
        for (int j = 1; j <= q; ++j)
            data.setCell(j, i, FormatNumber10(centres[size_t(cls - 1)][size_t(j - 1)] + spread(random)));
        // Every other pair of objects keeps its class.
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
