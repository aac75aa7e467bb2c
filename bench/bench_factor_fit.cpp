// bench_factor_fit DATA.dat DRIVE.riv TYPE K METHODS OUTDIR: the factor-
// modelling pipeline without windows. DATA.dat and DRIVE.riv as the window
// loads them, or DATA "synthetic:M:OBJECTS" (M variables of OBJECTS objects
// with K factors and noise; DRIVE is then not read); TYPE 0 for a ready
// correlation matrix, else the basic matrix 1 "Xtrans*X", 2 covariance,
// 3 correlation, 4 partial correlation; K factors. The model is generated,
// built with the configured compiler and run through the helper program;
// the start values go through "ZalPar.par"; METHODS is the chain of
// bench_nist_nls (lm:0.01:10); the report "TempResult.txt" and the plots
// "ModFac.plt" and "ModFacOpt.plt" are written into OUTDIR (the compile and
// parameter files under OUTDIR/Data). Prints n= (parameters), rad= (cases),
// compile_s=, evals_normal_matrix= (2n + 1), evals=, rss=, and last
// lm_iteration_s= (the mean seconds of a Levenberg-Marquardt iteration).
#include "BenchInput.h"
#include "OptimiserBench.h"
#include "nonlinear/quillon/core/FactorResults.h"
#include "shared/core/Paths.h"
#include "shared/core/TextFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <cstdio>
#include <cstdlib>

using namespace tabulo;
using namespace tabulo::nonlinear;

namespace {

// OBJECTS x M data of K factors: x_ij = sum_f F_if L_jf + 0.5 e_ij, every
// column a model variable.
void syntheticData(int m, int objects, int k, FactorModelState& state) {
    QRandomGenerator random(141);
    std::vector<double> loadings(static_cast<std::size_t>(m * k));
    for (double& l : loadings)
        l = random.generateDouble() * 1.6 - 0.8;
    state.data.resize(m + 1, objects + 1);
    state.data.setCell(0, 0, kValidDataMarker);
    state.roles.resize(2, m + 1);
    for (int j = 1; j <= m; ++j) {
        state.data.setCell(j, 0, QStringLiteral("V%1").arg(j).leftJustified(20));
        state.roles.setCell(1, j, QStringLiteral("x"));
    }
    std::vector<double> factors(static_cast<std::size_t>(k));
    for (int i = 1; i <= objects; ++i) {
        state.data.setCell(0, i, QStringLiteral("O%1").arg(i).leftJustified(20));
        for (double& f : factors)
            f = random.generateDouble() * 3.4 - 1.7;
        for (int j = 1; j <= m; ++j) {
            double x = (random.generateDouble() - 0.5);
            for (int f = 0; f < k; ++f)
                x += factors[std::size_t(f)] * loadings[std::size_t((j - 1) * k + f)];
            state.data.setCell(j, i, FormatNumber10(x));
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::vector<bench::MethodStep> steps;
    const int type = argc == 7 ? std::atoi(argv[3]) : -1;
    const int k = argc == 7 ? std::atoi(argv[4]) : 0;
    if (argc != 7 || type < 0 || type > 4 || k < 1 || k > 5 ||
        !bench::parseMethodChain(QString::fromLocal8Bit(argv[5]), steps)) {
        std::fprintf(stderr,
                     "usage: bench_factor_fit DATA.dat|synthetic:M:OBJECTS DRIVE.riv TYPE K METHODS OUTDIR\n"
                     "  TYPE 0 (ready correlation matrix) or 1..4, K 1..5,\n"
                     "  METHODS: lm:LAMBDA:N, simplex:C:N or mc:C:N, joined by commas\n");
        return 2;
    }
    const QString dataArg = QString::fromLocal8Bit(argv[1]);
    FactorModelState state;
    if (dataArg.startsWith(QLatin1String("synthetic:"))) {
        const QStringList f = dataArg.split(QLatin1Char(':'));
        const int m = f.size() == 3 ? f[1].toInt() : 0, objects = f.size() == 3 ? f[2].toInt() : 0;
        if (m < 2 || m > 141 || objects < 2) {
            std::fprintf(stderr, "synthetic:M:OBJECTS needs M 2..141 and OBJECTS >= 2\n");
            return 2;
        }
        syntheticData(m, objects, k, state);
    } else if (!bench::readDataAndDrive(dataArg, QString::fromLocal8Bit(argv[2]), state.data, state.roles)) {
        return 1;
    }
    const QString outDir = asFolder(QDir(QString::fromLocal8Bit(argv[6])).absolutePath());
    QDir().mkpath(outDir + QStringLiteral("Data/Compile"));
    QDir().mkpath(outDir + QStringLiteral("Data/Results"));

    StepResult r =
        type == 0 ? takeReadyCorrelation(state) : calculateBasicMatrix(state, BasicMatrixType(type));
    if (r.ok()) {
        chooseFactors(state, k);
        r = createModelFunction(state, outDir + QStringLiteral("Data/Compile/"), nullptr);
    }
    if (!r.ok()) {
        std::fprintf(stderr, "%s\n",
                     qPrintable(QString(r.message).replace(QLatin1Char('\r'), QLatin1Char(' '))));
        return 1;
    }
    const userfn::UserFunctionSettings settings = userfn::UserFunctionSettings::load();
    const TextReadResult generated = readTextLines(outDir + QStringLiteral("Data/Compile/Funkce.dpr"));
    QElapsedTimer timer;
    timer.start();
    const userfn::CompileResult built =
        compileModelFunction(state, outDir + QStringLiteral("Data/Compile/"), generated.lines, settings);
    if (!built.built()) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(built.message), qPrintable(built.output));
        return 1;
    }
    const double compileSeconds = timer.nsecsElapsed() / 1e9;

    OptimiserInput in = factorModelOptimiser(
        outDir, QStringLiteral("Results"), dataArg, state.modelData, state.modelRoles,
        state.explanatoryColumns, state.loadings.colCount(), state.loadings.rowCount(), state.startValues);
    in.writeResults = [&state, &in, &outDir, &dataArg](const FitOutcome& fit) {
        return writeFactorResults(state, fit,
                                  {outDir, in.modelTextPath(), dataArg, QDateTime::currentDateTime()});
    };
    OptimiserSession session(in, hostedModelBackend(outDir, settings));
    SessionOutcome o = session.open();
    if (o.messages.empty()) o = session.initialParameters();
    if (!o.messages.empty()) {
        for (const SessionMessage& m : o.messages)
            std::fprintf(stderr, "%s\n", qPrintable(m.text));
        return 1;
    }
    std::printf("n=%d\nrad=%d\ncompile_s=%.2f\n", session.parameterCount(), session.cases().rad,
                compileSeconds);
    const bench::ChainOutcome chain = bench::runMethodChain(session, steps);
    for (const QString& m : chain.messages)
        std::fprintf(stderr, "%s\n", qPrintable(m));
    std::optional<FitOutcome> fit;
    o = session.evaluateResult(fit);
    if (fit) o = session.writeResults(*fit);
    for (const SessionMessage& m : o.messages)
        std::fprintf(stderr, "%s\n", qPrintable(m.text));
    std::printf("evals_normal_matrix=%lld\nevals=%lld\nrss=%.10g\n", chain.normalMatrixEvaluations,
                chain.evaluations, fit ? fit->s : NAN);
    std::printf("lm_iteration_s=%.3f\n", chain.lmIterations ? chain.lmSeconds / chain.lmIterations : 0.0);
    return fit ? 0 : 1;
}
