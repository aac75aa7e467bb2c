#pragma once
// The run layer of the factor-modelling window: its seven grids and the steps
// that fill them, from the loaded data matrix and drive vector to the basic
// matrix, the principal loadings, the generated model and its compile. Steps
// report their messages as values; the window shows them.

#include "nonlinear/quillon/core/FactorModelGenerator.h"
#include "nonlinear/quillon/core/numerics/BasicMatrix.h"
#include "shared/core/TextTable.h"
#include "shared/userfn/UserFunctionCompiler.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace tabulo::nonlinear {

// Texts of the window's messages.
inline const QString kNotCompleteText = QStringLiteral("Source matrix is not complete");
inline const QString kColumnsDisagreeText =
    QStringLiteral("Number of columns in Source matrix and Drive vector are not agreeing");
inline const QString kMissingCorrelationDataText = QStringLiteral("Missing data in Correlation matrix");
inline const QString kZeroDeviationText = QStringLiteral("Any standard deviation is zero");
inline const QString kNotPositiveDefiniteText = QStringLiteral("Correlation matrix is not positive definite");
inline const QString kCompileFailedText = QStringLiteral("Error in source code of the optimized function");
inline const QString kNoConvergenceText = QStringLiteral("Eigenvalues of the basic matrix do not converge");
inline const QString kNotFiniteText =
    QStringLiteral("The basic matrix holds a value too large for the calculation");
inline constexpr int kMaxBasicElements = 20000;

struct StepResult {
    QString message;      // shown when not empty
    bool warning = false; // a warning box, else an error box
    bool closeWindow = false;
    bool ok() const { return message.isEmpty(); }
};

// What the window keeps while it is open.
struct FactorModelState {
    TextTable data{2, 2};       // the data matrix as read
    TextTable roles;            // the drive vector; model columns get the role "X"
    TextTable basic;            // (M+1) x (M+1), element (i, j) in column i, row j
    TextTable loadings;         // row 0 eigenvalues (later parameter headers), rows 1..M loadings
    TextTable computedLoadings; // every column of the last computed loadings
    TextTable paramNames;       // "p[n]" of each free loading (column i, row f)
    TextTable modelData;        // M*M + 1 rows: labels and observed elements
    TextTable modelRoles;       // 2 x 2, "Y" in column 1, row 1
    BasicMatrixType type = BasicMatrixType::None;
    int factors = 0;
    std::vector<double> startValues;
    int loadingParameters = 0;
    bool allLoadingsFree = true;
    std::vector<int> explanatoryColumns; // created by a successful compile
};

// True when the data grid is a ready correlation matrix: square, every
// column in the role "x" or "y", unit diagonal and symmetric within 1e-5.
bool isReadyCorrelationMatrix(const TextTable& data, const TextTable& roles);

// Empty cells (blanks removed) in the columns whose role is "x" or "y".
bool modelCellsComplete(const TextTable& data, const TextTable& roles);

// A ready correlation matrix taken as the basic matrix (cells as they are),
// then its loadings.
StepResult takeReadyCorrelation(FactorModelState& state);

// The basic matrix of `type` over the model variables (roles "x", "X", "y",
// "Y", which become "X"), each element as FloatToStr text, then its loadings.
// A failure clears the basic matrix grid.
StepResult calculateBasicMatrix(FactorModelState& state, BasicMatrixType type);

// The principal-axis loadings of the basic matrix grid (threshold Jacobi),
// written as FormatNumber10 texts: row 0 the eigenvalues, column c the
// loadings sqrt(|eigenvalue c|) times eigenvector c.
StepResult computePrincipalLoadings(FactorModelState& state);

// The loadings grid keeps columns 0..k; columns that the grid no longer has
// come back from the computed loadings.
void chooseFactors(FactorModelState& state, int factors);

// "Create  function": the generated source (also written to
// "<compile folder>/Funkce.dpr"; an old "Funkce.so" is removed).
StepResult createModelFunction(FactorModelState& state, const QString& compileDir, QStringList* source);

// "Compile function": the memo's lines saved as "Funkce.dpr" and "RegFce.txt",
// then compiled. Success creates the explanatory-column list.
userfn::CompileResult compileModelFunction(FactorModelState& state, const QString& compileDir,
                                           const QStringList& memoLines,
                                           const userfn::UserFunctionSettings& settings);

} // namespace tabulo::nonlinear
