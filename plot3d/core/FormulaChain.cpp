/*
 * Turns a formula typed by the user into a table of surface heights. The memo lines are wrapped
 * into the source of a small library, which is compiled, loaded and called for the whole grid at
 * once; parseGridFields separately checks the typed grid limits. Failures travel as message lists
 * in the results, and compileAndSample stops at the first stage that fails.
 */
#include "plot3d/core/FormulaChain.h"

#include "shared/core/NumberParse.h"
#include "shared/userfn/UserFunctionCompiler.h"
#include "shared/userfn/UserFunctionFailure.h"
#include "shared/userfn/UserFunctionHost.h"

namespace tabulo::plot3d {

// The two lines form one Pascal statement, split after the multiplication sign; at x = y = 0 it
// yields 1/sqrt(2*Pi), about 0.399.
QStringList defaultFormulaLines() {
    return {QStringLiteral("Result:=1/sqrt(2*Pi)*"), QStringLiteral("exp(-0.5*(sqr(x)+sqr(y)));")};
}

QStringList formulaSource(const QStringList& memoLines) {
    QStringList lines{QStringLiteral("library zFunkce;"),
                      QStringLiteral("  uses SysUtils, Dialogs, Controls;"),
                      QStringLiteral("function ZavisleProm(x,y:Double):Double;"), QStringLiteral("  begin")};
    lines << memoLines;
    lines << QStringLiteral("end;") << QStringLiteral("exports ") << QStringLiteral("ZavisleProm;")
          << QStringLiteral("begin") << QStringLiteral("end.");
    return lines;
}

std::optional<GridFields> parseGridFields(const GridFieldTexts& t, int minDivisions, QString* message) {
    QString error;
    // Keeps only the first error, so the message concerns the first bad field in the reading order
    // below. The 0 returned for unreadable text is a filler that lets parsing go on.
    const auto real = [&error](const QString& text) {
        const std::optional<double> v = parseNumber(text);
        if (!v && error.isEmpty()) error = conversionErrorText(text);
        return v.value_or(0.0);
    };
    const auto count = [&error](const QString& text) {
        const std::optional<int> v = parseInteger(text);
        if (!v && error.isEmpty()) error = integerConversionErrorText(text);
        return v.value_or(0);
    };
    GridFields f;
    f.xBegin = real(t.xBegin);
    f.xEnd = real(t.xEnd);
    f.xDivisions = count(t.xDivisions);
    f.yBegin = real(t.yBegin);
    f.yEnd = real(t.yEnd);
    f.yDivisions = count(t.yDivisions);
    // Checked only when every field was readable; otherwise a filler 0 could replace the real
    // conversion error with a range message. Both bounds are inclusive: with minDivisions 2, a
    // count of 2 passes and 1 is refused.
    if (error.isEmpty())
        for (int n : {f.xDivisions, f.yDivisions})
            if (n < minDivisions || n > kMaxDivisions) error = kDivisionsOutOfRangeText;
    if (!error.isEmpty()) {
        // The message pointer is optional; callers passing null still get the empty result.
        if (message) *message = error;
        return std::nullopt;
    }
    return f;
}

namespace {

// What the package says when the build did not get as far as the compiler.
QString compileStepText(const userfn::CompileResult& r) {
    switch (r.status) {
    case userfn::CompileStatus::MissingCompiler:
        return QStringLiteral("File DCC32.EXE was not found !");
    case userfn::CompileStatus::MissingSource:
        return userfn::kMissingSourceText;
    case userfn::CompileStatus::NotStarted:
        return userfn::kMissingCompilerText;
    case userfn::CompileStatus::TimedOut:
    case userfn::CompileStatus::StaleLibrary:
    case userfn::CompileStatus::RefusedText:
    case userfn::CompileStatus::LimitTooLow:
    case userfn::CompileStatus::NotPlaced:
        return r.message;
    // No step text here: either the build succeeded, or the compiler's own errors are reported by
    // compileFormula instead.
    case userfn::CompileStatus::Built:
    case userfn::CompileStatus::NoLibrary:
        break;
    }
    return {};
}

} // namespace

CompiledFormula compileFormula(const QString& compileDir, const QStringList& memoLines,
                               const userfn::UserFunctionSettings& settings) {
    CompiledFormula out;
    userfn::CompileRequest request;
    request.compileDir = compileDir;
    request.sourceName = kFormulaSourceName;
    request.libraryName = userfn::libraryFileName(QStringLiteral("zFunkce"));
    request.sourceLines = formulaSource(memoLines);
    // The memo lines are passed a second time without the wrapper, which keeps the user's own text
    // distinguishable from the generated lines.
    request.userText = memoLines;
    const userfn::CompileResult built = userfn::compileUserLibrary(request, settings);
    if (!built.built()) {
        // A step message, if there is one, precedes the general failure text. Compiler errors are
        // attached only for NoLibrary; other failures pass an empty reason list.
        if (const QString step = compileStepText(built); !step.isEmpty()) out.messages << step;
        // The compiler's errors, placed in the memo as typed.
        out.messages << userfn::withReasons(
            kCompileFailedText, built.status == userfn::CompileStatus::NoLibrary
                                    ? userfn::compileErrorsInText(built, memoLines, kFormulaHeadLines + 1)
                                    : QStringList());
        return out;
    }
    out.libraryPath = built.libraryPath;
    return out;
}

FormulaSurface sampleFormula(const QString& libraryPath, const FormulaGrid& grid,
                             const userfn::UserFunctionSettings& settings) {
    FormulaSurface out;
    userfn::FunctionOfXY function(settings);
    const userfn::LoadResult loaded = function.load(libraryPath);
    if (!loaded.loaded()) {
        // A library whose own start-up code failed compiled well: its
        // calculation failed.
        out.messages << userfn::withReasons(userfn::failedInItsOwnCode(loaded) ? kCalculationFailedText
                                                                               : kCompileFailedText,
                                            {userfn::loadFailureReason(loaded)});
        return out;
    }
    // Copied before the evaluation, so the caution also reaches the caller when the calculation
    // fails afterwards.
    out.caution = loaded.caution;
    std::vector<double> xs, ys;
    gridArguments(grid, xs, ys);
    std::vector<double> z(xs.size());
    // One call covers the whole grid. z was sized from xs, and the same count applies to ys, so
    // gridArguments has to fill both to equal length.
    const userfn::CallResult called = function.evaluate(xs.data(), ys.data(), z.data(), z.size());
    // Released before the result is examined, so a failed evaluation lets go of the library as
    // well; the values already lie in z.
    function.release();
    if (!called.ok) {
        out.messages << userfn::withReasons(kCalculationFailedText, {userfn::callFailureReason(called)});
        return out;
    }
    out.table = gridTable(grid, z);
    // One present value is enough to keep the table. With none, an empty table replaces the grid
    // of missing cells and a message explains why.
    if (out.table.presentCount() == 0) {
        out.table = XyzTable();
        out.messages << kNoFiniteValueText;
    }
    return out;
}

FormulaSurface compileAndSample(const QString& compileDir, const QStringList& memoLines,
                                const FormulaGrid& grid, const userfn::UserFunctionSettings& settings) {
    const CompiledFormula built = compileFormula(compileDir, memoLines, settings);
    if (!built.ok()) {
        // Only the messages are carried over; the table stays at its default and nothing is
        // loaded.
        FormulaSurface failed;
        failed.messages = built.messages;
        return failed;
    }
    return sampleFormula(built.libraryPath, grid, settings);
}

} // namespace tabulo::plot3d
