#pragma once
// "Calc" of a function line: the formula (the memo's lines) built by the
// user-function compile service into the compile folder, then sampled through
// the helper at 10 000 points from xBegin up to, but not including, xEnd; the
// samples go into the function line's block of the function-line table.
//
// The checks come first, so a refused formula or a bad range runs no
// compiler and loads no library. Errors are messages for the window, in the
// order it shows them; nothing is written to the table then.

#include "shared/core/TextTable.h"
#include "shared/userfn/UserFunctionSettings.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace tabulo::presentation {

inline const QString kHashRefusedText = QStringLiteral("Character # is not allowed in function");
inline const QString kMissingRangeText = QStringLiteral("Missing Xbegin or Xend");
inline const QString kFunctionCompileFailedText = QStringLiteral("Error in compilation of function");
inline const QString kFunctionCalculationFailedText = QStringLiteral("Error in calculation of function");
inline constexpr int kFunctionSamples = 10000;

struct FunctionRange {
    double x0 = 0, x1 = 0;
    bool swapped = false; // xBegin was above xEnd: the fields get both in order
};

// The memo's lines and the range fields, checked before anything is built:
// "#" in a line (the stored formula is split at "#"), an empty field, a field
// that is no number. Returns the range, or the message in `message`.
std::optional<FunctionRange> checkFunctionInput(const QStringList& memoLines, const QString& xBegin,
                                                const QString& xEnd, QString* message);

struct FunctionSamples {
    std::vector<double> x, y;
    QStringList messages; // empty when sampled
    QString caution;      // after sampling, a warning told once (userfn::LoadResult::caution)
    bool ok() const { return messages.isEmpty(); }
};

// Builds the formula into "zFunkce.so" of `compileDir`; the messages when no
// library was built.
QStringList compileFunction(const QString& compileDir, const QStringList& memoLines,
                            const userfn::UserFunctionSettings& settings);
// Samples the library built there over the range through the helper.
FunctionSamples sampleFunction(const QString& compileDir, const FunctionRange& range,
                               const userfn::UserFunctionSettings& settings);
// Both, as "Calc" does them.
FunctionSamples compileAndSampleFunction(const QString& compileDir, const QStringList& memoLines,
                                         const FunctionRange& range,
                                         const userfn::UserFunctionSettings& settings);

// The cells that every row of a function line carries besides its sample.
struct FunctionLineCells {
    QString name, style, colour, penWidth, xBegin, xEnd;
};

// Writes the samples of line `line` into its block: the rows of the line when
// it was calculated before, else the first rows without a line number, the
// table growing by 10 000 rows. Samples are written in the general format
// ("INF", "-INF", "NAN" for the non-finite ones). Returns the block's first row.
int writeFunctionLine(TextTable& functions, int line, const FunctionSamples& samples,
                      const FunctionLineCells& cells);

} // namespace tabulo::presentation
