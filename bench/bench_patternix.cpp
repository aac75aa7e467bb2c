// bench_patternix ROWS COLS K OUTDIR
// bench_patternix DATA.dat DRIVE.riv OUTDIR [WIDTH EXPONENT]
// One pattern-model run with the window's default conditions (standardised,
// standardised output regressions, no t-test; Width 10.0 and Exponent 2.0
// unless given) into OUTDIR, with a fixed clock. The first form makes its
// data: COLS analysed columns driven by K factors plus noise and K noisy
// pattern columns of the factors, the last one weighted. Prints cells=,
// each message of the run as message=, peak_rss_mb= and last seconds= for
// the run (the synthetic data made, or the files read, before the clock).
#include "bench/BenchInput.h"
#include "bench/BenchUi.h"
#include "latent/patternix/core/PatternRun.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include <sys/resource.h>

#include <cstdio>
#include <random>

using namespace tabulo;
using namespace tabulo::patternix;

namespace {

void syntheticData(int rows, int cols, int k, TextTable& data, TextTable& roles) {
    std::mt19937 gen(12345);
    std::normal_distribution<double> normal(0.0, 1.0);
    Eigen::MatrixXd factors(rows, k), loadings(k, cols);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < k; ++j)
            factors(i, j) = normal(gen);
    for (int j = 0; j < k; ++j)
        for (int c = 0; c < cols; ++c)
            loadings(j, c) = normal(gen);
    const Eigen::MatrixXd x = factors * loadings;
    data = TextTable(cols + k + 1, rows + 1);
    roles = TextTable(2, cols + k + 1);
    data.setCell(0, 0, kValidDataMarker);
    for (int c = 1; c <= cols + k; ++c) {
        const bool pattern = c > cols;
        data.setCell(c, 0, pattern ? QStringLiteral("P%1").arg(c - cols) : QStringLiteral("X%1").arg(c));
        roles.setCell(1, c,
                      !pattern        ? QStringLiteral("x")
                      : c == cols + k ? QStringLiteral("w")
                                      : QStringLiteral("p"));
    }
    for (int i = 1; i <= rows; ++i) {
        data.setCell(0, i, QStringLiteral("O%1").arg(i));
        for (int c = 1; c <= cols; ++c)
            data.setCell(c, i, FormatNumber10(x(i - 1, c - 1) + 0.3 * normal(gen)));
        for (int j = 1; j <= k; ++j)
            data.setCell(cols + j, i, FormatNumber10(factors(i - 1, j - 1) + 0.2 * normal(gen)));
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    bench::FixedClockUi ui;
    TextTable data, roles;
    QString outDir;
    PatternRunOptions o;
    o.widthText = QStringLiteral("10.0");
    o.exponentText = QStringLiteral("2.0");
    const bool synthetic = argc == 5 && std::atoi(argv[1]) > 0;
    if (synthetic) {
        int rows = 0, cols = 0;
        const int k = std::atoi(argv[3]);
        if (!bench::readRowsAndCols(argv[1], argv[2], rows, cols)) return 2;
        if (k < 1 || k > kMaxPatterns) {
            std::fprintf(stderr, "K must be 1 to %d\n", kMaxPatterns);
            return 2;
        }
        syntheticData(rows, cols, k, data, roles);
        outDir = QString::fromLocal8Bit(argv[4]);
    } else if (argc == 4 || argc == 6) {
        if (!bench::readDataAndDrive(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), data,
                                     roles))
            return 1;
        outDir = QString::fromLocal8Bit(argv[3]);
        if (argc == 6) {
            o.widthText = QString::fromLocal8Bit(argv[4]);
            o.exponentText = QString::fromLocal8Bit(argv[5]);
        }
    } else {
        std::fprintf(stderr, "usage: bench_patternix ROWS COLS K OUTDIR\n"
                             "       bench_patternix DATA.dat DRIVE.riv OUTDIR [WIDTH EXPONENT]\n");
        return 2;
    }
    if (!QDir().mkpath(outDir)) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(outDir));
        return 1;
    }
    for (int c = 1; c < data.colCount(); ++c) {
        const QString& role = roles.cell(1, c);
        if (isWeightedRole(role)) o.weighted = true;
        if (isPatternRole(role))
            for (int i = 1; i < data.rowCount(); ++i)
                if (data.cell(c, i) == QLatin1String("-")) o.missingPattern = true;
    }
    o.resultsPath = QDir(outDir).absolutePath() + QLatin1Char('/');
    o.sourcePath = synthetic ? QStringLiteral("synthetic") : QString::fromLocal8Bit(argv[1]);
    o.driveVectorPath = synthetic ? QStringLiteral("synthetic") : QString::fromLocal8Bit(argv[2]);
    o.clock = ui.now();
    std::printf("cells=%lld\n", static_cast<long long>(data.colCount() - 1) * (data.rowCount() - 1));

    QElapsedTimer timer;
    timer.start();
    const PatternRunOutcome out = runPatternModel(o, data, roles);
    const double seconds = timer.nsecsElapsed() / 1e9;
    for (const QString& m : out.errors)
        std::printf("message=%s\n", qPrintable(m));
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak_rss_mb=%.1f\n", usage.ru_maxrss / 1024.0);
    std::printf("seconds=%.3f\n", seconds);
    return out.modelled ? 0 : 1;
}
