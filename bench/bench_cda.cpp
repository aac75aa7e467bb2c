// bench_cda DATA.dat DRIVE.riv NLV MAXITER DAMPING TTEST OUTDIR
// bench_cda --random ROWS COLS NLV MAXITER DAMPING TTEST OUTDIR
// Conjugated deviation analysis (mode 3 of the latent-variable window):
// "x" columns, standardised, "Standardized" output, the t test when TTEST is
// 1. --random makes five normal factors with normal weights plus noise, with
// a fixed seed. The report, plot files and result matrices go into OUTDIR (a
// fixed clock). Prints passes= (refinement passes, all numbers of latent
// variables), seconds= of the run and, last, ms_per_pass=.
#include "bench/BenchUi.h"
#include "bench/LatentMethodBench.h"
#include "shared/core/NumberParse.h"

#include <QCoreApplication>

using namespace tabulo;
using namespace tabulo::latent;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    bench::FixedClockUi ui;
    const bool random = argc == 9 && QByteArray(argv[1]) == "--random";
    if (!random && argc != 8) {
        std::fprintf(stderr, "usage: bench_cda DATA.dat DRIVE.riv NLV MAXITER DAMPING TTEST OUTDIR\n"
                             "       bench_cda --random ROWS COLS NLV MAXITER DAMPING TTEST OUTDIR\n");
        return 2;
    }
    const std::optional<int> nlv = parseInteger(QString::fromLatin1(argv[argc - 5]));
    const QByteArray tTest = argv[argc - 2];
    if (!nlv || *nlv < 1 || *nlv > 5 || (tTest != "0" && tTest != "1")) {
        std::fprintf(stderr, "NLV must be 1 to 5, TTEST 0 or 1\n");
        return 2;
    }
    LatentRunOptions o;
    TextTable data, roles;
    if (const int failed = bench::benchInput(argc, argv, random, 5, 0.5, data, roles, o)) return failed;
    o.mode = ModeCda;
    o.chosenNlv = *nlv;
    o.useX = true;
    o.useY = false;
    o.standardize = true;
    o.standardizedOutput = true;
    o.tTest = tTest == "1";
    // The run checks the entries as the window's.
    o.iterationsText = QString::fromLocal8Bit(argv[argc - 4]);
    o.dampingText = QString::fromLocal8Bit(argv[argc - 3]);
    return bench::runAndReport(o, data, roles,
                               [](const LatentRunOutcome& out) { return out.refinementPasses; });
}
