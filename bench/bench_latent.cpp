// bench_latent DATA.dat DRIVE.riv METHOD NLV STANDARDIZE OUT.csv
// METHOD: pca, wpca (Width 10, Exponent 2), tp on the "x" columns; pls, cca
// on "x" against "y". STANDARDIZE: 0 or 1. Writes the score grid rows 1..n,
// columns 1..NLV as ";"-separated lines (pls and cca: the X scores, a blank
// line, the Y scores; cca first a line of squared canonical correlations).
// Prints the time of the numerical core alone (core_seconds=) and of the
// library call on the text grids, conversions included (seconds=, last).
#include "bench/BenchInput.h"
#include "outside/latcore/GridBlock.h"
#include "outside/latcore/Latcore.h"
#include "outside/latcore/core/Pca.h"
#include "outside/latcore/core/Pls.h"
#include "outside/twinaxis/Twinaxis.h"
#include "outside/twinaxis/core/CanonicalCorrelation.h"
#include "shared/core/NumberParse.h"
#include "shared/core/TextFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <cstring>

using namespace tabulo;

namespace {

void appendGrid(QStringList& lines, const TextTable& grid, int nlv) {
    for (int i = 1; i < grid.rowCount(); ++i) {
        QStringList cells;
        for (int k = 1; k <= nlv; ++k)
            cells << grid.cell(k, i);
        lines << cells.join(';');
    }
}

// The numerical core alone on the same block, for the core_seconds figure.
double timeCore(const QString& method, const TextTable& data, const TextTable& roles, int nlv,
                bool standardize) {
    const latcore::GridBlock x = latcore::readBlock(data, roles, {"x"});
    QElapsedTimer timer;
    if (method == "pca" || method == "tp") {
        latcore::PcaOptions o;
        o.components = nlv;
        o.standardize = standardize;
        timer.start();
        latcore::computePca(x.values, o);
    } else if (method == "wpca") {
        latcore::WeightedPcaOptions o;
        o.components = nlv;
        o.standardize = standardize;
        o.width = 10;
        o.exponent = 2;
        timer.start();
        latcore::computeWeightedPca(x.values, o);
    } else {
        const latcore::GridBlock xx = latcore::readBlock(data, roles, {"x", "X"});
        const latcore::GridBlock y = latcore::readBlock(data, roles, {"y", "Y"});
        timer.start();
        if (method == "pls") {
            latcore::PlsOptions o;
            o.components = nlv;
            o.standardize = standardize;
            latcore::computePls2(xx.values, y.values, o);
        } else {
            twinaxis::computeCca(xx.values, y.values, nlv);
        }
    }
    return timer.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 7) {
        std::fprintf(stderr, "usage: bench_latent DATA.dat DRIVE.riv pca|wpca|pls|cca|tp NLV 0|1 OUT.csv\n");
        return 2;
    }
    const QString method = QString::fromLatin1(argv[3]);
    const std::optional<int> nlv = parseInteger(QString::fromLatin1(argv[4]));
    const QString standardizeText = QString::fromLatin1(argv[5]);
    if (!QStringList{"pca", "wpca", "pls", "cca", "tp"}.contains(method) || !nlv || *nlv < 1 ||
        (standardizeText != "0" && standardizeText != "1")) {
        std::fprintf(stderr,
                     "METHOD must be pca, wpca, pls, cca or tp; NLV at least 1; STANDARDIZE 0 or 1\n");
        return 2;
    }
    const bool standardize = standardizeText == "1";
    QElapsedTimer timer;
    timer.start();
    TextTable data, roles;
    if (!bench::readDataAndDrive(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), data,
                                 roles))
        return 1;
    const double readSeconds = timer.nsecsElapsed() / 1e9;

    TextTable scoreX, scoreY, loadings;
    std::array<double, 6> variability{};
    unsigned char ok = 0;
    timer.restart();
    if (method == "pca")
        latcore::NipalsX_CDA("", "", data, roles, scoreX, *nlv, 1, true, false, standardize, false, ok);
    else if (method == "wpca")
        latcore::NipalsX_WeCDA(data, roles, scoreX, *nlv, 1, 10.0, 2.0, true, false, standardize, false, ok);
    else if (method == "tp")
        latcore::PCA_TP("", "", data, roles, scoreX, loadings, variability, *nlv, 1, standardize, false, ok);
    else if (method == "pls")
        latcore::NipalsXY("", "", data, roles, scoreX, scoreY, *nlv, 1, standardize, ok);
    else
        twinaxis::KanKor(data, roles, scoreX, scoreY, *nlv, 1, ok);
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (ok == 0) {
        std::fprintf(stderr, "the core could not extract %d latent variables (OK 0)\n", *nlv);
        return 1;
    }
    const double coreSeconds = timeCore(method, data, roles, *nlv, standardize);

    QStringList lines;
    if (method == "cca") {
        QStringList r2;
        for (int k = 1; k <= *nlv; ++k)
            r2 << scoreX.cell(k, 0);
        lines << r2.join(';');
    }
    appendGrid(lines, scoreX, *nlv);
    if (method == "pls" || method == "cca") {
        lines << QString();
        appendGrid(lines, scoreY, *nlv);
    }
    QString error;
    if (!writeTextLines(QString::fromLocal8Bit(argv[6]), lines, &error)) {
        std::fprintf(stderr, "cannot write %s: %s\n", argv[6], qPrintable(error));
        return 1;
    }
    std::printf("objects=%d\nread_seconds=%.3f\ncore_seconds=%.6f\nseconds=%.6f\n", data.rowCount() - 1,
                readSeconds, coreSeconds, seconds);
    return 0;
}
