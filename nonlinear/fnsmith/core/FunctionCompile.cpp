/*
 * Writes the generated library source and compiles it in the compile folder. writeFunctionSources
 * has to run first, since CompileFunction works from the "Funkce.dpr" found on disk.
 * CompileFunction checks its preconditions from source to error file, runs the shared compiler,
 * and turns the result into a FunctionCompileRun and the lines of "Error.txt".
 */
#include "nonlinear/fnsmith/core/FunctionCompile.h"

#include "nonlinear/fnsmith/core/CompilerMessages.h"
#include "nonlinear/fnsmith/core/RegressionFunction.h"
#include "shared/core/Paths.h"
#include "shared/core/TextFile.h"
#include "shared/userfn/UserFunctionCompiler.h"
#include "shared/userfn/UserTextCheck.h"

#include <QFile>
#include <QFileInfo>

namespace tabulo::nonlinear {

namespace {

const QString kSourceName = QStringLiteral("Funkce.dpr");
const QString kErrorFileName = QStringLiteral("Error.txt");

QString libraryName() {
    return userfn::libraryFileName(QStringLiteral("Funkce"));
}

} // namespace

QString writeFunctionSources(const QString& compileDir, const QStringList& functionLines) {
    const QString folder = asFolder(compileDir);
    // Removed before the text is checked, so refused text leaves no earlier library that could
    // pass for its result.
    userfn::removeBuildFile(folder + libraryName());
    if (const QString problem = userfn::userTextProblem(functionLines); !problem.isEmpty()) {
        userfn::removeBuildFile(folder + kSourceName);
        userfn::removeBuildFile(folder + QStringLiteral("RegFce.txt"));
        return problem;
    }
    const QStringList source = regressionLibrarySource(functionLines);
    // A source that cannot be written leaves none behind: the compile then says so.
    userfn::writeGeneratedSource(folder + kSourceName, source);
    userfn::writeGeneratedSource(folder + QStringLiteral("RegFce.txt"), source);
    return {};
}

FunctionCompileRun CompileFunction(const QString& compileDir, const userfn::UserFunctionSettings& settings) {
    FunctionCompileRun run;
    const QString folder = asFolder(compileDir);
    const QString errorPath = folder + kErrorFileName;
    // Goes first, so that none of the early returns below leaves the messages of an earlier
    // compile in place.
    userfn::removeBuildFile(errorPath);
    if (!QFileInfo(folder + kSourceName).isFile()) {
        // A missing source or compiler sets only the message; `aborted` stays false, unlike for
        // the folder and the error file below.
        run.message = userfn::kMissingSourceText;
        return run;
    }
    if (userfn::resolvedCompiler(settings).isEmpty()) {
        run.message = userfn::kMissingCompilerText;
        return run;
    }
    // The compiler writes the library into the compile folder.
    const QFileInfo folderInfo(folder);
    // Creating a file in a folder takes search permission as well as write permission.
    if (!folderInfo.isDir() || !folderInfo.isWritable() || !folderInfo.isExecutable()) {
        run.aborted = true;
        run.message = kCompileFolderErrorText;
        return run;
    }
    {
        // Opened only to learn, before a compile is spent, whether the file can be created; the
        // block closes it again, and the lines are written at the end.
        QFile errorFile(errorPath);
        if (!errorFile.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            run.aborted = true;
            run.message = kErrorFileErrorText;
            return run;
        }
    }

    userfn::CompileRequest request;
    request.compileDir = folder;
    request.sourceName = kSourceName;
    request.libraryName = libraryName();
    // The request carries no text of its own: the source is the one writeFunctionSources left.
    request.writeSource = false;
    const userfn::CompileResult r = userfn::compileUserLibrary(request, settings);
    switch (r.status) {
    case userfn::CompileStatus::Built:
    case userfn::CompileStatus::NoLibrary:
        break;
    case userfn::CompileStatus::NotStarted:
        run.message = kCompileProcessErrorText;
        break;
    case userfn::CompileStatus::MissingSource:
    case userfn::CompileStatus::MissingCompiler:
        run.message = r.message;
        break;
    case userfn::CompileStatus::TimedOut:
    case userfn::CompileStatus::StaleLibrary:
    case userfn::CompileStatus::RefusedText:
    case userfn::CompileStatus::LimitTooLow:
    case userfn::CompileStatus::NotPlaced:
        // No usable library: the compile counts as failed.
        run.message = r.message;
        run.failed = true;
        break;
    }
    // Separate from libraryBuilt: a NoLibrary result with exit code 0 is neither failed nor built,
    // so a caller that needs the library has to look at libraryBuilt.
    run.failed = run.failed || r.exitCode != 0;
    run.libraryBuilt = r.built();

    run.errorLines = errorFileLines(r.output);
    // By now `failed`, `libraryBuilt` and `errorLines` are filled in, and they stay so in the run
    // returned on failure.
    if (!writeTextLinesKeepingText(errorPath, run.errorLines)) {
        run.aborted = true;
        run.message = kErrorFileErrorText;
        return run;
    }
    run.errorFileWritten = true;
    return run;
}

} // namespace tabulo::nonlinear
