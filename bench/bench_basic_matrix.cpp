// bench_basic_matrix DATA.dat DRIVE.riv TYPE OUT.csv: the basic matrix of the
// factor-modelling window (TYPE 1 "Xtrans*X", 2 covariance, 3 correlation,
// 4 partial correlation; 0: DATA is a ready correlation matrix) and its
// principal loadings. Writes the basic matrix, a blank line, then the
// eigenvalue row and the loadings, as the grids hold them, ";"-separated.
// Prints the number of model variables and the seconds of the calculation.
#include "BenchInput.h"
#include "nonlinear/quillon/core/FactorModelling.h"
#include "shared/core/TextFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>

using namespace tabulo;
using namespace tabulo::nonlinear;

namespace {

void appendRows(const TextTable& t, QStringList& out) {
    for (int r = 0; r < t.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < t.colCount(); ++c)
            cells << t.cell(c, r);
        out << cells.join(QLatin1Char(';'));
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 5) {
        std::fprintf(stderr, "usage: bench_basic_matrix DATA.dat DRIVE.riv TYPE OUT.csv\n");
        return 2;
    }
    const int type = std::atoi(argv[3]);
    if (type < 0 || type > 4) {
        std::fprintf(stderr, "TYPE is 0 (ready correlation matrix) or 1..4\n");
        return 2;
    }
    FactorModelState state;
    if (!bench::readDataAndDrive(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]), state.data,
                                 state.roles))
        return 1;
    QElapsedTimer timer;
    timer.start();
    const StepResult r = type == 0 ? takeReadyCorrelation(state)
                                   : calculateBasicMatrix(state, static_cast<BasicMatrixType>(type));
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (!r.ok()) {
        std::fprintf(stderr, "%s\n",
                     qPrintable(QString(r.message).replace(QLatin1Char('\r'), QLatin1Char(' '))));
        return 1;
    }
    QStringList out;
    appendRows(state.basic, out);
    out << QString();
    appendRows(state.loadings, out);
    QString error;
    if (!writeTextLines(QString::fromLocal8Bit(argv[4]), out, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    std::printf("m=%d\n", state.basic.colCount() - 1);
    std::printf("seconds=%.3f\n", seconds);
    return 0;
}
