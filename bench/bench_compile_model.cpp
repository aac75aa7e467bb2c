// bench_compile_model M K REPS: the factor model of K factors of a random
// M x M correlation matrix, generated and built with the configured compiler,
// then evaluated REPS times in this process and REPS times through the
// helper program. Prints the case lines, the build seconds, the mean call in
// both ways and the cost of running the model apart.
#include "nonlinear/optimiser/core/CaseData.h"
#include "nonlinear/quillon/core/FactorModelling.h"
#include "shared/core/NumberParse.h"
#include "shared/core/NumberText.h"
#include "shared/userfn/PascalModel.h"
#include "shared/userfn/UserFunctionHost.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

using namespace tabulo;
using namespace tabulo::nonlinear;

namespace {

// A correlation matrix from random loadings: L L' plus specific variances,
// scaled to a unit diagonal.
TextTable randomCorrelation(int m, int k) {
    QRandomGenerator random(20240305);
    std::vector<std::vector<double>> l(m, std::vector<double>(k));
    for (auto& row : l)
        for (double& v : row)
            v = random.generateDouble() * 1.6 - 0.8;
    std::vector<double> d(m);
    for (int i = 0; i < m; ++i) {
        double s = 0.2 + random.generateDouble();
        for (double v : l[i])
            s += v * v;
        d[i] = s;
    }
    TextTable t(m + 1, m + 1);
    t.setCell(0, 0, kValidDataMarker);
    for (int i = 0; i < m; ++i) {
        t.setCell(i + 1, 0, QStringLiteral("V%1").arg(i + 1));
        t.setCell(0, i + 1, QStringLiteral("O%1").arg(i + 1));
        for (int j = 0; j < m; ++j) {
            double s = 0;
            for (int f = 0; f < k; ++f)
                s += l[i][f] * l[j][f];
            t.setCell(i + 1, j + 1, i == j ? QStringLiteral("1") : FloatToStr(s / std::sqrt(d[i] * d[j])));
        }
    }
    return t;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int m = argc == 4 ? std::atoi(argv[1]) : 0;
    const int k = argc == 4 ? std::atoi(argv[2]) : 0;
    const int reps = argc == 4 ? std::atoi(argv[3]) : 0;
    if (m < 2 || m > 141 || k < 1 || k > 5 || reps < 1) {
        std::fprintf(stderr, "usage: bench_compile_model M K REPS (M 2..141, K 1..5)\n");
        return 2;
    }
    FactorModelState state;
    state.data = randomCorrelation(m, k);
    state.roles.resize(2, m + 1);
    for (int i = 1; i <= m; ++i)
        state.roles.setCell(1, i, QStringLiteral("x"));
    StepResult r = takeReadyCorrelation(state);
    if (r.ok()) {
        chooseFactors(state, k);
        state.type = BasicMatrixType::Correlation;
    }
    QTemporaryDir root;
    const QString compileDir = root.path() + QStringLiteral("/Data/Compile/");
    QStringList source;
    if (r.ok()) r = createModelFunction(state, compileDir, &source);
    if (!r.ok()) {
        std::fprintf(stderr, "%s\n",
                     qPrintable(QString(r.message).replace(QLatin1Char('\r'), QLatin1Char(' '))));
        return 1;
    }
    std::printf("case_lines=%d\n", m * m);

    const userfn::UserFunctionSettings settings = userfn::UserFunctionSettings::load();
    QElapsedTimer timer;
    timer.start();
    const userfn::CompileResult built = compileModelFunction(state, compileDir, source, settings);
    if (!built.built()) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(built.message), qPrintable(built.output));
        return 1;
    }
    std::printf("compile_s=%.2f\n", timer.nsecsElapsed() / 1e9);

    // The optimiser's arrays: the elements in case order, (M+1)^2 + 1 entries.
    const int rad = m * m;
    const userfn::ModelData data = nonlinear::toModelData(nonlinear::readCaseData(
        state.modelData, state.modelRoles, state.explanatoryColumns, (m + 1) * (m + 1) + 1));
    std::vector<double> p(state.startValues.begin(), state.startValues.end());

    void* library = ::dlopen(QFile::encodeName(built.libraryPath).constData(), RTLD_NOW | RTLD_LOCAL);
    auto* proc = library ? reinterpret_cast<userfn::SFunkceProc>(::dlsym(library, "SFunkce")) : nullptr;
    if (!proc) {
        std::fprintf(stderr, "the library does not load in this process\n");
        return 1;
    }
    userfn::PascalModel inProcess;
    inProcess.setData(rad, data.y.data(), data.y.size(), data.xIndex.data(), data.xIndex.size(), data.x,
                      static_cast<std::size_t>(data.fLength));
    double sInProcess = 0;
    timer.restart();
    for (int i = 0; i < reps; ++i)
        sInProcess = inProcess.call(proc, p.data(), p.size()).s;
    const double inproc = timer.nsecsElapsed() / 1e3 / reps;

    userfn::ModelFunction isolated(settings);
    const userfn::LoadResult loaded = isolated.load(built.libraryPath);
    if (!loaded.loaded() || !isolated.setData(data).ok) {
        std::fprintf(stderr, "the helper cannot load the model: %s\n", qPrintable(loaded.reason));
        return 1;
    }
    userfn::ModelValue value;
    timer.restart();
    for (int i = 0; i < reps; ++i) {
        const userfn::CallResult c = isolated.evaluate(p.data(), p.size(), value);
        if (!c.ok) {
            std::fprintf(stderr, "evaluation failed: %s\n", qPrintable(c.reason));
            return 1;
        }
    }
    const double apart = timer.nsecsElapsed() / 1e3 / reps;
    if (value.s != sInProcess) {
        std::fprintf(stderr, "S differs: %.17g in process, %.17g through the helper\n", sInProcess, value.s);
        return 1;
    }
    std::printf("inproc_us=%.1f\n", inproc);
    std::printf("isolated_us=%.1f\n", apart);
    std::printf("overhead_us=%.1f\n", apart - inproc);
    return 0;
}
