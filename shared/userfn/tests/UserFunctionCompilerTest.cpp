// The compile service with a stand-in compiler (fake-compiler.sh), so the
// steps around the compiler are tested without Free Pascal.

#include "shared/userfn/UserFunctionCompiler.h"
#include "shared/testing/TempRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/resource.h>

using namespace tabulo::userfn;
using tabulo::testing::TempRoot;

namespace {

// Runs the compile service against a script in place of the compiler and checks what each outcome
// leaves behind: the status and message, the files in the compile folder, and the script's log.
// The fixture gives each test a fresh data root and passes the log's path and the library to hand
// out through environment variables, which have to be set before a compile starts. Tests plant old
// files first, so that a missing file afterwards proves a removal. The last test needs none of
// this and runs a shell through RunAndWait directly.
class FakeCompilerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The trailing slash matters: file names are appended to this path directly, as in
        // compileDir + "zFunkce.dpr".
        compileDir = root.mkdir(QStringLiteral("Data/Compile")) + QLatin1Char('/');
        // Only the path is set and no file is created, so a test can take the log's existence as
        // proof that the compiler ran.
        log = root.path(QStringLiteral("compiler-log.txt"));
        qputenv("FAKE_COMPILER_LOG", QFile::encodeName(log));
        qputenv("FAKE_LIBRARY", USERFN_FIXTURE);
        settings = UserFunctionSettings::load();
        settings.compilerPath = QStringLiteral(USERFN_FAKE_COMPILER);
        settings.compileSeconds = 2;
    }
    void TearDown() override {
        // The environment belongs to the whole process, so variables left set would reach the
        // tests that run later.
        qunsetenv("FAKE_COMPILER_LOG");
        qunsetenv("FAKE_LIBRARY");
    }
    QStringList compilerLog() const {
        // The script logs one entry per line; skipping empty parts drops the one after the final
        // line break, which would upset the count of arguments.
        return QString::fromUtf8(root.readBytes(QStringLiteral("compiler-log.txt")))
            .split('\n', Qt::SkipEmptyParts);
    }
    void putOldLibrary(const QString& name) const {
        // Three bytes of text, so a size comparison tells this file from a real library.
        root.writeBytes(QStringLiteral("Data/Compile/") + name, "old");
    }

    TempRoot root;
    QString compileDir;
    QString log;
    UserFunctionSettings settings;
};

TEST_F(FakeCompilerTest, FunctionLineSourceIsWrittenAndCompiledWithTheDocumentedArguments) {
    putOldLibrary(QStringLiteral("zFunkce.so"));
    const CompileResult r = CompileUserFunction(
        compileDir, {QStringLiteral("Result:=1/x;"), QStringLiteral("  z1:=x;")}, settings);
    ASSERT_TRUE(r.built()) << r.message.toStdString();
    EXPECT_EQ(root.readBytes(QStringLiteral("Data/Compile/zFunkce.dpr")),
              QByteArray("library zFunkce;\r\n"
                         "  uses SysUtils, Dialogs, Controls, Math;\r\n"
                         "function ZavislePromX(x:Double):Double;\r\n"
                         "  var\r\n"
                         "    z1,z2,z3,z4,z5:Double;\r\n"
                         "  begin\r\n"
                         "Result:=1/x;\r\n"
                         "  z1:=x;\r\n"
                         "end;\r\n"
                         "exports \r\n"
                         "ZavislePromX;\r\n"
                         "begin\r\n"
                         "end.\r\n"));
    // The stand-in library replaced the old one.
    EXPECT_EQ(QFileInfo(r.libraryPath).size(), QFileInfo(QStringLiteral(USERFN_FIXTURE)).size());
    const QStringList args = compilerLog();
    // The working folder comes first, followed by the five arguments.
    ASSERT_EQ(args.size(), 6);
    const QString work = args[0];
    EXPECT_FALSE(QDir(work).exists()) << "the private working folder is removed afterwards";
    EXPECT_FALSE(work.startsWith(root.path()));
    // The library is built in the working folder and moved into place.
    EXPECT_EQ(args.mid(1),
              (QStringList{QStringLiteral("-Mdelphi"), QStringLiteral("-Fu") + settings.unitsFolder,
                           QStringLiteral("-FU") + work, QStringLiteral("-o") + work + "/zFunkce.so",
                           compileDir + "zFunkce.dpr"}));
}

TEST_F(FakeCompilerTest, ASourceThatDoesNotCompileLeavesNoLibraryAndItsMessages) {
    putOldLibrary(QStringLiteral("zFunkce.so"));
    const CompileResult r = CompileUserFunction(compileDir, {QStringLiteral("Result:=SYNTAX;")}, settings);
    EXPECT_EQ(r.status, CompileStatus::NoLibrary);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_FALSE(QFileInfo::exists(r.libraryPath));
    ASSERT_EQ(r.messages.size(), 4);
    EXPECT_EQ(r.messages[0].file, QStringLiteral("zFunkce.dpr"));
    EXPECT_EQ(r.messages[0].line, 7);
    EXPECT_EQ(r.messages[0].column, 9);
    EXPECT_EQ(r.messages[0].kind, QStringLiteral("Error"));
    EXPECT_EQ(r.messages[0].text, QStringLiteral("Identifier not found \"SYNTAX\""));
    EXPECT_EQ(r.messages[2].line, 13);
    EXPECT_EQ(r.messages[2].column, 0);
    EXPECT_EQ(r.messages[3].kind, QStringLiteral("Fatal"));
    EXPECT_EQ(r.messages[3].line, 0);
    EXPECT_EQ(r.messages[3].text, QStringLiteral("Compilation aborted"));
}

TEST_F(FakeCompilerTest, MissingCompilerOrSourceRunsNothingAndRemovesTheOldLibrary) {
    putOldLibrary(QStringLiteral("zFunkce.so"));
    settings.compilerPath = root.path(QStringLiteral("no-such-compiler"));
    CompileResult r = CompileUserFunction(compileDir, {QStringLiteral("Result:=x;")}, settings);
    EXPECT_EQ(r.status, CompileStatus::MissingCompiler);
    EXPECT_EQ(r.message, QStringLiteral("Missing DCC32.Exe"));
    EXPECT_FALSE(QFileInfo::exists(r.libraryPath));
    EXPECT_FALSE(QFileInfo::exists(log));

    // With a working compiler again, only the missing source can stop the second run.
    settings.compilerPath = QStringLiteral(USERFN_FAKE_COMPILER);
    putOldLibrary(QStringLiteral("Funkce.so"));
    r = RunCompiler(compileDir, settings); // no Funkce.dpr
    EXPECT_EQ(r.status, CompileStatus::MissingSource);
    EXPECT_EQ(r.message, QStringLiteral("Missing modul .dpr"));
    EXPECT_FALSE(QFileInfo::exists(r.libraryPath));
    EXPECT_FALSE(QFileInfo::exists(log));
}

TEST_F(FakeCompilerTest, ModelCompileKeepsTheOutputAndAnEmptyErrorsFile) {
    putOldLibrary(QStringLiteral("Funkce.so"));
    // The content is there so that a size of 0 later shows the file was emptied, not just left
    // alone.
    root.writeBytes(QStringLiteral("Data/Compile/Errors.Txt"), "stale");
    root.writeBytes(QStringLiteral("Data/Compile/Funkce.dpr"), "library Funkce;\r\nbegin\r\nend.\r\n");
    const CompileResult r = RunCompiler(compileDir, settings);
    ASSERT_TRUE(r.built());
    EXPECT_EQ(r.libraryPath, compileDir + "Funkce.so");
    // The working folder's name is not known in advance, so it is taken from the log. value(0)
    // gives an empty string for an empty log, which fails the comparison instead of reading out of
    // range.
    EXPECT_EQ(root.readBytes(QStringLiteral("Data/Compile/Output.txt")),
              QByteArray("Linking ") + QFile::encodeName(compilerLog().value(0)) + "/Funkce.so\n");
    // Existence needs its own check because QFileInfo::size() is also 0 for a file that does not
    // exist.
    EXPECT_TRUE(QFileInfo::exists(compileDir + "Errors.Txt"));
    EXPECT_EQ(QFileInfo(compileDir + "Errors.Txt").size(), 0);
    // The source given is compiled as it stands.
    EXPECT_EQ(root.readBytes(QStringLiteral("Data/Compile/Funkce.dpr")),
              QByteArray("library Funkce;\r\nbegin\r\nend.\r\n"));
}

TEST_F(FakeCompilerTest, ACompilerOverTheTimeLimitIsKilledWithEverythingItStarted) {
    settings.compileSeconds = 1;
    const CompileResult r = CompileUserFunction(compileDir, {QStringLiteral("SLEEP")}, settings);
    EXPECT_EQ(r.status, CompileStatus::TimedOut);
    EXPECT_EQ(r.message, QStringLiteral("The compiler did not finish within 1 s"));
    EXPECT_FALSE(QFileInfo::exists(r.libraryPath));
}

// The program's own limit on open files, too low to start the compiler (its
// pipes): the user reads which limit, not only that it did not start.
TEST_F(FakeCompilerTest, AnOpenFilesLimitThatKeepsTheCompilerFromStartingIsNamed) {
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &before), 0);
    // Declared outside the block so that the result is checked only after the old limit is back.
    // An assertion that returned while the limit was low would leave it low for the tests that
    // follow.
    CompileResult r;
    {
        // QDir::System is needed to count descriptors of pipes, sockets and devices, which are not
        // regular files.
        const qsizetype open =
            QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System).size();
        rlimit low = before;
        // The limit bounds descriptor numbers: with 10 counted and no gaps it becomes 11, so the
        // highest usable number is 10. Only the soft limit is lowered, because a process without
        // privileges could not raise the hard limit again.
        low.rlim_cur = rlim_t(open + 1); // the source is written, no pipe is made
        ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
        r = CompileUserFunction(compileDir, {QStringLiteral("Result:=x;")}, settings);
        ::setrlimit(RLIMIT_NOFILE, &before);
    }
    EXPECT_EQ(r.status, CompileStatus::LimitTooLow);
    EXPECT_EQ(r.message, kOpenFilesLimitText);
    EXPECT_FALSE(QFileInfo::exists(log)) << "the compiler ran";
}

// A text that would end the library itself is refused before anything is
// written or compiled, and no library of an earlier build is left to load.
TEST_F(FakeCompilerTest, ATextThatEndsTheLibraryIsNeitherWrittenNorCompiled) {
    putOldLibrary(QStringLiteral("zFunkce.so"));
    root.writeBytes(QStringLiteral("Data/Compile/zFunkce.dpr"), "an earlier source");
    // The second line closes the body of ZavislePromX, so the lines after it would stand at
    // library level, with their own exports and start-up code.
    const CompileResult r = CompileUserFunction(compileDir,
                                                {QStringLiteral("Result:=x;"), QStringLiteral("end;"),
                                                 QStringLiteral("exports ZavislePromX;"),
                                                 QStringLiteral("begin DeleteFile('a') end.")},
                                                settings);
    EXPECT_EQ(r.status, CompileStatus::RefusedText);
    EXPECT_EQ(r.message, QStringLiteral("The function text must not end the library"));
    EXPECT_FALSE(QFileInfo::exists(compileDir + "zFunkce.dpr"));
    EXPECT_FALSE(QFileInfo::exists(compileDir + "zFunkce.so"));
    EXPECT_FALSE(QFileInfo::exists(log)) << "the compiler did not run";
}

// The compiler works in a folder of its own, so a relative data root must
// reach it as absolute paths; the compile folder the service creates is the
// user's alone.
TEST_F(FakeCompilerTest, ARelativeDataRootCompilesIntoAPrivateAbsoluteFolder) {
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(root.path()));
    // Has to be called while the root is the current folder, since the relative path is resolved
    // against it.
    const QString folder = compileFolder(QStringLiteral("relative-root/"));
    const CompileResult r = CompileUserFunction(folder, {QStringLiteral("Result:=x;")}, settings);
    // The current folder is shared by the whole process, so it is restored before the checks.
    QDir::setCurrent(before);
    EXPECT_EQ(folder, root.path(QStringLiteral("relative-root/Data/Compile/")));
    EXPECT_TRUE(r.built()) << r.message.toStdString();
    // Each level is checked, since the service creates the parents as well.
    for (const char* created : {"relative-root", "relative-root/Data", "relative-root/Data/Compile"}) {
        SCOPED_TRACE(created);
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                                QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                QFileDevice::WriteOther | QFileDevice::ExeOther;
        // Only group and other bits are tested: 0700 passes, while 0750 fails on the group's read
        // and execute bits.
        EXPECT_EQ(QFileInfo(root.path(QString::fromLatin1(created))).permissions() & others, 0);
    }
}

TEST(RunAndWaitTest, ExitCodeOutputAndAProgramThatCannotStart) {
    ProcessRun run = RunAndWait(QStringLiteral("/bin/sh"),
                                {QStringLiteral("-c"), QStringLiteral("echo out; echo err >&2; exit 7")},
                                QDir::tempPath(), 5000);
    EXPECT_TRUE(run.started);
    EXPECT_EQ(run.exitCode, 7);
    // Standard error arrives in the same output as standard output, in the order written.
    EXPECT_EQ(run.output, QByteArray("out\nerr\n"));
    run = RunAndWait(QStringLiteral("/nonexistent/program"), {}, QDir::tempPath(), 5000);
    EXPECT_FALSE(run.started);
    // The exit code is 0 here too, so it says nothing about success unless started is true.
    EXPECT_EQ(run.exitCode, 0);
}

} // namespace
