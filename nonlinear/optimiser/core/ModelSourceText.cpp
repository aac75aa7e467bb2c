/*
 * Supplies the pieces of the model library's Pascal source, compiles the finished text and turns
 * the outcome into messages. The pieces fit together as head, case procedures, the caller's
 * opening of the body, case statement and tail. Long case lists are spread over nested procedures,
 * and both append functions must get the same list, or the calls and the procedures would not
 * match. compileModelMessages() needs the very lines that were compiled, because it sets the
 * compiler's errors against them.
 */
#include "nonlinear/optimiser/core/ModelSourceText.h"

#include "shared/core/Paths.h"
#include "shared/userfn/UserFunctionFailure.h"
#include "shared/userfn/UserTextCheck.h"

namespace tabulo::nonlinear {

namespace {

// A list of exactly kCaseLinesPerProcedure lines still goes into a single case statement; one line
// more brings in the procedures.
bool nested(const QStringList& cases) {
    return cases.size() > kCaseLinesPerProcedure;
}

qsizetype procedureCount(const QStringList& cases) {
    // Rounds up, so a last, partly filled procedure is counted: if the limit were 100, 201 lines
    // would need 3.
    return (cases.size() + kCaseLinesPerProcedure - 1) / kCaseLinesPerProcedure;
}

} // namespace

// Ends in the declarations of SFunkce, just after k, so that nested procedures can follow and use
// k and the parameters directly.
QStringList modelSourceHead() {
    return {QStringLiteral("library Funkce;"),
            QStringLiteral("  uses SysUtils, Dialogs, Controls;"),
            QStringLiteral("  type"),
            QStringLiteral("    TFce = array of Double;"),
            QStringLiteral("    TYmat = array of Double;"),
            QStringLiteral("    TXmat = array of array of Double;"),
            QStringLiteral("    TXindex = array of Integer;"),
            QStringLiteral("    TParamsFunction = array of Double;"),
            QString(),
            QStringLiteral("procedure SFunkce(Rad:Integer; Y:TYmat; X:TXmat; XIndex:TXIndex;"),
            QStringLiteral("  P:TParamsFunction; var S:Double; var NK:Boolean; var f:TFce);stdcall;"),
            QString(),
            QStringLiteral("  var"),
            QStringLiteral("    k:Integer;")};
}

void appendCaseProcedures(QStringList& s, const QStringList& cases) {
    if (!nested(cases)) return;
    for (qsizetype n = 0; n < procedureCount(cases); ++n) {
        s << QStringLiteral("  procedure Cases%1;").arg(n + 1) << QStringLiteral("    begin")
          << QStringLiteral("      case k of");
        s << cases.mid(n * kCaseLinesPerProcedure, kCaseLinesPerProcedure);
        s << QStringLiteral("      end;") << QStringLiteral("    end;");
    }
}

// The nested form picks the procedure from k alone, which requires one line per case, in order
// from k = 1. If the limit were 100, k = 100 would give 0 and call Cases1, and k = 101 would give
// 1 and call Cases2.
void appendCaseStatement(QStringList& s, const QStringList& cases) {
    if (nested(cases)) {
        s << QStringLiteral("        case (k-1) div %1 of").arg(kCaseLinesPerProcedure);
        for (qsizetype n = 0; n < procedureCount(cases); ++n)
            s << QStringLiteral("          %1: Cases%2;").arg(n).arg(n + 1);
    } else {
        s << QStringLiteral("        case k of");
        s << cases;
    }
    s << QStringLiteral("        end;");
}

// Closes two blocks, the loop over k and the procedure body, so the caller must have opened both.
// f[k] has to be set by then, and S needs its starting value before the loop, since it is only
// added to here.
QStringList modelSourceTail() {
    return {QStringLiteral("        S:=S+sqr(f[k]-y[k]);"),
            QStringLiteral("      end;"),
            QStringLiteral("  end;"),
            QString(),
            QStringLiteral("exports "),
            QStringLiteral("  SFunkce;"),
            QStringLiteral("begin"),
            QStringLiteral("end.")};
}

userfn::CompileResult compileModelSource(const QString& compileDir, const QStringList& memoLines,
                                         const userfn::UserFunctionSettings& settings) {
    const QString folder = asFolder(compileDir);
    const QString library = folder + userfn::libraryFileName(QStringLiteral("Funkce"));
    // The user may have edited the memo: a directive that brings in a file
    // (or, with %NAME%, the environment of the compiler, which runs
    // unconfined) is refused before anything is written or compiled.
    if (const QString problem = userfn::libraryTextProblem(memoLines); !problem.isEmpty()) {
        // The library of an earlier build goes too, so that a refused text does not leave an old
        // model behind to be loaded as if it were the new one.
        for (const QString& stale :
             {folder + QStringLiteral("Funkce.dpr"), folder + QStringLiteral("RegFce.txt"), library})
            userfn::removeBuildFile(stale);
        userfn::CompileResult refused;
        refused.status = userfn::CompileStatus::RefusedText;
        refused.message = problem;
        refused.sourcePath = folder + QStringLiteral("Funkce.dpr");
        refused.libraryPath = library;
        return refused;
    }
    // A source that cannot be written leaves none behind, so the compile reports it.
    userfn::writeGeneratedSource(folder + QStringLiteral("Funkce.dpr"), memoLines);
    userfn::writeGeneratedSource(folder + QStringLiteral("RegFce.txt"), memoLines);
    // The compiler call gets the folder and not the lines, so the source has to be on disk before
    // it.
    return userfn::RunCompiler(folder, settings);
}

QStringList compileModelMessages(const userfn::CompileResult& r, const QStringList& memoLines,
                                 const QString& failedText) {
    if (r.built()) return {};
    // Other failures bring a message of their own, shown ahead of failedText; only NoLibrary is
    // searched for errors that belong to memo lines.
    if (r.status != userfn::CompileStatus::NoLibrary) return {r.message, failedText};
    // The source is the memo as it stands: its lines are the compiler's.
    return {userfn::withReasons(failedText, userfn::compileErrorsInText(r, memoLines, 1))};
}

} // namespace tabulo::nonlinear
