// A function line of the picture editor, as "Calc" makes it.
//
//   bench_function_line DATA_ROOT FORMULA.txt X0 X1 OUT.csv [--compiler PATH]
//
// Builds the formula (the lines of FORMULA.txt, as the memo holds them) in
// DATA_ROOT/Data/Compile with the compiler of the program's settings (or
// PATH), samples it through the user-function helper at 10 000 points from
// X0 up to X1 and writes one "x;y" line per sample with the texts the table
// gets. Prints compile_s=, eval_s= (helper start, sampling and the texts) and,
// last, samples=; a failure prints its message and exits 1.

#include "presentation/core/FunctionLineCalc.h"
#include "presentation/core/PictureDocument.h"
#include "shared/core/TextFile.h"
#include "shared/userfn/UserFunctionCompiler.h"

#include <QCoreApplication>
#include <chrono>
#include <cstdio>

using namespace tabulo;

namespace {

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int fail(const QStringList& messages) {
    std::fprintf(stderr, "%s\n", qPrintable(messages.join(QStringLiteral("; "))));
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (!(a.size() == 6 || (a.size() == 8 && a[6] == QLatin1String("--compiler")))) {
        std::fprintf(stderr,
                     "usage: bench_function_line DATA_ROOT FORMULA.txt X0 X1 OUT.csv [--compiler PATH]\n");
        return 2;
    }
    userfn::UserFunctionSettings settings = userfn::UserFunctionSettings::load();
    if (a.size() == 8) settings.compilerPath = a[7];
    const TextReadResult formula = readTextLines(a[2]);
    if (!formula.ok) return fail({formula.error});
    QString problem;
    const auto range = presentation::checkFunctionInput(formula.lines, a[3], a[4], &problem);
    if (!range) return fail({problem});
    const QString compileDir = userfn::compileFolder(a[1]);

    const auto compiling = std::chrono::steady_clock::now();
    const QStringList built = presentation::compileFunction(compileDir, formula.lines, settings);
    const double compileSeconds = secondsSince(compiling);
    if (!built.isEmpty()) return fail(built);

    const auto evaluating = std::chrono::steady_clock::now();
    const presentation::FunctionSamples samples = presentation::sampleFunction(compileDir, *range, settings);
    if (!samples.ok()) return fail(samples.messages);
    TextTable table(presentation::kFunctionLineColumns, 1);
    presentation::writeFunctionLine(table, 1, samples, {});
    const double evalSeconds = secondsSince(evaluating);

    QByteArray bytes = fileBuffer(qsizetype(samples.x.size()) * 48);
    for (int r = 1; r < table.rowCount(); ++r) {
        if (table.isCellEmpty(1, r)) continue;
        appendEncoded(bytes, table.cellView(2, r));
        appendEncoded(bytes, QLatin1String(";"));
        appendFileLine(bytes, table.cellView(3, r));
    }
    QString error;
    if (!writeFileAtomically(a[5], bytes, &error)) return fail({error});
    std::printf("compile_s=%.3f\n", compileSeconds);
    std::printf("eval_s=%.4f\n", evalSeconds);
    std::printf("samples=%zu\n", samples.x.size());
    return 0;
}
