/*
 * Turns a typed formula in x into sampled points and stores them in a table. The input is checked
 * first, then the formula is compiled into a folder, and the library found there is loaded,
 * evaluated over the range and released. Each stage reports failure as messages for the user, and
 * an empty message list means success. Writing to the table is a separate last step that takes
 * finished samples and does not look at their messages.
 */
#include "presentation/core/FunctionLineCalc.h"

#include "shared/core/NumberParse.h"
#include "shared/core/NumberText.h"
#include "shared/userfn/UserFunctionCompiler.h"
#include "shared/userfn/UserFunctionFailure.h"
#include "shared/userfn/UserFunctionHost.h"

namespace tabulo::presentation {

// The first failure ends the check, so one message at most is set. Bounds in the wrong order are
// no error: 5 and -5 come back as -5 and 5 with `swapped` set. Equal bounds pass too, and then all
// samples share one x.
std::optional<FunctionRange> checkFunctionInput(const QStringList& memoLines, const QString& xBegin,
                                                const QString& xEnd, QString* message) {
    const auto fail = [&](const QString& text) {
        if (message) *message = text;
        return std::nullopt;
    };
    for (const QString& line : memoLines)
        if (line.contains(QLatin1Char('#'))) return fail(kHashRefusedText);
    if (xBegin.isEmpty() || xEnd.isEmpty()) return fail(kMissingRangeText);
    const auto x0 = parseNumber(xBegin);
    if (!x0) return fail(conversionErrorText(xBegin));
    const auto x1 = parseNumber(xEnd);
    if (!x1) return fail(conversionErrorText(xEnd));
    if (*x0 > *x1) return FunctionRange{*x1, *x0, true};
    return FunctionRange{*x0, *x1, false};
}

// An empty list means that a library was built. Otherwise the general failure text comes last, and
// it carries the compiler's errors as reasons only for NoLibrary; for other statuses the build's
// own message goes before it.
QStringList compileFunction(const QString& compileDir, const QStringList& memoLines,
                            const userfn::UserFunctionSettings& settings) {
    const userfn::CompileResult built = userfn::CompileUserFunction(compileDir, memoLines, settings);
    if (built.built()) return {};
    // What kept the compiler from building, then the package's own word with
    // the compiler's errors placed in the formula as typed.
    QStringList messages;
    if (built.status != userfn::CompileStatus::NoLibrary && !built.message.isEmpty())
        messages << built.message;
    messages << userfn::withReasons(
        kFunctionCompileFailedText,
        built.status == userfn::CompileStatus::NoLibrary
            ? userfn::compileErrorsInText(built, memoLines, userfn::kFunctionOfXHeadLines + 1)
            : QStringList());
    return messages;
}

FunctionSamples compileAndSampleFunction(const QString& compileDir, const QStringList& memoLines,
                                         const FunctionRange& range,
                                         const userfn::UserFunctionSettings& settings) {
    FunctionSamples out;
    out.messages = compileFunction(compileDir, memoLines, settings);
    // Stopping here keeps sampleFunction from loading whatever library the folder holds after a
    // failed build.
    if (!out.ok()) return out;
    return sampleFunction(compileDir, range, settings);
}

FunctionSamples sampleFunction(const QString& compileDir, const FunctionRange& range,
                               const userfn::UserFunctionSettings& settings) {
    FunctionSamples out;
    userfn::FunctionOfX function(settings);
    const userfn::LoadResult loaded = userfn::LoadUserFunction(function, compileDir);
    if (!loaded.loaded()) {
        // A library whose own start-up code failed compiled well: its
        // calculation failed.
        out.messages << userfn::withReasons(
            userfn::failedInItsOwnCode(loaded) ? kFunctionCalculationFailedText : kFunctionCompileFailedText,
            {userfn::loadFailureReason(loaded)});
        return out;
    }
    out.caution = loaded.caution;
    // Dividing by the number of samples, not by one less, leaves the upper bound out: -5 to 5
    // gives a step of 0.001 and a last x of 4.999. Each x is computed from k, so rounding errors
    // do not add up along the range.
    const double step = (range.x1 - range.x0) / kFunctionSamples;
    out.x.resize(kFunctionSamples);
    out.y.resize(kFunctionSamples);
    for (int k = 0; k < kFunctionSamples; ++k)
        out.x[std::size_t(k)] = range.x0 + k * step;
    const userfn::CallResult called = function.evaluate(out.x.data(), out.y.data(), out.x.size());
    // Released before the result is examined, so that both outcomes pass through it.
    function.release();
    if (!called.ok) {
        out.x.clear();
        out.y.clear();
        out.messages << userfn::withReasons(kFunctionCalculationFailedText,
                                            {userfn::callFailureReason(called)});
    }
    return out;
}

int writeFunctionLine(TextTable& functions, int line, const FunctionSamples& samples,
                      const FunctionLineCells& cells) {
    const QString number = QString::number(line);
    int r = 1;
    // Row 0 is skipped. The search stops at the line's first row, at a row without a line number
    // or at the end of the table; the bound is tested first so that no cell past the end is read.
    while (r < functions.rowCount() && functions.cellView(1, r) != number && !functions.isCellEmpty(1, r))
        ++r;
    if (r >= functions.rowCount() || functions.isCellEmpty(1, r))
        functions.setRowCount(functions.rowCount() + kFunctionSamples);
    // Makes sure the whole block fits, also when the line was found in a table that ends too
    // early. With r = 1 the table needs 10001 rows, since row 0 is not part of a block.
    if (functions.rowCount() < r + kFunctionSamples) functions.setRowCount(r + kFunctionSamples);
    char text[32];
    for (std::size_t k = 0; k < samples.x.size(); ++k) {
        const int row = r + int(k);
        functions.setCell(0, row, cells.name);
        functions.setCell(1, row, number);
        functions.setCellLatin1(2, row, std::string_view(text, std::size_t(FloatToStr(samples.x[k], text))));
        functions.setCellLatin1(3, row, std::string_view(text, std::size_t(FloatToStr(samples.y[k], text))));
        functions.setCell(8, row, cells.style);
        functions.setCell(9, row, cells.colour);
        functions.setCell(11, row, cells.penWidth);
        functions.setCell(12, row, cells.xBegin);
        functions.setCell(13, row, cells.xEnd);
    }
    return r;
}

} // namespace tabulo::presentation
