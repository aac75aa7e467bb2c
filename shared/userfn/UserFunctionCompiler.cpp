#include "shared/userfn/UserFunctionCompiler.h"

#include "shared/core/Paths.h"
#include "shared/core/TextFile.h"
#include "shared/userfn/UserTextCheck.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <unistd.h>

namespace tabulo::userfn {

QString libraryFileName(const QString& baseName) {
    return baseName + QStringLiteral(".so");
}

QString compileFolder(const QString& progDir) {
    const QString folder =
        resolveCaseInsensitive(joinPath(progDir, QStringLiteral("Data"), QStringLiteral("Compile")));
    return asFolder(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
}

bool makePrivateFolder(const QString& path) {
    const QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    if (info.isDir()) return true;
    const QString folder = info.absoluteFilePath();
    if (info.path() != folder && !makePrivateFolder(info.path())) return false;
    QDir().mkdir(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return QFileInfo(folder).isDir();
}

QList<CompilerMessage> parseCompilerMessages(const QString& output) {
    static const QRegularExpression placed(
        QStringLiteral(R"(^(.*?)\((\d+)(?:,(\d+))?\)\s+(Fatal|Error|Warning|Note|Hint):\s?(.*)$)"));
    static const QRegularExpression unplaced(QStringLiteral(R"(^(Fatal|Error|Warning|Note|Hint):\s?(.*)$)"));
    QList<CompilerMessage> messages;
    for (const QString& line : splitLines(output)) {
        CompilerMessage m;
        if (const QRegularExpressionMatch p = placed.match(line); p.hasMatch()) {
            m.file = p.captured(1);
            m.line = p.captured(2).toInt();
            m.column = p.captured(3).toInt();
            m.kind = p.captured(4);
            m.text = p.captured(5);
        } else if (const QRegularExpressionMatch u = unplaced.match(line); u.hasMatch()) {
            m.kind = u.captured(1);
            m.text = u.captured(2);
        } else {
            continue;
        }
        messages << m;
    }
    return messages;
}

ProcessRun RunAndWait(const QString& program, const QStringList& arguments, const QString& workingFolder,
                      int timeLimitMs) {
    ProcessRun run;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(workingFolder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setChildProcessModifier([] {
        // A group of its own, so that a time-out also ends what the compiler started (assembler, linker).
        ::setpgid(0, 0);
        // A write over the file-size limit then fails with "File too large",
        // which the program can name, instead of killing the linker silently
        // halfway through the library.
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGXFSZ, &ignore, nullptr);
    });
    process.start();
    if (!process.waitForStarted(timeLimitMs)) {
        run.startError = process.errorString();
        return run;
    }
    run.started = true;
    const qint64 pid = process.processId();
    if (!process.waitForFinished(timeLimitMs)) {
        run.timedOut = true;
        if (pid > 0) ::kill(-static_cast<pid_t>(pid), SIGKILL);
        process.kill();
        process.waitForFinished(5000);
    }
    run.output = process.readAll();
    run.crashed = !run.timedOut && process.exitStatus() == QProcess::CrashExit;
    run.exitCode = run.timedOut || run.crashed ? -1 : process.exitCode();
    return run;
}

QString resolvedCompiler(const UserFunctionSettings& settings) {
    const QString path = settings.compilerPath.trimmed();
    if (path.isEmpty()) return {};
    if (!path.contains(QLatin1Char('/'))) return QStandardPaths::findExecutable(path);
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
}

bool removeBuildFile(const QString& path) {
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) return true;
    // A read-only file is made writable first, as the package does.
    QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner);
    return QFile::remove(path);
}

namespace {

CompileResult failed(CompileResult r, CompileStatus status, const QString& message) {
    r.status = status;
    r.message = message;
    return r;
}

// The system's text of an error number, as the compiler's tools print it: in
// the C locale and in the user's.
bool namesError(const QString& output, int error) {
    const QString local = QString::fromLocal8Bit(::strerror(error));
    const char* english = error == EMFILE  ? "Too many open files"
                          : error == EFBIG ? "File too large"
                                           : nullptr;
    return (english && output.contains(QLatin1String(english))) ||
           (!local.isEmpty() && output.contains(local));
}

// Which of the program's limits, which the compiler inherits, stopped it:
// the linker names the error it met. "" when none did.
QString limitThatStoppedTheCompiler(const QString& output) {
    if (namesError(output, EMFILE)) return kOpenFilesLimitText;
    if (namesError(output, EFBIG)) return kFileSizeLimitText;
    return {};
}

// True when the program has (nearly) as many files open as its limit allows:
// starting a process takes a few more (its pipes, /dev/null), and Qt's word
// for that failure does not always name the cause.
bool openFilesNearlyExhausted() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return false;
    constexpr rlim_t kStartNeeds = 8;
    const auto open = QDir(QStringLiteral("/proc/self/fd"))
                          .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
                          .size();
    return rlim_t(open) + kStartNeeds > limit.rlim_cur;
}

} // namespace

bool writeGeneratedSource(const QString& path, const QStringList& lines, QString* error) {
    removeBuildFile(path);
    makePrivateFolder(QFileInfo(path).absolutePath());
    if (writeTextLines(path, withSwitchSignsClosedUp(lines), error)) return true;
    removeBuildFile(path);
    return false;
}

CompileResult compileUserLibrary(const CompileRequest& request, const UserFunctionSettings& settings) {
    CompileResult r;
    const QString folder = asFolder(request.compileDir);
    r.sourcePath = folder + request.sourceName;
    r.libraryPath = folder + request.libraryName;
    if (const QString problem = userTextProblem(request.userText); !problem.isEmpty()) {
        // Nothing of an earlier build may be taken for this one.
        if (request.writeSource) removeBuildFile(r.sourcePath);
        removeBuildFile(r.libraryPath);
        return failed(r, CompileStatus::RefusedText, problem);
    }
    makePrivateFolder(folder);

    // A failed write leaves no source behind; the check below reports it.
    if (request.writeSource) writeGeneratedSource(r.sourcePath, request.sourceLines);
    if (!removeBuildFile(r.libraryPath))
        return failed(r, CompileStatus::StaleLibrary,
                      QStringLiteral("The library ") + r.libraryPath + QStringLiteral(" cannot be removed"));
    const QString outputPath = request.outputFileName.isEmpty() ? QString() : folder + request.outputFileName;
    if (!outputPath.isEmpty()) removeBuildFile(outputPath);
    if (!request.emptyFileName.isEmpty()) {
        const QString emptyPath = folder + request.emptyFileName;
        removeBuildFile(emptyPath);
        QFile empty(emptyPath);
        if (empty.open(QIODevice::WriteOnly)) empty.close();
    }

    if (!QFileInfo(r.sourcePath).isFile()) return failed(r, CompileStatus::MissingSource, kMissingSourceText);
    const QString compiler = resolvedCompiler(settings);
    if (compiler.isEmpty()) return failed(r, CompileStatus::MissingCompiler, kMissingCompilerText);

    // Unit files and the linker's scratch files go to a private folder, never
    // into the shared compile folder.
    QTemporaryDir work(QDir::tempPath() + QStringLiteral("/tabulo-compile-XXXXXX"));
    if (!work.isValid())
        return failed(r, CompileStatus::NotStarted, QStringLiteral("No private folder for the compiler"));
    // The library is built there too: the linker leaves its response file
    // ("link<n>.res") beside the library when a link fails, and a link cut
    // short leaves half a library. Only a finished library is moved in place.
    const QString built = work.filePath(request.libraryName);
    const QStringList arguments{QStringLiteral("-Mdelphi"), QStringLiteral("-Fu") + settings.unitsFolder,
                                QStringLiteral("-FU") + work.path(), QStringLiteral("-o") + built,
                                r.sourcePath};
    const ProcessRun run = RunAndWait(compiler, arguments, work.path(), settings.compileSeconds * 1000);
    r.exitCode = run.exitCode;
    r.output = QString::fromLocal8Bit(run.output);
    r.messages = parseCompilerMessages(r.output);
    if (!outputPath.isEmpty()) {
        QSaveFile out(outputPath);
        if (out.open(QIODevice::WriteOnly)) {
            out.write(run.output);
            out.commit();
        }
    }
    if (!run.started) {
        // Starting it needs open files of the program's own.
        if (openFilesNearlyExhausted() || limitThatStoppedTheCompiler(run.startError) == kOpenFilesLimitText)
            return failed(r, CompileStatus::LimitTooLow, kOpenFilesLimitText);
        return failed(r, CompileStatus::NotStarted,
                      QStringLiteral("The compiler ") + compiler + QStringLiteral(" could not be started"));
    }
    if (run.timedOut)
        return failed(r, CompileStatus::TimedOut,
                      QStringLiteral("The compiler did not finish within %1 s").arg(settings.compileSeconds));
    const bool finished = run.exitCode == 0 && QFileInfo(built).isFile();
    if (!finished) {
        if (const QString limit = limitThatStoppedTheCompiler(r.output); !limit.isEmpty())
            return failed(r, CompileStatus::LimitTooLow, limit);
        return r;
    }
    // A rename where the folders share a file system, else a copy.
    if (!QFile::rename(built, r.libraryPath))
        return failed(r, CompileStatus::NotPlaced,
                      QStringLiteral("The library cannot be written to ") + r.libraryPath);
    r.status = CompileStatus::Built;
    // Whatever the user's umask: a library only the user can change.
    if (r.built())
        QFile::setPermissions(r.libraryPath, QFile::permissions(r.libraryPath) &
                                                 ~(QFileDevice::WriteGroup | QFileDevice::WriteOther));
    return r;
}

CompileResult RunCompiler(const QString& compileDir, const UserFunctionSettings& settings) {
    CompileRequest request;
    request.compileDir = compileDir;
    request.sourceName = QStringLiteral("Funkce.dpr");
    request.libraryName = libraryFileName(QStringLiteral("Funkce"));
    request.writeSource = false;
    request.outputFileName = QStringLiteral("Output.txt");
    request.emptyFileName = QStringLiteral("Errors.Txt");
    return compileUserLibrary(request, settings);
}

QStringList functionOfXSource(const QStringList& memoLines) {
    QStringList lines{QStringLiteral("library zFunkce;"),
                      QStringLiteral("  uses SysUtils, Dialogs, Controls, Math;"),
                      QStringLiteral("function ZavislePromX(x:Double):Double;"),
                      QStringLiteral("  var"),
                      QStringLiteral("    z1,z2,z3,z4,z5:Double;"),
                      QStringLiteral("  begin")};
    lines << memoLines;
    lines << QStringLiteral("end;") << QStringLiteral("exports ") << QStringLiteral("ZavislePromX;")
          << QStringLiteral("begin") << QStringLiteral("end.");
    return lines;
}

CompileResult CompileUserFunction(const QString& compileDir, const QStringList& memoLines,
                                  const UserFunctionSettings& settings) {
    CompileRequest request;
    request.compileDir = compileDir;
    request.sourceName = QStringLiteral("zFunkce.dpr");
    request.libraryName = libraryFileName(QStringLiteral("zFunkce"));
    request.sourceLines = functionOfXSource(memoLines);
    request.userText = memoLines;
    return compileUserLibrary(request, settings);
}

} // namespace tabulo::userfn
