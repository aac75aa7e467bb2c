// "Calc" of the picture editor's function lines: the generated source, the
// samples written into the function-line table, the block of each line, and
// every message with why the function failed, with the compile service's
// stand-in compiler and stand-in libraries (ZavislePromX(x) = 1/x, with
// faults at chosen arguments), and with the real Free Pascal compiler.
#include "presentation/core/FunctionLineCalc.h"
#include "presentation/tests/NewPictureEditor.h"
#include "presentation/ui/LinesPanel.h"
#include "presentation/ui/TNPres.h"
#include "shared/core/NumberParse.h"
#include "shared/testing/QtPrinters.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"
#include "shared/userfn/UserFunctionCompiler.h"
#include "shared/userfn/UserFunctionHost.h"

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace tabulo::presentation {
namespace {

using testing::ScriptedUiServices;
using testing::TempRoot;

// Each test starts with a new picture in function mode and with the fake compiler, which needs no
// Free Pascal. Tests change the settings member and then hand it to the panel again, as the
// constructor does.
struct FunctionLineCalc : ::testing::Test {
    TempRoot root;
    ScriptedUiServices ui;
    std::unique_ptr<TNPres> w;
    LinesPanel* panel = nullptr;
    userfn::UserFunctionSettings settings = userfn::UserFunctionSettings::load();
    // The fake compiler writes this log, so the existence of the file tells whether a compiler was
    // started.
    QString compilerLog;

    FunctionLineCalc() {
        compilerLog = root.path("compiler.log");
        // The compiler runs as a separate process and takes these two from the environment: which
        // library to deliver and where to log. They therefore have to be set before a "Calc".
        qputenv("FAKE_LIBRARY", USERFN_FIXTURE);
        qputenv("FAKE_COMPILER_LOG", QFile::encodeName(compilerLog));
        w = openNewPicture(root);
        panel = w->linesPanel();
        settings.compilerPath = QStringLiteral(USERFN_FAKE_COMPILER);
        settings.compileSeconds = 5;
        // Kept short because one case waits for an endless loop to be stopped; its message names
        // this 1 s.
        settings.evaluationSeconds = 1;
        panel->setUserFunctionSettings(settings);
        w->findChild<QRadioButton*>("RadioButton3")->setChecked(true);
        panel->functionMode()->setChecked(true);
    }
    ~FunctionLineCalc() override {
        // The environment belongs to the whole process, so the variables would otherwise still be
        // set for tests that run afterwards.
        qunsetenv("FAKE_LIBRARY");
        qunsetenv("FAKE_COMPILER_LOG");
    }
    QLineEdit* field(const char* name) const { return w->findChild<QLineEdit*>(name); }
    // Separate from the click, so that a test can take a copy of the table between filling the
    // fields and starting "Calc".
    void fill(const QString& memo, const QString& x0, const QString& x1) {
        panel->memo()->setPlainText(memo);
        field("Edit12")->setText(x0);
        field("Edit13")->setText(x1);
    }
    void calc(const QString& memo, const QString& x0, const QString& x1) {
        fill(memo, x0, x1);
        w->findChild<QPushButton*>("Button8")->click();
    }
    // Refers to the table in the open document and so shows later changes. A test that compares
    // before and after has to store a copy.
    const TextTable& functions() const { return w->document().table(PictureTable::FunctionLines); }
    QString cell(int col, int row) const { return functions().cell(col, row); }
};

TEST_F(FunctionLineCalc, SwappedRangeSamplesAndTheGeneratedSource) {
    w->findChild<QLineEdit*>("Edit11")->setText("hyperbola");
    // The bounds are given in reverse. "Calc" has to swap them, write them back into the two
    // fields and sample upwards from 0.
    calc("  z1:=x;\nResult:=1/z1;", "10", "0");
    ASSERT_EQ(ui.messageTexts(), QStringList());
    // The memo goes into the source with its indentation, but its line breaks become CR LF like
    // those of the frame around it. The five variables z1 to z5 are declared there, so the memo
    // can use them without declaring them.
    EXPECT_EQ(root.readBytes("Data/Compile/zFunkce.dpr"),
              QByteArray("library zFunkce;\r\n"
                         "  uses SysUtils, Dialogs, Controls, Math;\r\n"
                         "function ZavislePromX(x:Double):Double;\r\n"
                         "  var\r\n"
                         "    z1,z2,z3,z4,z5:Double;\r\n"
                         "  begin\r\n"
                         "  z1:=x;\r\n"
                         "Result:=1/z1;\r\n"
                         "end;\r\n"
                         "exports \r\n"
                         "ZavislePromX;\r\n"
                         "begin\r\n"
                         "end.\r\n"));
    EXPECT_EQ(field("Edit12")->text(), "0");
    EXPECT_EQ(field("Edit13")->text(), "10");
    // Samples 0, 0.001, ..., 9.999; the stand-in's 1/x is INF at 0.
    EXPECT_EQ(cell(2, 1), "0");
    EXPECT_EQ(cell(3, 1), "INF");
    EXPECT_EQ(cell(2, 2), "0.001");
    // The step is (10 - 0) / 10000 = 0.001, so the second sample gives 1 / 0.001 = 1000.
    EXPECT_EQ(cell(3, 2), "1000");
    EXPECT_EQ(cell(2, 10000), "9.999");
    // The block ends at row 10000 with 9.999; the upper bound 10 itself is not sampled.
    EXPECT_EQ(cell(2, 10001), "");
    // The position in this list is the column number, and the blanks just keep the rest in place.
    // Row 5000 lies inside the block, so the check shows that name, line number and range are
    // repeated beside the samples. Columns 12 and 13 hold the bounds after the swap.
    const QStringList rowCells{"hyperbola", "1", "", "", "", "", "", "", "1", "8", "", "1", "0", "10"};
    for (int c : {0, 1, 8, 9, 11, 12, 13})
        EXPECT_EQ(cell(c, 5000), rowCells[c]) << c;
    // The whole memo is stored in one cell with # at the end of each line. A # typed into the
    // formula could not be told from a line end, and "Calc" refuses it.
    EXPECT_EQ(cell(14, 1), "  z1:=x;#Result:=1/z1;#");
    EXPECT_EQ(w->document().header.functionLineCount, 1);
    EXPECT_EQ(panel->functionSpin()->maximum(), 2);
}

TEST_F(FunctionLineCalc, ASecondCalcOverwritesInPlaceAndLine2TakesTheNextBlock) {
    calc("Result:=1/x;", "1", "2");
    const int rows = functions().rowCount();
    EXPECT_EQ(rows, 20001);
    calc("Result:=1/x;", "2", "4");
    EXPECT_EQ(functions().rowCount(), rows);
    EXPECT_EQ(cell(2, 1), "2");
    // The range now starts at 2, so the first sample is 1 / 2 = 0.5 in the same row as before.
    EXPECT_EQ(cell(3, 1), "0.5");

    panel->functionSpin()->setValue(2);
    // A line without a formula opens with this template.
    EXPECT_EQ(panel->memo()->toPlainText(), "Result:=   ;");
    calc("Result:=1/x;", "4", "5");
    EXPECT_EQ(functions().rowCount(), rows + 10000);
    EXPECT_EQ(cell(1, 10001), "2");
    EXPECT_EQ(cell(3, 10001), "0.25");
    EXPECT_EQ(cell(1, 10000), "1");
    EXPECT_EQ(cell(14, 2), "Result:=1/x;#");
    EXPECT_EQ(w->document().header.functionLineCount, 2);
    EXPECT_EQ(panel->functionSpin()->maximum(), 3);
}

const QString kCompileFailed = QStringLiteral("Error in compilation of function");
const QString kCalculationFailed = QStringLiteral("Error in calculation of function");

// The reason is appended as it is, so the caller passes it with its full stop. kRefusedCall
// already ends in one; kBrokenHelperText does not and gets it added.
QString calculationFailed(const QString& why) {
    return kCalculationFailed + QStringLiteral("\n\nThe function failed: ") + why;
}

const QString kRefusedCall = QStringLiteral(
    "a refused system call (a user function may not start programs, reach the network or change files).");

// Every failure says why below the window's own message; the table stays as
// it was and the next "Calc" works.
TEST_F(FunctionLineCalc, MessagesLeaveTheTableAsItWasAndTheProgramGoesOn) {
    // One failing "Calc" with what the user must read. The messages are compared in order, since
    // some failures show two of them.
    struct Case {
        const char* what;
        QString memo, x0, x1;
        QString compiler;
        // The library that the fake compiler delivers, whatever the memo says.
        const char* library;
        QStringList messages;
        bool compiled; // the compiler ran
        const char* atLoad = nullptr; // the library's start-up code forges a reply with this code
    };
    const QString fake = QStringLiteral(USERFN_FAKE_COMPILER);
    // With the fake compiler the memo does not cause the run-time faults; the lower bound does, as
    // the first argument sampled. 1001 gives the arithmetic fault, 1004 run-time error 200, 1003
    // the endless loop, 2001 the attempt to delete a file and 4003 the forged reply. Cases marked
    // false are refused before a compiler is started.
    const std::vector<Case> cases{
        {"no compiler",
         "Result:=1/x;",
         "1",
         "2",
         root.path("no-fpc"),
         USERFN_FIXTURE,
         {"Missing DCC32.Exe", kCompileFailed},
         false},
        {"compile error",
         "z1:=x;\n  Result:=SYNTAX;",
         "1",
         "2",
         fake,
         USERFN_FIXTURE,
         {kCompileFailed + "\n\nLine 2, column 11: Identifier not found \"SYNTAX\""},
         true},
        {"missing bound", "Result:=1/x;", "1", "", fake, USERFN_FIXTURE, {"Missing Xbegin or Xend"}, false},
        {"bound no number",
         "Result:=1/x;",
         "1",
         "2x",
         fake,
         USERFN_FIXTURE,
         {conversionErrorText("2x")},
         false},
        {"no entry",
         "Result:=1/x;",
         "1",
         "2",
         fake,
         LIBRARY_WITHOUT_ENTRY,
         {kCompileFailed + "\n\nThe library has no entry ZavislePromX."},
         true},
        {"start-up code that fails",
         "Result:=1/x;",
         "1",
         "2",
         fake,
         USERFN_FIXTURE,
         {kCalculationFailed + "\n\nThe library was built, but its own code failed while it was loaded: " +
          userfn::kBrokenHelperText + "."},
         true,
         "4003"},
        {"integer division by zero",
         "Result:=1/x;",
         "1001",
         "1002",
         fake,
         USERFN_FIXTURE,
         {calculationFailed("arithmetic fault (such as an integer division by zero).")},
         true},
        {"run-time error",
         "Result:=1/x;",
         "1004",
         "1005",
         fake,
         USERFN_FIXTURE,
         {calculationFailed("run-time error 200: Division by zero.")},
         true},
        {"endless loop",
         "Result:=1/x;",
         "1003",
         "1004",
         fake,
         USERFN_FIXTURE,
         {calculationFailed("no result within 1 s.")},
         true},
        {"deleting a file",
         "Result:=1/x;",
         "2001",
         "2002",
         fake,
         USERFN_FIXTURE,
         {calculationFailed(kRefusedCall)},
         true},
        {"a reply of its own",
         "Result:=1/x;",
         "4003",
         "4004",
         fake,
         USERFN_FIXTURE,
         {calculationFailed(userfn::kBrokenHelperText + ".")},
         true},
        {"a text that ends the library",
         "Result:=1/x;\nend;\nbegin\nend.",
         "1",
         "2",
         fake,
         USERFN_FIXTURE,
         {"The function text must not end the library", kCompileFailed},
         false},
        {"#",
         "Result:=1/x; # note",
         "1",
         "2",
         fake,
         USERFN_FIXTURE,
         {"Character # is not allowed in function"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removed for each case, so that a log found afterwards comes from this "Calc".
        QFile::remove(compilerLog);
        settings.compilerPath = c.compiler;
        // Starts from an empty environment, because otherwise the forged reply of one case would
        // carry over into the following ones.
        settings.extraHelperEnvironment = QProcessEnvironment();
        if (c.atLoad) settings.extraHelperEnvironment.insert("USERFN_FORGE_AT_LOAD", c.atLoad);
        panel->setUserFunctionSettings(settings);
        qputenv("FAKE_LIBRARY", c.library);
        fill(c.memo, c.x0, c.x1);
        // A copy, taken after the fields are filled, so the comparison below covers the effect of
        // "Calc" alone.
        const TextTable before = functions();
        ui.messages.clear();
        w->findChild<QPushButton*>("Button8")->click();
        EXPECT_EQ(ui.messageTexts(), c.messages);
        EXPECT_TRUE(functions() == before);
        EXPECT_EQ(QFile::exists(compilerLog), c.compiled);
    }
    // The program and the helper go on.
    settings.compilerPath = fake;
    // Undoes what the last case set, so this run differs from a first "Calc" just by the failures
    // before it.
    settings.extraHelperEnvironment = QProcessEnvironment();
    panel->setUserFunctionSettings(settings);
    qputenv("FAKE_LIBRARY", USERFN_FIXTURE);
    ui.messages.clear();
    calc("Result:=1/x;", "1", "2");
    EXPECT_EQ(ui.messageTexts(), QStringList());
    EXPECT_EQ(cell(3, 1), "1");
}

// A compile folder that other users can write: the library built there is
// not loaded, and the user is told why.
TEST_F(FunctionLineCalc, ALibraryInAFolderOthersCanWriteIsNotLoaded) {
    // Created beforehand, since its permissions have to be changed before "Calc" builds in it.
    // Write access for others is added to the present rights, so the owner can still build there.
    const QString compileDir = root.mkdir("Data/Compile");
    ASSERT_TRUE(QFile::setPermissions(compileDir, QFile::permissions(compileDir) | QFile::WriteOther));
    calc("Result:=1/x;", "1", "2");
    EXPECT_EQ(ui.messageTexts(), QStringList{kCompileFailed + "\n\nOther users can write " + compileDir +
                                             ": a user function is not loaded from there."});
    // The first sample cell is still empty, so the refusal came before a result was stored.
    EXPECT_EQ(functions().cell(3, 1), QString());
}

// Free Pascal builds the memo as it stands; 0/0 is NAN with the floating-point
// faults masked, and y = x elsewhere (worked by hand). Then what the user
// reads of the real compiler and helper: the compiler's error where it stands
// in the formula as typed (a missing ")" is found at the formula's end); a
// function that tries to delete a file and start a shell gets no further than
// its first try (the file stays, no shell runs); a class constructor, which
// runs when the library loads, that tries the same.
TEST_F(FunctionLineCalc, TheRealCompilerBuildsAndSamplesTheFormula) {
    settings.compilerPath = QStringLiteral("/usr/bin/fpc");
    // The real compiler and helper get far more time than the fake one, so that a slow machine
    // does not turn a good formula into a time-out.
    settings.compileSeconds = 60;
    settings.evaluationSeconds = 10;
    // A missing compiler makes the test fail with the name of the package instead of skipping it
    // unnoticed.
    ASSERT_FALSE(userfn::resolvedCompiler(settings).isEmpty())
        << "Free Pascal (package fp-compiler) is missing";
    panel->setUserFunctionSettings(settings);
    calc("  z1:=x*x;\n  Result:=z1/x;", "0", "1");
    ASSERT_EQ(ui.messageTexts(), QStringList());
    // At x = 0 the formula is 0 / 0, and the sampling goes on to the next row instead of stopping.
    EXPECT_EQ(cell(3, 1), "NAN");
    EXPECT_EQ(cell(2, 2), "0.0001");
    // The step is (1 - 0) / 10000 = 0.0001, and x * x / x gives x back.
    EXPECT_EQ(cell(3, 2), "0.0001");
    // Compares the two cells as text at the last sample, so result and argument must also be
    // written in the same number format.
    EXPECT_EQ(cell(3, 10000), cell(2, 10000));

    // Two witnesses outside the program: the file must keep its content, and the marker would
    // exist if the shell had run.
    const QString victim = root.writeBytes("victim.txt", "keep me"), marker = root.path("marker");
    const QString hostile =
        "DeleteFile('" + victim + "');\nExecuteProcess('/bin/sh', ['-c', 'echo started > " + marker + "']);";
    // Lines and columns count within the memo, not the generated source. "Result:=sin(x/100" has
    // 17 characters, so the missing bracket is reported at column 18. The last memo closes the
    // function early to declare a class whose constructor runs at loading; it ends inside a
    // further function, so that the "end;" added after the memo closes that one.
    const struct {
        const char* what;
        QString memo;
        QString message;
    } cases[] = {
        {"a missing bracket", "Result:=sin(x/100",
         kCompileFailed + "\n\nLine 1, column 18: Syntax error, \")\" expected but \"END\" found"},
        {"an unknown name", "z1:=x;\n  Result:=y;",
         kCompileFailed + "\n\nLine 2, column 11: Identifier not found \"y\""},
        {"deleting a file", hostile + "\nResult:=x;", calculationFailed(kRefusedCall)},
        {"deleting a file while loading",
         "Result:=x;\nend;\ntype TStart = class\n  class constructor Create;\nend;\nclass constructor "
         "TStart.Create;\nbegin\n" +
             hostile + "\nend;\nfunction Unused(x:Double):Double;\nbegin\n  Result:=x;",
         kCalculationFailed +
             "\n\nThe library was built, but its own code failed while it was loaded: " + kRefusedCall},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fill(c.memo, "0", "1");
        const TextTable before = functions();
        ui.messages.clear();
        w->findChild<QPushButton*>("Button8")->click();
        EXPECT_EQ(ui.messageTexts(), QStringList{c.message});
        // Checked after each case and not just the message, because a refusal that is reported too
        // late would still have changed the disk.
        EXPECT_EQ(root.readBytes("victim.txt"), QByteArray("keep me"));
        EXPECT_FALSE(QFile::exists(marker));
        EXPECT_TRUE(functions() == before);
    }
}

} // namespace
} // namespace tabulo::presentation
