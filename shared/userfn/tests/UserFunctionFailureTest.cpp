// What the user reads of a failed compile: the compiler's errors placed in
// the text as typed. The compiler's output here is Free Pascal's as it prints
// it (RealCompilerTest and the windows' tests run the compiler itself).

#include "shared/userfn/UserFunctionFailure.h"

#include "shared/testing/QtPrinters.h"

#include <gtest/gtest.h>

using namespace tabulo::userfn;

namespace {

CompileResult compiled(const QString& output) {
    CompileResult r;
    r.sourcePath = QStringLiteral("/data/Data/Compile/zFunkce.dpr");
    r.output = output;
    r.messages = parseCompilerMessages(output);
    return r;
}

// The text starts on source line 7, as a function line's does.
TEST(UserFunctionFailureTest, CompilerErrorsArePlacedInTheTextAsTyped) {
    const QStringList text{QStringLiteral("z1:=x;"), QStringLiteral("  Result:=sin(z1/100  "), QString(),
                           QStringLiteral("  ")};
    const struct {
        const char* what;
        const char* output;
        QStringList shown;
    } cases[] = {
        {"in the text",
         "zFunkce.dpr(7,5) Error: Identifier not found \"x\"\n"
         "zFunkce.dpr(9) Fatal: There were 1 errors compiling module, stopping\n"
         "Fatal: Compilation aborted\n"
         "Error: /usr/bin/ppcx64 returned an error exitcode\n",
         {"Line 1, column 5: Identifier not found \"x\""}},
        // The missing ")" is found at "end;" after the text: the end of its
        // last line that is not blank.
        {"after the text",
         "zFunkce.dpr(11,1) Fatal: Syntax error, \")\" expected but \"END\" found\n",
         {"Line 2, column 21: Syntax error, \")\" expected but \"END\" found"}},
        {"notes and warnings are no reason",
         "zFunkce.dpr(5,5) Note: Local variable \"z2\" not used\n"
         "zFunkce.dpr(8,3) Warning: Function result does not seem to be set\n"
         "zFunkce.dpr(8,9) Error: Illegal expression\n",
         {"Line 2, column 9: Illegal expression"}},
        {"in the lines before the text",
         "zFunkce.dpr(2,20) Fatal: Can't find unit Math used by zFunkce\n",
         {"Can't find unit Math used by zFunkce"}},
        {"no error in the source",
         "Linking /tmp/tabulo-compile-x/zFunkce.so\n"
         "Error: Error while linking\n"
         "Fatal: There were 1 errors compiling module, stopping\n"
         "Fatal: Compilation aborted\n"
         "Error: /usr/bin/ppcx64 returned an error exitcode\n",
         {"Error while linking"}},
        {"an error in another unit only",
         "Dialogs.pas(3,1) Error: Identifier not found \"q\"\n",
         {"Identifier not found \"q\""}},
        {"nothing the compiler said", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(compileErrorsInText(compiled(QString::fromLatin1(c.output)), text, 7), c.shown);
    }
    // A blank text: the end is its first column.
    EXPECT_EQ(compileErrorsInText(compiled(QStringLiteral("zFunkce.dpr(8,1) Error: Illegal expression")),
                                  {QStringLiteral(" ")}, 7),
              QStringList{QStringLiteral("Line 1, column 1: Illegal expression")});
}

} // namespace
