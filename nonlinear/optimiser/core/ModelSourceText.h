#pragma once
// The frame of the generated model libraries "Funkce.dpr" that the factor-
// modelling and the non-linear-mapping windows write: the library head with
// the declaration of SFunkce, the case statement over the model rows k, and
// the end of the loop and the library. Each generator adds its own
// variables, case lines and model lines in between.

#include "shared/userfn/UserFunctionCompiler.h"

#include <QString>
#include <QStringList>

namespace tabulo::nonlinear {

// Free Pascal refuses one procedure of some thousands of case lines ("Procedure
// too complex"); longer models put their case lines into nested procedures of
// this many lines each.
inline constexpr int kCaseLinesPerProcedure = 500;

// "library Funkce;" up to the first local variable "    k:Integer;".
QStringList modelSourceHead();

// Longer models: the nested procedures Cases1, Cases2, ... that hold the case
// lines; they follow the procedure's own variables, which they use. Nothing
// for a model of at most kCaseLinesPerProcedure case lines.
void appendCaseProcedures(QStringList& source, const QStringList& cases);

// The case statement of the loop body: the case lines themselves, or for a
// longer model the call of the nested procedure that holds case k.
void appendCaseStatement(QStringList& source, const QStringList& cases);

// "        S:=S+sqr(f[k]-y[k]);" to "end.".
QStringList modelSourceTail();

// "Compile function" of both windows: the memo's lines (as the user may have
// edited them) saved as "Funkce.dpr" and as the model-text copy "RegFce.txt",
// then built into "Funkce.so". A memo with a directive that defines macros or
// brings in files is refused (RefusedText) before anything is written or
// compiled, and no source or library of an earlier compile is left.
userfn::CompileResult compileModelSource(const QString& compileDir, const QStringList& memoLines,
                                         const userfn::UserFunctionSettings& settings);

// The error boxes of a compile that built no library: what kept the compiler
// from building, then `failedText` (the window's own message), the latter with
// the compiler's errors placed in the memo's lines below it. None after a
// build.
QStringList compileModelMessages(const userfn::CompileResult& r, const QStringList& memoLines,
                                 const QString& failedText);

} // namespace tabulo::nonlinear
