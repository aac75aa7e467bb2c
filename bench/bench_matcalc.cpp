// bench_matcalc OP INPUT OUT.dat: one operation of the matrix calculator run
// as its window runs it (bank A selected, the result in the first free bank)
// and the result bank written as "SaveBank" writes it.
//   OP     inver | diag | varimax ("diag" writes the eigenvector bank)
//   INPUT  a matrix file, or random:N: a random symmetric positive definite
//          N x N matrix (N x 3 loadings for varimax), cells of 5 digits as a
//          bank holds them
// Prints n= and, last, seconds= of the operation.
#include "matrixcalc/core/BankCalculator.h"
#include "shared/core/MatrixHandoff.h"
#include "shared/core/NumberText.h"

#include <Eigen/Core>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <random>

using namespace tabulo;
using matrixcalc::BankCalculator;

namespace {

TextTable randomBank(int n, int cols, bool symmetric) {
    std::mt19937_64 rng(35);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    Eigen::MatrixXd m(n, cols);
    for (int j = 0; j < cols; ++j)
        for (int i = 0; i < n; ++i)
            m(i, j) = u(rng);
    if (symmetric) m = (m * m.transpose() / n + Eigen::MatrixXd::Identity(n, n)).eval();
    TextTable t(cols + 1, n + 1);
    t.setCell(0, 0, kValidDataMarker);
    for (int j = 0; j < cols; ++j) {
        t.setCell(j + 1, 0, QStringLiteral("V%1").arg(j + 1));
        for (int i = 0; i < n; ++i)
            t.setCell(j + 1, i + 1, FormatNumber10(m(i, j)));
    }
    for (int i = 0; i < n; ++i)
        t.setCell(0, i + 1, QStringLiteral("O%1").arg(i + 1));
    return t;
}

void printMessages(const QStringList& messages) {
    for (const QString& m : messages)
        std::fprintf(stderr, "%s\n", qPrintable(m));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString op = argc == 4 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (op != QLatin1String("inver") && op != QLatin1String("diag") && op != QLatin1String("varimax")) {
        std::fprintf(stderr, "usage: bench_matcalc inver|diag|varimax INPUT.dat|random:N OUT.dat\n");
        return 2;
    }
    const QString input = QString::fromLocal8Bit(argv[2]);
    QTemporaryDir root; // the hand-off's working file goes under a data root
    QDir(root.path()).mkpath(QStringLiteral("Data"));
    BankCalculator calc(root.path() + QLatin1Char('/'));
    calc.open();
    if (input.startsWith(QLatin1String("random:"))) {
        const int n = input.mid(7).toInt();
        if (n < 1) {
            std::fprintf(stderr, "random:N needs N >= 1\n");
            return 2;
        }
        const bool loadings = op == QLatin1String("varimax");
        PutMatrix(calc.progDir(), QStringLiteral("random"), randomBank(n, loadings ? 3 : n, !loadings));
        printMessages(calc.takeHandedOver());
    } else {
        printMessages(calc.readFile(input));
    }
    if (calc.selected().isFree()) {
        std::fprintf(stderr, "no matrix in bank A\n");
        return 1;
    }
    std::printf("n=%d\n", calc.cur().rowCount() - 1);

    QElapsedTimer timer;
    timer.start();
    const QStringList messages = op == QLatin1String("inver")  ? calc.invert()
                                 : op == QLatin1String("diag") ? calc.diagonalise()
                                                               : calc.varimax();
    const double seconds = timer.nsecsElapsed() * 1e-9;
    printMessages(messages);
    if (!calc.bank(2).isFree()) {
        calc.select(2);
        printMessages(calc.saveBank(QString::fromLocal8Bit(argv[3])));
    }
    std::printf("seconds=%.6f\n", seconds);
    return messages.isEmpty() ? 0 : 1;
}
