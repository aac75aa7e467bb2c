#pragma once
// "Create function" of the non-linear-mapping window: the model library
// "Funkce.dpr" whose procedure SFunkce places the N objects in a plane from
// its 2N - 2 parameters (object 1 at the origin) and predicts the distance of
// every object pair under the window's measure.

#include "nonlinear/dunmere/core/MappingData.h"
#include "shared/userfn/UserFunctionCompiler.h"

#include <QString>
#include <QStringList>

namespace tabulo::nonlinear {

struct MappingSource {
    QString error; // the exponent is no whole number of at least 1
    QStringList lines;
    bool ok() const { return error.isEmpty(); }
};

// The source for N objects under `measure` (Minkowski with the exponent of
// `exponentText`; a measure other than 1..3 maps with the Euclidean lines).
MappingSource generateMappingModel(int objects, int measure, const QString& exponentText);

// The case line of model row `caseNumber`: the two points of its pair.
QString mappingCaseLine(int caseNumber, int objects, int first, int second);

// "Create function" on the window's state: the source (also written to
// "<compile folder>/Funkce.dpr"; an old "Funkce.so" is removed), and the
// object names 1..N-1 as labels of the model rows.
MapStepResult createMappingFunction(MapState& state, const QString& compileDir, QStringList* source);

// "Compile function": the memo's lines saved as "Funkce.dpr" and "RegFce.txt",
// then compiled. Success creates the explanatory-column list.
userfn::CompileResult compileMappingFunction(MapState& state, const QString& compileDir,
                                             const QStringList& memoLines,
                                             const userfn::UserFunctionSettings& settings);

} // namespace tabulo::nonlinear
