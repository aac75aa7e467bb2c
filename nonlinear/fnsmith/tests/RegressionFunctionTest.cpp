// The editor's run layer: the parameter check, the generated library source,
// the remembered path, the ".fun" files, and the compiler's messages from
// Free Pascal's output to their places under the user's lines.

#include "nonlinear/fnsmith/core/RegressionFunction.h"
#include "nonlinear/fnsmith/core/CompilerMessages.h"
#include "shared/core/TextFile.h"
#include "shared/testing/QtPrinters.h"
#include "shared/testing/TempRoot.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace tabulo;
using namespace tabulo::nonlinear;
using tabulo::testing::TempRoot;

namespace {

// The literals are decoded as UTF-8, so a table row can hold Czech, Greek or emoji text and still
// compare equal to what the code under test reads or writes.
QStringList lines(std::initializer_list<const char*> texts) {
    QStringList out;
    for (const char* t : texts)
        out << QString::fromUtf8(t);
    return out;
}

// Every row is a whole function text. The message list is compared complete and in order, so a
// surplus, repeated or misplaced message fails the row just as a missing one does.
TEST(CheckParametersTest, ReferencesOutsideCommentsNumberTheParameters) {
    const QString missing2 = QStringLiteral("Error: Parameter 2 is missing in regression function");
    const QString none = QStringLiteral("Error: No parameters in regression function");
    // Rows worth tracing: "p[0 2]" yields the digits 0 and 2, read as 2, which with p[1] leaves no
    // gap. "p[1" with its bracket on the next line yields no reference at all, because an index
    // must close on its own line. In "// } f[k]:=p[1];" the brace ends the comment, so p[1] counts
    // and the row passes.
    const struct {
        const char* name;
        QStringList text;
        QStringList messages; // empty: the check passes
    } cases[] = {
        {"first line counts", lines({"f[k]:=p[1];"}), {}},
        {"p[k+1] is parameter 1", lines({"f[k]:=p[k+1];"}), {}},
        {"blanks inside", lines({"f[k]:=P[ 2 ]*p[1];"}), {}},
        {"an index without digits is none", lines({"f[k]:=p[i];"}), {none}},
        {"end of a longer name", lines({"f[k]:=MAP[3]+p[1]+p[2];"}), {}},
        {"digits joined, leading zeros dropped", lines({"f[k]:=p[0 2]+p[1];"}), {}},
        {"1 and 3 without 2", lines({"f[k]:=p[1]+p[3];"}), {missing2}},
        {"braces", lines({"f[k]:=p[1]+p[3]; { p[2] }"}), {missing2}},
        {"parenthesis star", lines({"f[k]:=p[1]+(* p[2] *)p[3];"}), {missing2}},
        {"line comment", lines({"f[k]:=p[1]+p[3]; // p[2]", "g:=0;"}), {missing2}},
        {"block over lines", lines({"(* p[2]", "   p[2] *) f[k]:=p[1]+p[3];"}), {missing2}},
        {"brace block over lines ends", lines({"{ p[9]", "p[9] } f[k]:=p[1]+p[2];"}), {}},
        {"a closing brace ends a line comment", lines({"// } f[k]:=p[1];"}), {}},
        {"a line comment ends with its line", lines({"// p[2]", "f[k]:=p[1];"}), {}},
        {"no closing bracket on the line", lines({"f[k]:=p[1", "];"}), {none}},
        {"only comments", lines({"{p[1]}", "//p[1]"}), {none}},
        {"zero refused",
         lines({"f[k]:=p[0]+p[1];"}),
         {QStringLiteral("Error: Parameter 0 is out of range 1..500")}},
        {"above 500 refused once",
         lines({"f[k]:=p[501]+p[1]+P[501];"}),
         {QStringLiteral("Error: Parameter 501 is out of range 1..500")}},
        {"a long number is no overflow",
         lines({"f[k]:=p[99999999999999999999]+p[1];"}),
         {QStringLiteral("Error: Parameter 99999999999999999999 is out of range 1..500")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ParameterCheck check = CheckParameters(c.text);
        EXPECT_EQ(check.messages, c.messages);
        // The flag must agree with the list: a check passes exactly when it has nothing to say.
        EXPECT_EQ(check.ok, c.messages.isEmpty());
    }
    // 500 is the last parameter number.
    const ParameterCheck last = CheckParameters(lines({"f[k]:=p[500];"}));
    // Each unused number below the largest gets its own message, so p[500] alone leaves 1 to 499
    // missing, which makes 499 messages with the lowest number first.
    EXPECT_EQ(last.messages.size(), 499);
    EXPECT_EQ(last.messages.first(), QStringLiteral("Error: Parameter 1 is missing in regression function"));
}

TEST(RegressionFunctionTest, TemplateSourceMatchesGoldenInWindows1250WithCrLf) {
    TempRoot root;
    const QString dpr = root.path(QStringLiteral("Funkce.dpr"));
    // Blank lines (also blanks only) are left out of the source.
    QStringList text = regressionFunctionTemplate();
    // The inserted line has blanks only and the golden file has no counterpart for it, so the byte
    // comparison below fails if such a line reaches the source.
    text.insert(3, QStringLiteral("   "));
    ASSERT_TRUE(writeTextLines(dpr, regressionLibrarySource(text)));
    // The golden file is the expected file byte for byte: Windows-1250, CR LF.
    QFile golden(TempRoot::sourceDir() + QStringLiteral("/nonlinear/fnsmith/tests/golden/Funkce.dpr"));
    // An unopened golden file would read as empty and show up as a confusing difference in
    // content, so the test stops here instead.
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    const QByteArray bytes = root.readBytes(QStringLiteral("Funkce.dpr"));
    EXPECT_EQ(bytes, golden.readAll());
    // The trailer is also pinned apart from the golden file, so changing that file along with the
    // code does not hide a broken trailer. The blank after "exports" belongs to the expected
    // bytes: the library source is written untrimmed, unlike a ".fun" file.
    EXPECT_TRUE(bytes.contains("\r\nexports \r\nSFunkce;\r\nbegin\r\nend.\r\n"));
    // The template passes its own parameter check (p[1]..p[3] in the body).
    EXPECT_TRUE(CheckParameters(regressionFunctionTemplate()).ok);
}

TEST(RegressionFunctionTest, RememberedPathNamesAnExistingFunctionFileOrNothing) {
    TempRoot root;
    const QString compile = root.mkdir(QStringLiteral("Data/Compile")) + QLatin1Char('/');
    // The upper-case suffix is deliberate: the path must be accepted whatever the case of ".fun".
    const QString fun = root.writeBytes(QStringLiteral("Data/RegFce/Exp.FUN"), "f[k]:=p[1];\r\n");
    // This file exists, so its row below can be refused only for its suffix and not for being
    // missing.
    root.writeBytes(QStringLiteral("Data/RegFce/Exp.txt"), "x\r\n");
    // This has to come before the loop, whose first round creates the file.
    EXPECT_EQ(lastFunctionPath(compile), QString()) << "no LastPathRegFce.txt";
    // The line end after the path is optional, as the first two rows show. A missing function, a
    // wrong suffix, a folder and an empty file all give an empty path.
    const struct {
        QByteArray content;
        QString expected;
    } cases[] = {
        {fun.toUtf8() + "\r\n", fun},
        {fun.toUtf8(), fun},
        {root.path(QStringLiteral("Data/RegFce/Gone.fun")).toUtf8() + "\r\n", QString()},
        {root.path(QStringLiteral("Data/RegFce/Exp.txt")).toUtf8() + "\r\n", QString()},
        {root.path(QStringLiteral("Data/RegFce")).toUtf8() + "\r\n", QString()},
        {"", QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content.toStdString());
        root.writeBytes(QStringLiteral("Data/Compile/LastPathRegFce.txt"), c.content);
        EXPECT_EQ(lastFunctionPath(compile), c.expected);
    }
    // The last row left an empty file behind, so this call has to replace an existing file and not
    // just create one.
    ASSERT_TRUE(rememberFunctionPath(compile, fun));
    // The expected bytes are UTF-8, which equals the Windows-1250 form as long as the temporary
    // folder's path is plain ASCII.
    EXPECT_EQ(root.readBytes(QStringLiteral("Data/Compile/LastPathRegFce.txt")), fun.toUtf8() + "\r\n");
}

TEST(RegressionFunctionTest, FunctionFileKeepsLinesAndTrimsTrailingBlanks) {
    TempRoot root;
    const QString path = root.path(QStringLiteral("f.fun"));
    // Tabs count as trailing blanks too. The line holding only a tab becomes empty but is still
    // written, so four lines in give four line ends out, and the indentation stays.
    ASSERT_TRUE(writeFunctionFile(path, lines({"  var   ", "", "\t", "  S:=0; { čas }\t "})));
    // The literal is split after \xe8 because the "a" that follows is a hexadecimal digit and
    // would otherwise be taken into the escape.
    EXPECT_EQ(root.readBytes(QStringLiteral("f.fun")), QByteArray("  var\r\n\r\n\r\n  S:=0; { \xe8"
                                                                  "as }\r\n"));
}

// The function's file and the remembered path keep what Windows-1250
// cannot carry (a Greek comment, a folder in Cyrillic), written UTF-8 after
// a byte-order mark; the Czech comment above stays Windows-1250.
TEST(RegressionFunctionTest, FunctionFileAndLastPathKeepTextsWindows1250CannotCarry) {
    TempRoot root;
    const QString compile = root.mkdir(QStringLiteral("Data/Compile"));
    // The folder and the file name are themselves outside Windows-1250, so the remembered path
    // needs the UTF-8 form as well as the function's text.
    const QString fun = root.mkdir(QStringLiteral("Data/RegFce/Данные")) + QStringLiteral("/λ.fun");
    // The flower lies beyond the 16-bit range: two QChars in the QString, four bytes in UTF-8. It
    // shows that surrogate pairs survive the round trip.
    const QStringList text = lines({"  var", "  S:=0; { λ in nm, 🌸 }"});
    ASSERT_TRUE(writeFunctionFile(fun, text));
    EXPECT_TRUE(root.readBytes(QStringLiteral("Data/RegFce/Данные/λ.fun")).startsWith("\xEF\xBB\xBF"));
    // Equality of the first line also shows that the byte-order mark is taken off on reading.
    EXPECT_EQ(readTextLines(fun).lines, text);
    ASSERT_TRUE(rememberFunctionPath(compile, fun));
    // The compile folder is passed without a closing slash here and with one in the test above;
    // both forms must lead to the same file name.
    EXPECT_EQ(lastFunctionPath(compile), fun);
}

// Free Pascal's output as it comes (3.2.2): banner, progress, messages with
// line and column, the closing summary.
const char* const kFpcOutput =
    "Free Pascal Compiler version 3.2.2+dfsg-20 [2023/03/30] for x86_64\n"
    "Copyright (c) 1993-2021 by Florian Klaempfl and others\n"
    "Target OS: Linux for x86-64\n"
    "Compiling /tmp/x/Data/Compile/Funkce.dpr\n"
    "Funkce.dpr(14,7) Note: Local variable \"j\" not used\n"
    "Funkce.dpr(19,43) Error: Identifier not found \"zz\"\n"
    "Funkce.dpr(16,10) Fatal: Syntax error, \";\" expected but \"identifier K\" found\n"
    "Funkce.dpr(10012,3) Warning: Variable \"q\" does not seem to be initialized\n"
    "Funkce.dpr(27) Fatal: There were 1 errors compiling module, stopping\n"
    "Fatal: Compilation aborted\n"
    "Error: Error while linking\n"
    "Error: /usr/bin/ppcx64 returned an error exitcode\n";

TEST(CompilerMessagesTest, FreePascalOutputInTheEditorsForm) {
    // Columns are dropped, Note becomes Hint and Fatal becomes Error, while the order stays the
    // compiler's. Banner, progress and the closing summary lines disappear, but the linker's error
    // stays although it has no source line.
    EXPECT_EQ(errorFileLines(QString::fromLatin1(kFpcOutput)),
              lines({"Funkce.dpr(14) Hint: Local variable \"j\" not used",
                     "Funkce.dpr(19) Error: Identifier not found \"zz\"",
                     "Funkce.dpr(16) Error: Syntax error, \";\" expected but \"identifier K\" found",
                     "Funkce.dpr(10012) Warning: Variable \"q\" does not seem to be initialized",
                     "Error: Error while linking"}));
}

TEST(CompilerMessagesTest, MessagesReadWithTheirCodeLines) {
    // Seven lines go in and six messages come out: the progress line is no message. The code line
    // is the source line less the 12 header lines, so 14 becomes 2, 15 becomes 3 and 10012 becomes
    // 10000.
    const QList<EditorMessage> read = readCompilerMessages(
        lines({"Funkce.dpr(14) Hint: Local variable \"j\" not used", "Compiling Funkce.dpr",
               "Funkce.dpr(10012) Warning: far down", "Funkce.dpr() Error: no number",
               "Dialogs.pas(9) Warning: in another unit", "Error: Error while linking",
               "Funkce.dpr(15) Error: Identifier not found \"Hint:\""}));
    // The size is asserted because the indexing below would run past the end of a shorter list.
    ASSERT_EQ(read.size(), 6);
    EXPECT_EQ(read[0].codeLine, 2);
    // The text starts right after the closing parenthesis, hence the leading blank. Messages
    // without a usable place in Funkce.dpr keep their whole line, as the entries for the other
    // unit and the linker show.
    EXPECT_EQ(read[0].text, QStringLiteral(" Hint: Local variable \"j\" not used"));
    EXPECT_EQ(read[1].codeLine, 10000) << "no limit on the line number's length";
    EXPECT_EQ(read[2].codeLine, std::nullopt);
    EXPECT_EQ(read[3].codeLine, std::nullopt);
    EXPECT_EQ(read[3].text, QStringLiteral("Dialogs.pas(9) Warning: in another unit"));
    EXPECT_EQ(read[4].text, QStringLiteral("Error: Error while linking"));
    EXPECT_EQ(read[5].codeLine, 3) << "one message for a line, whatever its text quotes";

    QStringList many;
    for (int i = 0; i < 150; ++i)
        many << QStringLiteral("Funkce.dpr(13) Hint: h%1").arg(i);
    // The surplus is cut off without an error, so a flood of hints cannot grow the list past the
    // limit.
    EXPECT_EQ(readCompilerMessages(many).size(), kMaxCompilerMessages);
}

// Code lines here are "var" 1, "k:Integer;" 2, "begin" 3 and "end;" 4. A message goes directly
// under its code line, before any blank line that follows, and several for one line keep their
// given order.
TEST(CompilerMessagesTest, PlacementAndSummary) {
    // Two blank user lines before the third code line do not shift it.
    const QStringList text = lines({"  var", "", "    k:Integer;", "   ", "  begin", "  end;"});
    auto message = [](std::optional<int> line, const char* t) {
        return EditorMessage{QString::fromLatin1(t), line};
    };
    const struct {
        const char* name;
        QList<EditorMessage> messages;
        bool failed;
        QStringList lines; // "" : the text unchanged
        QStringList pane;
    } cases[] = {
        {"no message", {}, false, {}, {QStringLiteral("No errors messages in code text")}},
        {"errors",
         {message(3, " Error: Identifier not found \"zz\""), message(1, " Error: second"),
          message(3, " Error: Syntax error")},
         true,
         lines({"  var", " Error: second", "", "    k:Integer;", "   ", "  begin",
                " Error: Identifier not found \"zz\"", " Error: Syntax error", "  end;"}),
         {QStringLiteral("Error messages in code text")}},
        {"hints only",
         {message(4, " Hint: h")},
         false,
         lines({"  var", "", "    k:Integer;", "   ", "  begin", "  end;", " Hint: h"}),
         {QStringLiteral("Warnings or hints in code text")}},
        {"beyond the last code line and without a line",
         {message(2, " Warning: w"), message(5, " Error: Illegal expression"),
          message(std::nullopt, "Error: link")},
         true,
         lines({"  var", "", "    k:Integer;", " Warning: w", "   ", "  begin", "  end;"}),
         {QStringLiteral("Error messages in code text, other errors:"),
          QStringLiteral(" Error: Illegal expression"), QStringLiteral("Error: link")}},
        {"failed with other errors only",
         {message(std::nullopt, "Error: link")},
         true,
         {},
         {QStringLiteral("No errors messages in code text, other errors:"), QStringLiteral("Error: link")}},
        {"header lines hidden",
         {message(0, " Hint: h"), message(-11, " Hint: h")},
         false,
         {},
         {QStringLiteral("No errors messages in code text")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MessagePlacement p = placeMessages(text, c.messages, c.failed);
        // An empty list in a row stands for "unchanged", which also tells the check of placed
        // below that nothing was inserted.
        const QStringList expected = c.lines.isEmpty() ? text : c.lines;
        EXPECT_EQ(p.lines, expected);
        EXPECT_EQ(p.pane, c.pane);
        EXPECT_EQ(p.placed, c.lines.size() > 0);
        // These are indexes into the text with the messages already inserted, not into the user's
        // original lines.
        for (const qsizetype i : p.messageLines)
            EXPECT_TRUE(p.lines.at(i).startsWith(QLatin1Char(' ')) &&
                        p.lines.at(i).contains(QLatin1Char(':')));
        // The text may grow only by the recorded lines. An insertion left out of the list could
        // not be told from the user's own text later, and a lost user line would show up here too.
        EXPECT_EQ(p.messageLines.size(), p.lines.size() - text.size());
    }
}

} // namespace
