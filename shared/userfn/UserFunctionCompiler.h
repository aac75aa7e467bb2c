#pragma once
// The compile service of user functions: the presentation's function lines
// ("zFunkce", entry ZavislePromX), the 3D formula surfaces ("zFunkce", entry
// ZavisleProm), and the model procedures SFunkce of the factor-modelling and
// non-linear-mapping windows and the regression-function editor ("Funkce").
//
// The caller owns the generated source (one text per line); the service
// writes it into the compile folder "<data root>/Data/Compile/" (Windows-1250,
// CR LF), removes the library of an earlier build, runs the configured
// compiler with an argument list, in a private working folder and under a time
// limit, and reports what happened. Libraries are named as the package names
// them with ".so" for ".dll" ("zFunkce.so", "Funkce.so"). The folders the
// service creates are the user's alone, and a library is loaded only where no
// other user can write (see LibraryLocation.h). A user's text that would end
// the library itself is refused before anything is written (UserTextCheck.h).
//
// The compiler is started as
//   <compiler path> -Mdelphi -Fu<ExeS>/compile-units -FU<private folder>
//                   -o<private folder>/<library> <compile folder><source>
// and a library it finished (exit code 0) is then moved into the compile
// folder, so neither half a library nor the linker's scratch files are ever
// left there. The stub units Dialogs and Controls in "compile-units" let the
// generated sources compile unchanged; Dialogs masks every floating-point
// exception, so 1/0 in a user's function gives INF.
//
// Errors are values: `message` holds the text the caller shows ("Missing
// modul .dpr", "Missing DCC32.Exe", ...). The service opens no window.

#include "shared/userfn/UserFunctionSettings.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace tabulo::userfn {

inline const QString kMissingSourceText = QStringLiteral("Missing modul .dpr");
inline const QString kMissingCompilerText = QStringLiteral("Missing DCC32.Exe");
// The compiler inherits the program's limits; these stop its linker.
inline const QString kOpenFilesLimitText =
    QStringLiteral("The compiler could not build the library: the limit on the number of files a program may "
                   "have open (\"ulimit -n\") is too low for it. Start the program with a higher limit.");
inline const QString kFileSizeLimitText = QStringLiteral(
    "The compiler could not build the library: the limit on the size of the files a program may "
    "write (\"ulimit -f\") is too low for it. Start the program with a higher limit.");

// "zFunkce" -> "zFunkce.so".
QString libraryFileName(const QString& baseName);

// One message of the compiler: "zFunkce.dpr(7,9) Error: Identifier not found
// "y"" gives file "zFunkce.dpr", line 7, column 9, kind "Error" and the text
// after the colon. The line numbers are those of the generated source.
// Messages without a place ("Fatal: Compilation aborted") have line 0.
struct CompilerMessage {
    QString file;
    int line = 0;
    int column = 0;
    QString kind; // "Fatal", "Error", "Warning", "Note" or "Hint"
    QString text;
};
QList<CompilerMessage> parseCompilerMessages(const QString& output);

// A finished (or abandoned) child process.
struct ProcessRun {
    bool started = false;  // false: the program could not be started
    bool timedOut = false; // killed at the time limit
    bool crashed = false;  // ended by a signal
    int exitCode = 0;      // 0 when not started, as the package's callers expect
    QByteArray output;     // standard output and error, merged
    QString startError;    // why it could not be started (the system's words)
};

// Starts `program` with `arguments` (no shell) in `workingFolder` and waits at
// most `timeLimitMs`; at the limit the child and everything it started are
// killed.
ProcessRun RunAndWait(const QString& program, const QStringList& arguments, const QString& workingFolder,
                      int timeLimitMs);

// The configured compiler as a program path; "" when it does not exist or is
// not executable (a bare name is looked up on PATH).
QString resolvedCompiler(const UserFunctionSettings& settings);

// Removes a file of the compile folder (a source, a library, an output
// file), made writable first; false when it is still there afterwards.
bool removeBuildFile(const QString& path);

// Writes a generated source (Windows-1250, CR LF) in place of an older one. A
// failed write leaves no file behind, so no later compile takes the older
// source for the new one; `error` then says why.
bool writeGeneratedSource(const QString& path, const QStringList& lines, QString* error = nullptr);

struct CompileRequest {
    QString compileDir;      // the compile folder, ending in "/"
    QString sourceName;      // "zFunkce.dpr", "Funkce.dpr"
    QString libraryName;     // "zFunkce.so", "Funkce.so"
    bool writeSource = true; // false: compile the source already in the folder
    QStringList sourceLines; // the generated source, one text per line
    QString outputFileName;  // file of the compiler's output ("Output.txt", "Error.txt"), or ""
    QString emptyFileName;   // file created empty before the build ("Errors.Txt"), or ""
    QStringList userText;    // the user's part of sourceLines, refused when it ends the library
};

enum class CompileStatus {
    Built,           // the library exists now
    MissingSource,   // the source is not there (or could not be written)
    MissingCompiler, // the configured compiler does not exist
    NotStarted,      // the compiler could not be started
    TimedOut,        // the compiler was killed at the time limit
    NoLibrary,       // the compiler ended without a library (errors in the source)
    StaleLibrary,    // the library of an earlier build could not be removed
    RefusedText,     // the user's text would end the library early: nothing was built
    LimitTooLow,     // a limit of the program's (open files, file size) stopped the compiler
    NotPlaced,       // the library was built but could not be moved into the compile folder
};

struct CompileResult {
    CompileStatus status = CompileStatus::NoLibrary;
    QString message;  // for every status but Built and NoLibrary
    int exitCode = 0; // the compiler's exit code (0 when it did not run)
    QString output;   // the compiler's output
    QList<CompilerMessage> messages;
    QString sourcePath;
    QString libraryPath;

    bool built() const { return status == CompileStatus::Built; }
};

// The whole build: the old source (when written anew), the output file and the
// old library are removed first; a user's text that ends the library or uses
// a refused directive is refused (userTextProblem); the empty file is created; the source is
// written; then "Missing modul .dpr" when the source is missing, else
// "Missing DCC32.Exe" when the compiler is missing, else the compiler runs.
// Success means that the library exists afterwards; the compiler must have
// ended with exit code 0 for that.
CompileResult compileUserLibrary(const CompileRequest& request, const UserFunctionSettings& settings);

// The model library of the factor-modelling and non-linear-mapping windows:
// compiles "Funkce.dpr" as it stands into "Funkce.so", the compiler's output
// in "Output.txt" and an empty "Errors.Txt" beside it.
CompileResult RunCompiler(const QString& compileDir, const UserFunctionSettings& settings);

// The function line's library: the source of the memo lines (below) written to
// "zFunkce.dpr" and built into "zFunkce.so".
CompileResult CompileUserFunction(const QString& compileDir, const QStringList& memoLines,
                                  const UserFunctionSettings& settings);

// The generated source of a function line: the memo lines, verbatim, as the
// body of ZavislePromX(x:Double):Double with the scratch variables z1..z5,
// after kFunctionOfXHeadLines lines of its own.
QStringList functionOfXSource(const QStringList& memoLines);
inline constexpr int kFunctionOfXHeadLines = 6;

// "<data root>/Data/Compile/", as an absolute path (the compiler runs in a
// folder of its own).
QString compileFolder(const QString& progDir);

// Creates `path` and the folders above it that are missing, for the user
// alone (no access for others); false when it is not a folder afterwards.
bool makePrivateFolder(const QString& path);

} // namespace tabulo::userfn
