// bench_userfn_calls CALLS: builds the function line "Result:=x;" with the
// configured compiler, then calls it through the helper one argument per
// round trip, as an optimiser calls its model. Prints the mean round trip.
#include "shared/userfn/UserFunctionCompiler.h"
#include "shared/userfn/UserFunctionHost.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

using namespace tabulo::userfn;

// Compiles into a temporary folder, loads the result from there into one host object, then
// evaluates it in a loop, with the timer restarted for each stage. A failing stage ends the run
// with exit code 1, so later figures are not printed.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Text without a leading number gives 0 from atol and so ends in the usage message.
    const long calls = argc == 2 ? std::atol(argv[1]) : 0;
    if (calls < 1) {
        std::fprintf(stderr, "usage: bench_userfn_calls CALLS\n");
        return 2;
    }
    // Declared before f, so the folder is removed only after f is destroyed.
    QTemporaryDir root;
    const QString compileDir = root.path() + QStringLiteral("/Data/Compile/");
    const UserFunctionSettings settings = UserFunctionSettings::load();
    QElapsedTimer timer;
    timer.start();
    const CompileResult built = CompileUserFunction(compileDir, {QStringLiteral("Result:=x;")}, settings);
    if (!built.built()) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(built.message), qPrintable(built.output));
        return 1;
    }
    std::printf("compile_s=%.3f\n", timer.nsecsElapsed() / 1e9);
    FunctionOfX f(settings);
    timer.restart();
    const LoadResult loaded = LoadUserFunction(f, compileDir);
    if (!loaded.loaded()) {
        std::fprintf(stderr, "%s\n", qPrintable(loaded.reason));
        return 1;
    }
    std::printf("load_s=%.4f\n", timer.nsecsElapsed() / 1e9);
    timer.restart();
    double sum = 0;
    for (long i = 0; i < calls; ++i) {
        const double x = static_cast<double>(i);
        double y = 0;
        const CallResult r = f.evaluate(&x, &y, 1);
        // The function returns its argument unchanged, so the comparison can be exact; a NaN also
        // fails it.
        if (!r.ok || y != x) {
            std::fprintf(stderr, "call %ld failed: %s\n", i, qPrintable(r.reason));
            return 1;
        }
        sum += y;
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    // Mean in microseconds: 2 s for 100000 calls prints 20.00.
    std::printf("roundtrip_us=%.2f\n", seconds * 1e6 / static_cast<double>(calls));
    std::printf("calls=%ld\n", calls);
    // Every y added equals an i of at least 0, so a completed loop returns 0.
    return sum < 0 ? 1 : 0;
}
