#pragma once
// What the user reads when a user function failed: the window's own message
// ("Error in calculation of function", "Error in compilation of function",
// ...), then on the lines below it why, in the program's words: the
// compiler's errors placed in the text as the user typed it, why the helper
// could not load the library or ended a call (a refused system call, a time
// limit, a broken helper, a run-time error).

#include "shared/userfn/UserFunctionCompiler.h"
#include "shared/userfn/UserFunctionHost.h"

#include <QString>
#include <QStringList>

namespace tabulo::userfn {

// `message`, an empty line, then the reasons one a line ("" reasons are left
// out; without any, `message` alone).
QString withReasons(const QString& message, const QStringList& reasons);

// Why a call failed: "The function failed: no result within 10 s."
QString callFailureReason(const CallResult& call);

// Why a library was not loaded. A library that was built but whose start-up
// code failed (`LoadStatus::Failed`: a crash, a refused system call, a time
// limit while it loaded) says so; the other reasons as the host gives them.
QString loadFailureReason(const LoadResult& load);

// True when the library's own code failed while it loaded: the text compiled,
// so the failure is one of calculation, not of compilation.
inline bool failedInItsOwnCode(const LoadResult& load) {
    return load.status == LoadStatus::Failed;
}

// The compiler's errors about a user's text, each placed in the text as the
// user typed it: "Line 2, column 9: Identifier not found "y"". `firstLine`
// is the source line of the text's first line. The compiler finds what is
// missing at the end of a text ("Result:=sin(x/100") in the generated lines
// after it: such an error stands at the end of the text's last line. Without
// an error in the source: the compiler's other errors ("Error while
// linking"), without the summaries that close every failed compile.
QStringList compileErrorsInText(const CompileResult& compile, const QStringList& text, int firstLine);

} // namespace tabulo::userfn
