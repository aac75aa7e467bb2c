#pragma once
// Building the regression function into the library "Funkce.so" of the
// compile folder. The editor writes the sources first (on its own thread),
// checks the parameters, then runs CompileFunction off the window's thread.

#include "shared/userfn/UserFunctionSettings.h"

#include <QString>
#include <QStringList>

namespace tabulo::nonlinear {

inline const QString kCompileProcessErrorText = QStringLiteral("Error in compilation process");
inline const QString kCompileFolderErrorText = QStringLiteral("Missing program DCC32.Exe");
inline const QString kErrorFileErrorText = QStringLiteral("I can not create ErrorFile");

// "Funkce.dpr" and its copy "RegFce.txt" (which the optimiser reads to count
// the parameters) from the function's lines; the library of an earlier
// compile is removed, so a failed compile leaves none behind. Returns "", or
// the message when the lines may not go into a library source (they would
// end the library themselves, or use a refused directive:
// userfn::userTextProblem), and then neither source is left.
QString writeFunctionSources(const QString& compileDir, const QStringList& functionLines);

struct FunctionCompileRun {
    // An error box to show; the compile's results follow as usual.
    QString message;
    // The compile stopped before the compiler ran (the compile folder or
    // "Error.txt" cannot be used): `message` says why, nothing more follows.
    bool aborted = false;
    bool errorFileWritten = false; // "Error.txt" exists: its lines are these
    QStringList errorLines;
    bool failed = false; // the compiler ended with an exit code other than 0
    bool libraryBuilt = false;
};

// Compiles "Funkce.dpr" of the compile folder. "Error.txt" receives the
// compiler's messages (see errorFileLines); "Missing modul .dpr" and
// "Missing DCC32.Exe" come before the compiler runs.
FunctionCompileRun CompileFunction(const QString& compileDir, const userfn::UserFunctionSettings& settings);

} // namespace tabulo::nonlinear
