// The compile service and the helper with the real Free Pascal compiler (a
// dependency of the package). Each build costs about a second, so the cases
// share few builds.

#include "shared/testing/ScopedEnvironment.h"
#include "shared/testing/TempRoot.h"
#include "shared/userfn/UserFunctionCompiler.h"
#include "shared/userfn/UserFunctionHost.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits>
#include <unistd.h>

using namespace tabulo::userfn;

namespace {

class RealCompilerTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings = UserFunctionSettings::load();
        settings.compilerPath = QStringLiteral("/usr/bin/fpc");
        settings.evaluationSeconds = 1;
        ASSERT_FALSE(resolvedCompiler(settings).isEmpty()) << "Free Pascal (package fp-compiler) is missing";
        compileDir = root.mkdir(QStringLiteral("Data/Compile")) + QLatin1Char('/');
    }
    tabulo::testing::TempRoot root;
    QString compileDir;
    UserFunctionSettings settings;
};

// The generated source compiles unchanged against the stub units, the entry's
// default calling convention matches double(*)(double), and floating-point
// faults stay masked: 1/0 is INF, 0/0 NAN.
TEST_F(RealCompilerTest, FunctionLineBuildsAndEvaluatesWithMaskedFloatingPointFaults) {
    const CompileResult r = CompileUserFunction(
        compileDir,
        {QStringLiteral("  z1:=x-x;"), QStringLiteral("  if x=2 then Result:=z1/z1 else Result:=1/x;")},
        settings);
    ASSERT_TRUE(r.built()) << r.output.toStdString();
    EXPECT_EQ(r.libraryPath, compileDir + "zFunkce.so");
    FunctionOfX f(settings);
    ASSERT_TRUE(LoadUserFunction(f, compileDir).loaded());
    const double x[] = {0.0, 4.0, -0.5, 2.0};
    double y[4] = {};
    ASSERT_TRUE(f.evaluate(x, y, 4).ok);
    EXPECT_EQ(y[0], std::numeric_limits<double>::infinity());
    EXPECT_EQ(y[1], 0.25);
    EXPECT_EQ(y[2], -2.0);
    EXPECT_TRUE(std::isnan(y[3]));
}

// Integer division by zero and an endless loop in the user's code: the call
// fails with its reason and the program goes on; the next call works.
TEST_F(RealCompilerTest, FaultsInAUsersFunctionEndOnlyTheHelper) {
    const CompileResult r = CompileUserFunction(compileDir,
                                                {QStringLiteral("  if x=1 then Result:=1 div Trunc(x-1)"),
                                                 QStringLiteral("  else if x=2 then while x>0 do z1:=x"),
                                                 QStringLiteral("  else Result:=x*3;")},
                                                settings);
    ASSERT_TRUE(r.built()) << r.output.toStdString();
    FunctionOfX f(settings);
    ASSERT_TRUE(LoadUserFunction(f, compileDir).loaded());
    const struct {
        double x;
        const char* reason;
    } faults[] = {{1, "arithmetic fault (such as an integer division by zero)"}, {2, "no result within 1 s"}};
    for (const auto& c : faults) {
        double y = 0;
        const CallResult bad = f.evaluate(&c.x, &y, 1);
        EXPECT_FALSE(bad.ok);
        EXPECT_EQ(bad.reason, QString::fromLatin1(c.reason));
        const double good = 5;
        ASSERT_TRUE(f.evaluate(&good, &y, 1).ok);
        EXPECT_EQ(y, 15.0);
    }
}

// A formula that passes the text checks but declares libc's send and, in a
// class constructor that runs when the library loads, sends the program a
// reply header of 2^62 bytes: the load fails in the program's own words and
// the program goes on.
TEST_F(RealCompilerTest, AFormulaThatForgesTheHelpersReplyLoadsNothing) {
    const CompileResult r = CompileUserFunction(
        compileDir,
        {QStringLiteral("Result:=x;"), QStringLiteral("end;"),
         QStringLiteral("function fpsend(s:LongInt; buf:Pointer; len:SizeUInt; flags:LongInt):SizeInt;"),
         QStringLiteral("  cdecl; external 'c' name 'send';"),
         QStringLiteral("function fstat(fd:LongInt; buf:Pointer):LongInt; cdecl; external 'c' name 'fstat';"),
         QStringLiteral("type TForge = class"), QStringLiteral("  class constructor Create;"),
         QStringLiteral("end;"), QStringLiteral("class constructor TForge.Create;"),
         QStringLiteral("var h: array[0..1] of QWord; st: array[0..35] of LongWord; fd: LongInt;"),
         QStringLiteral("begin"), QStringLiteral("  h[0]:=0; h[1]:=QWord(1) shl 62;"),
         QStringLiteral("  for fd:=3 to 64 do"),
         // st_mode lies at byte 24 of struct stat on x86-64; a socket is $C000.
         QStringLiteral(
             "    if (fstat(fd, @st)=0) and ((st[6] and $F000)=$C000) then fpsend(fd, @h, 16, $4000);"),
         QStringLiteral("end;"), QStringLiteral("function Unused(x:Double):Double;"), QStringLiteral("begin"),
         QStringLiteral("  Result:=x;")},
        settings);
    ASSERT_TRUE(r.built()) << r.output.toStdString();
    FunctionOfX f(settings);
    const LoadResult loaded = LoadUserFunction(f, compileDir);
    EXPECT_EQ(loaded.status, LoadStatus::Failed);
    EXPECT_EQ(loaded.reason, kBrokenHelperText);
}

// A formula from someone else's file that returns a secret of the user's
// environment as its numbers gets nothing: the helper does not inherit it.
TEST_F(RealCompilerTest, AFormulaReadsNoSecretOfTheProgramsEnvironment) {
    const tabulo::testing::ScopedEnvironment secret("TABULO_TEST_SECRET", "hunter2-0123456789");
    const CompileResult r = CompileUserFunction(
        compileDir,
        {QStringLiteral("  if GetEnvironmentVariable('TABULO_TEST_SECRET')='' then Result:=-1"),
         QStringLiteral("  else Result:=Ord(GetEnvironmentVariable('TABULO_TEST_SECRET')[Trunc(x)]);")},
        settings);
    ASSERT_TRUE(r.built()) << r.output.toStdString();
    FunctionOfX f(settings);
    ASSERT_TRUE(LoadUserFunction(f, compileDir).loaded());
    const double x[] = {1, 2};
    double y[2] = {};
    ASSERT_TRUE(f.evaluate(x, y, 2).ok);
    EXPECT_EQ(y[0], -1) << "the formula read the secret's first character";
    EXPECT_EQ(y[1], -1);
}

// A file left open by whatever started the program (a script, a desktop
// launcher, an IDE), or by whatever started the helper, is out of a formula's
// reach: reading it gives EBADF. And a formula that maps a file shared and
// writable, to change it through memory, ends the helper: one the program
// left open for reading and writing stays as it was, and so does one the
// formula opened for reading.
TEST_F(RealCompilerTest, AFormulaReachesNoDescriptorItWasNotGivenNorWritesAFileThroughMemory) {
    const CompileResult r = CompileUserFunction(
        compileDir,
        {QStringLiteral("  if FileRead(Trunc(x), z1, 1)=1 then Result:=1 else Result:=-GetLastOSError;"),
         QStringLiteral("end;"),
         QStringLiteral(
             "function cmmap(addr:Pointer; len:SizeUInt; prot,flags,fd:LongInt; off:Int64):Pointer;"),
         QStringLiteral("  cdecl; external 'c' name 'mmap';"), QStringLiteral("type TMapper = class"),
         QStringLiteral("  class constructor Create;"), QStringLiteral("end;"),
         QStringLiteral("class constructor TMapper.Create;"), QStringLiteral("var p: PChar; fd: LongInt;"),
         QStringLiteral("begin"),
         QStringLiteral("  fd:=StrToIntDef(GetEnvironmentVariable('USERFN_MAP_FD'), -1);"),
         QStringLiteral("  if fd=-2 then fd:=FileOpen('/etc/ld.so.cache', fmOpenRead);"),
         // PROT_READ or PROT_WRITE, MAP_SHARED
         QStringLiteral("  if fd>=0 then p:=cmmap(nil, 2, 3, 1, fd, 0) else p:=nil;"),
         QStringLiteral("  if (p<>nil) and (PtrInt(p)<>-1) then begin p[0]:='X'; p[1]:='X'; end;"),
         QStringLiteral("end;"), QStringLiteral("function Unused(x:Double):Double;"), QStringLiteral("begin"),
         QStringLiteral("  Result:=x;")},
        settings);
    ASSERT_TRUE(r.built()) << r.output.toStdString();
    const QString secret = root.writeBytes(QStringLiteral("id_rsa"), "secret key");
    const QString victim = root.writeBytes(QStringLiteral("victim.txt"), "keep me intact");
    // Left open by the program's launcher: not closed on exec.
    struct Open {
        int fd;
        ~Open() {
            if (fd >= 0) ::close(fd);
        }
    };
    const Open readOnly{::open(QFile::encodeName(secret).constData(), O_RDONLY)};
    const Open readWrite{::open(QFile::encodeName(victim).constData(), O_RDWR)};
    ASSERT_GE(readOnly.fd, 0);
    ASSERT_GE(readWrite.fd, 0);
    // A launcher of the helper that leaves descriptors 57 and 58 open.
    const QString launcher =
        root.writeBytes(QStringLiteral("launcher"),
                        (QStringLiteral("#!/bin/bash\nexec 57<'") + secret + QStringLiteral("' 58<>'") +
                         victim + QStringLiteral("' '") + settings.helperPath + QStringLiteral("' \"$@\"\n"))
                            .toUtf8());
    QFile::setPermissions(launcher, QFile::ReadOwner | QFile::ExeOwner);
    UserFunctionSettings launched = settings;
    launched.helperPath = launcher;
    const struct {
        const char* what;
        const UserFunctionSettings& settings;
        double readOnly, readWrite;
    } readers[] = {
        {"descriptors of the program", settings, double(readOnly.fd), double(readWrite.fd)},
        {"descriptors of the helper's launcher", launched, 57, 58},
    };
    for (const auto& c : readers) {
        SCOPED_TRACE(c.what);
        FunctionOfX f(c.settings);
        const LoadResult loaded = LoadUserFunction(f, compileDir);
        ASSERT_TRUE(loaded.loaded()) << loaded.reason.toStdString();
        const double x[] = {c.readOnly, c.readWrite};
        double y[2] = {};
        ASSERT_TRUE(f.evaluate(x, y, 2).ok);
        EXPECT_EQ(y[0], -EBADF) << "the formula read the key";
        EXPECT_EQ(y[1], -EBADF);
    }

    const struct {
        const char* what;
        QString fd;
    } mappers[] = {
        {"a file the program holds open for reading and writing", QString::number(readWrite.fd)},
        {"a file the formula opened for reading", QStringLiteral("-2")},
    };
    for (const auto& c : mappers) {
        SCOPED_TRACE(c.what);
        UserFunctionSettings mapping = settings;
        mapping.extraHelperEnvironment.insert(QStringLiteral("USERFN_MAP_FD"), c.fd);
        FunctionOfX f(mapping);
        const LoadResult loaded = LoadUserFunction(f, compileDir);
        EXPECT_EQ(loaded.status, LoadStatus::Failed);
        EXPECT_EQ(loaded.reason,
                  QStringLiteral("a refused system call (a user function may not start programs, "
                                 "reach the network or change files)"));
        EXPECT_EQ(root.readBytes(QStringLiteral("victim.txt")), QByteArray("keep me intact"));
    }
}

TEST_F(RealCompilerTest, ErrorsInTheSourceAreReportedOnTheGeneratedLines) {
    root.writeBytes(QStringLiteral("Data/Compile/zFunkce.so"), "left from an earlier build");
    const CompileResult r = CompileUserFunction(
        compileDir, {QStringLiteral("Result:=x;"), QStringLiteral("Result:=y;")}, settings);
    EXPECT_EQ(r.status, CompileStatus::NoLibrary);
    EXPECT_FALSE(QFileInfo::exists(r.libraryPath));
    bool found = false;
    for (const CompilerMessage& m : r.messages)
        if (m.kind == QStringLiteral("Error") && m.line == 8 && m.text.contains(QStringLiteral("\"y\"")))
            found = true;
    EXPECT_TRUE(found) << r.output.toStdString();
}

// Under a limit of the program's that is too low for the compiler's linker
// (set here on the compiler alone, through prlimit), the user reads which
// limit stopped it; the compile folder keeps neither the linker's response
// file ("link<n>.res") nor half a library, and an earlier library is gone.
TEST_F(RealCompilerTest, ALimitTooLowForTheCompilerIsNamedAndLeavesNothingBehind) {
    const QString prlimit = QStandardPaths::findExecutable(QStringLiteral("prlimit"));
    ASSERT_FALSE(prlimit.isEmpty()) << "prlimit (package util-linux) is missing";
    const struct {
        const char* limit;
        QString message;
    } cases[] = {
        {"--nofile=16", kOpenFilesLimitText},
        {"--fsize=500000", kFileSizeLimitText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        const QString wrapper = root.writeBytes(QStringLiteral("bin/fpc-limited"),
                                                "#!/bin/sh\nexec " + QFile::encodeName(prlimit) + " " +
                                                    c.limit + " /usr/bin/fpc \"$@\"\n");
        QFile::setPermissions(wrapper, QFile::permissions(wrapper) | QFile::ExeOwner);
        settings.compilerPath = wrapper;
        root.writeBytes(QStringLiteral("Data/Compile/zFunkce.so"), "left from an earlier build");
        const CompileResult r = CompileUserFunction(compileDir, {QStringLiteral("Result:=x;")}, settings);
        EXPECT_EQ(r.status, CompileStatus::LimitTooLow) << r.output.toStdString();
        EXPECT_EQ(r.message, c.message);
        EXPECT_EQ(QDir(compileDir).entryList(QDir::Files), QStringList{QStringLiteral("zFunkce.dpr")});
    }
}

// "{$I -}" and "{$R +}" are switches: the compiler does not bring in the file
// "-" beside the source (whose text would not compile) nor look for "+.res".
TEST_F(RealCompilerTest, SwitchesWithABlankBeforeTheSignBringInNoFile) {
    root.writeBytes(QStringLiteral("Data/Compile/-"), "this is no Pascal");
    const CompileResult r = CompileUserFunction(
        compileDir, {QStringLiteral("{$I -}{$R +}"), QStringLiteral("Result:=x*2;")}, settings);
    ASSERT_TRUE(r.built()) << r.output.toStdString();
    FunctionOfX f(settings);
    ASSERT_TRUE(LoadUserFunction(f, compileDir).loaded());
    const double x = 3;
    double y = 0;
    ASSERT_TRUE(f.evaluate(&x, &y, 1).ok);
    EXPECT_EQ(y, 6.0);
    // The source keeps the columns of the text as typed.
    EXPECT_TRUE(root.readBytes(QStringLiteral("Data/Compile/zFunkce.dpr")).contains("\r\n{$I- }{$R+ }\r\n"));
}

} // namespace
