// bench_nlm DATA.dat DRIVE.riv TRANSFORM MEASURE EXPONENT METHODS OUTDIR: the
// non-linear-mapping pipeline without windows. DATA.dat and DRIVE.riv as the
// window loads them, or DATA "synthetic:M:OBJECTS" (OBJECTS points in M
// dimensions, every column used; DRIVE is then not read); TRANSFORM 1..4
// (None, Standardiazation, Subtracting of Mean, Dividing by StDev), MEASURE
// 1..3 (Euclidean, Hamming, Minkowski with EXPONENT). "Calculate", "Save to
// file" (OUTDIR/map.sim, naming the data matrix and the drive vector as the
// window does; the synthetic ones are written as OUTDIR/synthetic.dat and
// OUTDIR/synthetic.riv for it), "Create function" and "Compile function" (built
// with the configured compiler, run through the helper program), then the
// method chain of bench_nist_nls (lm:0.01:2) from the start "InitialParam"
// gives (half the first observed distances) and the results writers: the
// report "TempResult.txt" and the plots "NoLinMapOpt.plt" and "NoLinMap.plt"
// in OUTDIR (the compile and parameter files under OUTDIR/Data). Prints
// objects=, pairs=, n= (parameters), calculate_s=, compile_s=, evals=,
// rss=, and last lm_iteration_s= (the mean seconds of a Levenberg-Marquardt
// iteration).
#include "BenchInput.h"
#include "OptimiserBench.h"
#include "nonlinear/dunmere/core/MappingGenerator.h"
#include "nonlinear/dunmere/core/MappingResults.h"
#include "shared/core/MatrixFile.h"
#include "shared/core/Paths.h"
#include "shared/core/TextFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cstdio>
#include <cstdlib>

using namespace tabulo;
using namespace tabulo::nonlinear;

namespace {

// OBJECTS x M uniform points, every column in the role "x".
void syntheticData(int m, int objects, TextTable& data, TextTable& roles) {
    QRandomGenerator random(211);
    data.resize(m + 1, objects + 1);
    data.setCell(0, 0, kValidDataMarker);
    roles.resize(2, m + 1);
    for (int j = 1; j <= m; ++j) {
        data.setCell(j, 0, QStringLiteral("V%1").arg(j).leftJustified(20));
        roles.setCell(1, j, QStringLiteral("x"));
    }
    for (int i = 1; i <= objects; ++i) {
        data.setCell(0, i, QStringLiteral("O%1").arg(i).leftJustified(20));
        for (int j = 1; j <= m; ++j)
            data.setCell(j, i, FormatNumber10(random.generateDouble() * 10.0));
    }
}

int fail(const QStringList& messages) {
    for (const QString& m : messages)
        std::fprintf(stderr, "%s\n", qPrintable(m));
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::vector<bench::MethodStep> steps;
    const int transformation = argc == 8 ? std::atoi(argv[3]) : 0;
    const int measure = argc == 8 ? std::atoi(argv[4]) : 0;
    if (argc != 8 || transformation < 1 || transformation > 4 || measure < 1 || measure > 3 ||
        !bench::parseMethodChain(QString::fromLocal8Bit(argv[6]), steps)) {
        std::fprintf(
            stderr,
            "usage: bench_nlm DATA.dat|synthetic:M:OBJECTS DRIVE.riv TRANSFORM MEASURE EXPONENT METHODS "
            "OUTDIR\n"
            "  TRANSFORM 1..4, MEASURE 1..3 (3 Minkowski with EXPONENT),\n"
            "  METHODS: lm:LAMBDA:N, simplex:C:N or mc:C:N, joined by commas\n");
        return 2;
    }
    const QString dataArg = QString::fromLocal8Bit(argv[1]);
    const QString outDir = asFolder(QDir(QString::fromLocal8Bit(argv[7])).absolutePath());
    QDir().mkpath(outDir + QStringLiteral("Data/Compile"));
    QDir().mkpath(outDir + QStringLiteral("Data/Results"));
    // The files the similarity file names, as the window names them.
    QString dataFile = QFileInfo(dataArg).absoluteFilePath();
    QString driveFile = QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath();
    TextTable data, roles;
    if (dataArg.startsWith(QLatin1String("synthetic:"))) {
        const QStringList f = dataArg.split(QLatin1Char(':'));
        const int m = f.size() == 3 ? f[1].toInt() : 0, objects = f.size() == 3 ? f[2].toInt() : 0;
        if (m < 1 || objects < 2) {
            std::fprintf(stderr, "synthetic:M:OBJECTS needs M >= 1 and OBJECTS >= 2\n");
            return 2;
        }
        syntheticData(m, objects, data, roles);
        // Written so that the similarity file names files that exist.
        if (!bench::writeSyntheticFiles(outDir, data, dataFile, driveFile, &roles)) return 1;
    } else if (!bench::readDataAndDrive(dataArg, QString::fromLocal8Bit(argv[2]), data, roles)) {
        return 1;
    }

    MapState state;
    MapStepResult r = acceptSourceMatrix(state, std::move(data));
    if (r.ok()) r = acceptDriveVector(state, std::move(roles));
    if (!r.ok()) return fail(r.errors);
    QElapsedTimer timer;
    timer.start();
    r = calculateDistances(state, transformation, measure, QString::fromLocal8Bit(argv[5]));
    const double calculateSeconds = timer.nsecsElapsed() / 1e9;
    if (!r.ok()) return fail(r.errors);
    const QString error = saveSimilarity(state, outDir + QStringLiteral("map.sim"), dataFile, driveFile);
    if (!error.isEmpty()) return fail({error});
    r = createMappingFunction(state, outDir + QStringLiteral("Data/Compile/"), nullptr);
    if (!r.ok()) return fail(r.errors);

    const userfn::UserFunctionSettings settings = userfn::UserFunctionSettings::load();
    const TextReadResult generated = readTextLines(outDir + QStringLiteral("Data/Compile/Funkce.dpr"));
    timer.restart();
    const userfn::CompileResult built =
        compileMappingFunction(state, outDir + QStringLiteral("Data/Compile/"), generated.lines, settings);
    if (!built.built()) return fail({built.message, built.output});
    const double compileSeconds = timer.nsecsElapsed() / 1e9;

    OptimiserInput in = mappingOptimiser(outDir, QStringLiteral("Results"), dataArg, state.modelData,
                                         state.modelRoles, state.explanatoryColumns);
    in.writeResults = [&state, &in, &outDir, &dataArg](const FitOutcome& fit) {
        return writeMappingResults(state, fit,
                                   {outDir + QStringLiteral("Data/Results/"), in.modelTextPath(), dataArg,
                                    QDateTime::currentDateTime()});
    };
    OptimiserSession session(in, hostedModelBackend(outDir, settings));
    SessionOutcome o = session.open();
    if (o.messages.empty()) o = session.initialParameters();
    QStringList messages;
    for (const SessionMessage& m : o.messages)
        messages << m.text;
    if (!messages.isEmpty()) return fail(messages);
    std::printf("objects=%d\npairs=%d\nn=%d\ncalculate_s=%.3f\ncompile_s=%.2f\n", state.objects(),
                session.cases().rad, session.parameterCount(), calculateSeconds, compileSeconds);
    std::fflush(stdout);
    const bench::ChainOutcome chain = bench::runMethodChain(session, steps);
    for (const QString& m : chain.messages)
        std::fprintf(stderr, "%s\n", qPrintable(m));
    std::optional<FitOutcome> fit;
    o = session.evaluateResult(fit);
    if (fit) o = session.writeResults(*fit);
    for (const SessionMessage& m : o.messages)
        std::fprintf(stderr, "%s\n", qPrintable(m.text));
    std::printf("evals=%lld\nrss=%.10g\n", chain.evaluations, fit ? fit->s : NAN);
    std::printf("lm_iteration_s=%.3f\n", chain.lmIterations ? chain.lmSeconds / chain.lmIterations : 0.0);
    return fit ? 0 : 1;
}
