// bench_mulreg DATA.dat DRIVE.riv MODE OUTDIR [--no-ttest] [--no-diagnostics] [--no-residuals]
// bench_mulreg --synthetic N P MODE OUTDIR [options]
//
// One run of the regression window: "y" is Y, "w" is W (mode 2 only), each
// "x" a regressor in column order. Writes OUTDIR/TempResult.txt and
// OUTDIR/regrese.plt with a fixed clock; prints each error box as message=,
// then the counts and seconds= (reading the files excluded). --synthetic
// first writes OUTDIR/synthetic.dat and .riv: P regressors uniform on (0, 1),
// y = 1 + x1 + ... + x(P/2) + noise of sd 0.1, a weight column 1 + x1
// (fixed seed).
#include "bench/BenchInput.h"
#include "bench/BenchUi.h"
#include "regression/core/MulregRun.h"
#include "shared/core/MatrixFile.h"
#include "shared/core/NumberText.h"
#include "shared/core/Paths.h"
#include "shared/core/TextFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>

using namespace tabulo;
using namespace tabulo::regression;

namespace {

// Returns the exit status, so main can end with "return usage()".
int usage() {
    std::fprintf(stderr, "usage: bench_mulreg DATA.dat DRIVE.riv MODE OUTDIR [--no-ttest] [--no-diagnostics] "
                         "[--no-residuals]\n       bench_mulreg --synthetic N P MODE OUTDIR [options]\n");
    return 2;
}

// Column 0 holds the object numbers, 1 is y, 2 to p + 1 are the regressors and p + 2 is w. With p
// = 4 that makes 7 columns, w being column 6. The two file names are passed by reference for main
// to read the files back.
bool writeSynthetic(const QString& dir, int n, int p, QString& dataFile, QString& driveFile) {
    // One generator feeds both distributions, p uniform draws and then one normal draw per object,
    // so a change in the order of the draws changes the whole data set.
    std::mt19937_64 rng(20240305);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    std::normal_distribution<double> noise(0.0, 0.1);
    TextTable t(p + 3, n + 1);
    t.setCell(0, 0, kValidDataMarker);
    t.setCell(1, 0, QStringLiteral("y"));
    for (int k = 1; k <= p; ++k)
        t.setCell(k + 1, 0, QStringLiteral("x%1").arg(k));
    t.setCell(p + 2, 0, QStringLiteral("w"));
    for (int i = 1; i <= n; ++i) {
        double y = 1;
        double x1 = 0;
        for (int k = 1; k <= p; ++k) {
            const double x = uniform(rng);
            if (k == 1) x1 = x;
            // Integer division: with p = 5 only x1 and x2 enter y, and x3 to x5 have a true
            // coefficient of zero. With p = 1 y is 1 plus noise.
            if (k <= p / 2) y += x;
            t.setCell(k + 1, i, FormatNumber10(x));
        }
        t.setCell(1, i, FormatNumber10(y + noise(rng)));
        // x1 lies in [0, 1), so the weight is at least 1 and never zero or negative.
        t.setCell(p + 2, i, FormatNumber10(1 + x1));
        t.setCell(0, i, QString::number(i));
    }
    return bench::writeSyntheticFiles(dir, t, dataFile, driveFile);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    MulregRunRequest request;
    for (const QString& option : {QStringLiteral("--no-ttest"), QStringLiteral("--no-diagnostics"),
                                  QStringLiteral("--no-residuals")}) {
        // removeAll gives the number of matches it took out, 0 meaning the option was absent.
        // Options may therefore stand anywhere, and the count below sees only positional
        // arguments.
        if (!args.removeAll(option)) continue;
        if (option == QStringLiteral("--no-ttest")) request.tTest = false;
        if (option == QStringLiteral("--no-diagnostics")) request.diagnostics = false;
        if (option == QStringLiteral("--no-residuals")) request.residuals = false;
    }
    const bool synthetic = !args.isEmpty() && args[0] == QStringLiteral("--synthetic");
    // "--synthetic" itself stays as args[0], which shifts MODE from index 2 to 3 and OUTDIR from 3
    // to 4.
    if (args.size() != (synthetic ? 5 : 4)) return usage();
    // toInt gives 0 for text that is no number, so the range test rejects that too, before the
    // cast to the enum.
    const int modeArg = args[synthetic ? 3 : 2].toInt();
    if (modeArg < 1 || modeArg > 3) return usage();
    request.mode = static_cast<RegressionMode>(modeArg);
    const QString outDir = asFolder(args[synthetic ? 4 : 3]);
    QDir().mkpath(outDir);
    // In the synthetic form these first hold "--synthetic" and N; writeSynthetic has to replace
    // them before the files are read.
    QString dataFile = args[0], driveFile = args[1];
    if (synthetic && !writeSynthetic(outDir, args[1].toInt(), args[2].toInt(), dataFile, driveFile)) return 1;

    TextTable data, drive;
    if (!bench::readDataAndDrive(dataFile, driveFile, data, drive)) return 1;
    // Data column 0 holds names and gets no role, so data column j has its role at index j - 1.
    std::vector<ColumnRole> roles(static_cast<size_t>(data.colCount() - 1), ColumnRole::None);
    for (int j = 1; j < drive.rowCount(); ++j) {
        const QString& r = drive.cell(1, j);
        ColumnRole& role = roles[static_cast<size_t>(j - 1)];
        // The first "y" wins: a second one finds the count at 1 and its column stays None. "w"
        // follows the same rule and is ignored outside mode 2. The comparison is case sensitive,
        // so "X" gives no role.
        if (r == QLatin1String("y") && std::count(roles.begin(), roles.end(), ColumnRole::Y) == 0)
            role = ColumnRole::Y;
        else if (r == QLatin1String("w") && request.mode == RegressionMode::Weighted &&
                 std::count(roles.begin(), roles.end(), ColumnRole::W) == 0)
            role = ColumnRole::W;
        else if (r == QLatin1String("x"))
            role = ColumnRole::X;
    }
    // Checked before the run, so a weighted regression never starts without its weight column.
    if (request.mode == RegressionMode::Weighted &&
        std::count(roles.begin(), roles.end(), ColumnRole::W) == 0) {
        std::fprintf(stderr, "mode 2 needs a \"w\" column in the drive vector\n");
        return 2;
    }
    request.resultsPath = outDir;
    request.sourceFile = dataFile;

    bench::FixedClockUi clock;
    QElapsedTimer timer;
    // Only runMulreg is timed; creating the data, reading the files and setting the roles are
    // already done.
    timer.start();
    const MulregRunOutcome out = runMulreg(data, roles, request);
    const double seconds = timer.nsecsElapsed() / 1e9;
    for (const RunMessage& m : out.messages)
        std::printf("message=%s\n", qPrintable(m.text));
    std::printf("objects=%d\nregressors=%d\npasses=%d\nfits=%d\nfinal_regressors=%d\nerr=%d\nseconds=%.6f\n",
                out.objects, out.regressors, out.passes, out.fits, out.finalRegressors, out.err, seconds);
    // The status is 0 whatever the run reported, so a script has to look at err= and the message=
    // lines.
    return 0;
}
