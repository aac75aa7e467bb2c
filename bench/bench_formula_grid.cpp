// A formula surface as the 3D viewer draws it.
//
//   bench_formula_grid X0 X1 NX Y0 Y1 NY OUT.csv
//
// Builds the viewer's default formula with Free Pascal (the compiler of the
// program's settings, else fpc on the PATH) in a temporary compile folder,
// samples it through the user-function helper on the viewer's grid (x from
// X0 + step to X1, y from Y1 - step down to Y0: NX x NY values) and writes
// the table in the ".csv" form with its 15-digit texts. Prints compile_s=,
// sample_s=, values= and, last, seconds= (sampling and writing).

#include "plot3d/core/FormulaChain.h"
#include "plot3d/core/XyzText.h"
#include "shared/core/MatrixFile.h"
#include "shared/core/NumberParse.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>

using namespace tabulo;

namespace {

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 8) {
        std::fprintf(stderr, "usage: bench_formula_grid X0 X1 NX Y0 Y1 NY OUT.csv\n");
        return 2;
    }
    const QStringList a = app.arguments();
    QString problem;
    const std::optional<plot3d::GridFields> fields =
        plot3d::parseGridFields({a[1], a[2], a[3], a[4], a[5], a[6]}, 1, &problem);
    if (!fields) {
        std::fprintf(stderr, "%s\n", qPrintable(problem));
        return 2;
    }
    QTemporaryDir compileDir;
    if (!compileDir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    const userfn::UserFunctionSettings settings = userfn::UserFunctionSettings::load();

    const auto compiling = std::chrono::steady_clock::now();
    const plot3d::CompiledFormula built =
        plot3d::compileFormula(compileDir.path() + QLatin1Char('/'), plot3d::defaultFormulaLines(), settings);
    const double compileSeconds = secondsSince(compiling);
    if (!built.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(built.messages.join(QStringLiteral("; "))));
        return 1;
    }

    const auto sampling = std::chrono::steady_clock::now();
    const plot3d::FormulaSurface surface =
        plot3d::sampleFormula(built.libraryPath, plot3d::viewerFormulaGrid(*fields), settings);
    const double sampleSeconds = secondsSince(sampling);
    if (!surface.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(surface.messages.join(QStringLiteral("; "))));
        return 1;
    }
    QString error;
    if (!WriteCsvFile(a[7], plot3d::xyzToText(surface.table), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const double seconds = secondsSince(sampling);
    std::printf("compile_s=%.3f\n", compileSeconds);
    std::printf("sample_s=%.3f\n", sampleSeconds);
    std::printf("values=%zu\n", surface.table.body().size());
    std::printf("seconds=%.3f\n", seconds);
    return 0;
}
