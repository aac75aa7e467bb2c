#pragma once
// "Create  function" of the factor-modelling window: numbers the free
// loadings and the specific terms as parameters p[1..n], keeps their start
// values and writes the model procedure SFunkce as a library source
// "Funkce.dpr". The procedure evaluates every element of the basic matrix,
// case by case, and sums the squared deviations.

#include "nonlinear/optimiser/core/ModelSourceText.h"
#include "nonlinear/quillon/core/numerics/BasicMatrix.h"
#include "shared/core/TextTable.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace tabulo::nonlinear {

inline const QString kTooManyParametersText = QStringLiteral("NoRow<NoParam+2");

struct FactorModelGrids {
    int dataColCount = 0;             // the data grid's column count (name column included)
    const TextTable* roles = nullptr; // role grid: column 1, row j the role of data column j
    const TextTable* basic = nullptr; // basic matrix grid, element (i, j) in column i, row j
    TextTable* loadings = nullptr;    // loadings grid: rows 1..M, columns 1..k
    TextTable* paramNames = nullptr;  // parameter-name grid (filled)
    TextTable* modelData = nullptr;   // model data grid (filled)
    TextTable* modelRoles = nullptr;  // model role grid (filled)
};

struct FactorModelSource {
    bool ok = false;
    QString error;                   // the message of a failed step
    QStringList lines;               // the source, one text per line
    std::vector<double> startValues; // used 1-based, (M+1)(k+1)+1 entries
    int loadingParameters = 0;       // B
    int parameterCount = 0;          // B + M
    bool allLoadingsFree = true;
    int caseLines = 0;
};

// The generator's steps on the window's grids; `factors` is k (0..5). Nothing
// is written to disk here.
FactorModelSource generateFactorModel(const FactorModelGrids& grids, int factors, BasicMatrixType type);

// The case line of model element q: the label right-aligned in 13
// characters, the products of the free loadings, and on the diagonal the
// square of the specific parameter.
QString factorCaseLine(int q, const QString& terms);

} // namespace tabulo::nonlinear
