#pragma once
// A formula surface: the memo's Pascal body of z = f(x, y) is wrapped into
// the library source "zFunkce.dpr" of the compile folder, built by the
// compile service, loaded by the user-function helper and sampled on the
// grid of the six fields in one batch. Errors come back as the texts the
// window shows, in order.

#include "plot3d/core/numerics/FormulaGrid.h"
#include "shared/userfn/UserFunctionSettings.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace tabulo::plot3d {

inline const QString kFormulaSourceName = QStringLiteral("zFunkce.dpr");
inline const QString kDivisionsOutOfRangeText = QStringLiteral("Number of divisions out of range");
inline const QString kCompileFailedText = QStringLiteral("Error in compilation of function");
inline const QString kCalculationFailedText = QStringLiteral("Error in calculation of function");
inline const QString kNoFiniteValueText = QStringLiteral("The formula has no finite value on the grid");
inline constexpr int kMaxDivisions = 1000;

// The memo's first lines in both windows.
QStringList defaultFormulaLines();

// "zFunkce.dpr": the memo lines verbatim (empty lines too) as the body of
// ZavisleProm(x,y:Double):Double, after kFormulaHeadLines lines of its own.
QStringList formulaSource(const QStringList& memoLines);
inline constexpr int kFormulaHeadLines = 4;

// The texts of "X begin", "X end", "X div to", "Y begin", "Y end", "Y div to".
struct GridFieldTexts {
    QString xBegin, xEnd, xDivisions, yBegin, yEnd, yDivisions;
};

// The fields as numbers ("." as the decimal separator) and whole division
// counts from `minDivisions` to 1000. A field that does not convert gives its
// conversion message, a count outside the range "Number of divisions out of
// range".
std::optional<GridFields> parseGridFields(const GridFieldTexts& texts, int minDivisions, QString* message);

struct FormulaSurface {
    XyzTable table;       // the sampled grid when `messages` is empty
    QStringList messages; // error boxes, in order
    QString caution;      // after sampling, a warning told once (userfn::LoadResult::caution)
    bool ok() const { return messages.isEmpty(); }
};

// "zFunkce.dpr" written and built in `compileDir` (the old source and
// library removed first): the library's path, or the error boxes (a missing
// compiler or source gives its message and then "Error in compilation of
// function", as does a source that builds no library, that one with the
// compiler's errors placed in the memo as typed).
struct CompiledFormula {
    QString libraryPath;
    QStringList messages;
    bool ok() const { return messages.isEmpty(); }
};
CompiledFormula compileFormula(const QString& compileDir, const QStringList& memoLines,
                               const userfn::UserFunctionSettings& settings);

// ZavisleProm of the built library, loaded in the helper, sampled on `grid`
// in one batch; the library is released afterwards. A library that does not
// load or lacks ZavisleProm gives "Error in compilation of function", a fault
// or overrun of the user's code (also in the library's start-up code)
// "Error in calculation of function", each with its reason below it; a grid
// without a finite sample kNoFiniteValueText.
FormulaSurface sampleFormula(const QString& libraryPath, const FormulaGrid& grid,
                             const userfn::UserFunctionSettings& settings);

// Writes and builds "zFunkce.dpr" in `compileDir` (the old source and
// library are removed first), loads the library in the helper, samples
// ZavisleProm on `grid` and releases the library. A missing compiler or
// source gives its message and then "Error in compilation of function", as
// does a source that builds no library or a library without ZavisleProm; a
// fault or overrun of the user's code while loading or sampling gives "Error
// in calculation of function", each with its reason below it. Samples that
// are not finite are missing values; a grid without a finite sample gives
// kNoFiniteValueText (there is nothing to draw).
FormulaSurface compileAndSample(const QString& compileDir, const QStringList& memoLines,
                                const FormulaGrid& grid, const userfn::UserFunctionSettings& settings);

} // namespace tabulo::plot3d
