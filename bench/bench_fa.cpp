// bench_fa DATA.dat DRIVE.riv NLV OUTDIR
// bench_fa --random ROWS COLS NLV OUTDIR
// Factor analysis (mode 2 of the latent-variable window) as the window runs
// it: "x" columns, standardised. --random makes normal noise with a fixed
// seed. The report and plot files go into OUTDIR (a fixed clock). Prints
// passes= (of the communality iteration, all numbers of factors), seconds= of
// the run and, last, ms_per_pass=.
#include "bench/BenchUi.h"
#include "bench/LatentMethodBench.h"
#include "shared/core/NumberParse.h"

#include <QCoreApplication>

using namespace tabulo;
using namespace tabulo::latent;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    bench::FixedClockUi ui;
    const bool random = argc == 6 && QByteArray(argv[1]) == "--random";
    if (!random && argc != 5) {
        std::fprintf(stderr, "usage: bench_fa DATA.dat DRIVE.riv NLV OUTDIR\n"
                             "       bench_fa --random ROWS COLS NLV OUTDIR\n");
        return 2;
    }
    const std::optional<int> nlv = parseInteger(QString::fromLatin1(argv[argc - 2]));
    if (!nlv || *nlv < 1 || *nlv > 5) {
        std::fprintf(stderr, "NLV must be 1 to 5\n");
        return 2;
    }
    LatentRunOptions o;
    TextTable data, roles;
    if (const int failed = bench::benchInput(argc, argv, random, 0, 1.0, data, roles, o)) return failed;
    // The conditions as the window's mode table leaves them.
    o.mode = ModeFa;
    o.chosenNlv = *nlv;
    o.useX = true;
    o.useY = false;
    o.standardize = true;
    o.standardizedOutput = true;
    return bench::runAndReport(o, data, roles, [](const LatentRunOutcome& out) { return out.factorPasses; });
}
