// The check of a user's text before it goes into a generated library source:
// the ways a text can end the library, and the legitimate code that must pass.

#include "shared/userfn/UserTextCheck.h"

#include <gtest/gtest.h>

using namespace tabulo::userfn;

namespace {

TEST(UserTextCheckTest, ATextThatEndsTheLibraryIsRefused) {
    const struct {
        const char* what;
        QStringList lines;
    } cases[] = {
        {"own main block", {"Result:=x;", "end;", "begin", "  DeleteFile('a');", "end."}},
        {"upper case, blanks", {"Result:=x; END ."}},
        {"comment between", {"Result:=x; end {here} (* and here *) ."}},
        {"line end between", {"Result:=x; end", "", "."}},
        {"after a string", {"s:='x'; end."}},
        {"own exports", {"Result:=x;", "end;", "exports ZavislePromX;"}},
        {"exports in any case", {"Result:=x; end; EXPORTS F;"}},
        {"after an unclosed string", {"s:='abc", "end."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(endsLibraryEarly(c.lines));
    }
}

TEST(UserTextCheckTest, LegitimateCodePasses) {
    const struct {
        const char* what;
        QStringList lines;
    } cases[] = {
        {"blocks ended by end;",
         {"  var", "    k:Integer;", "  begin", "    for k:=1 to Rad do", "      begin",
          "        f[k]:=p[1];", "      end;", "  end;"}},
        {"case with end",
         {"case k of 1: Result:=x; end;", "if x>0 then begin Result:=1 end else Result:=2;"}},
        {"names that contain the words", {"exportsX:=1; endY:=2; Result:=exportsX+endY;", "x:=r.endpoint;"}},
        {"words in comments", {"{ end. exports }", "(* end.", "exports *)", "// end. exports", "Result:=x;"}},
        {"words in strings", {"s:='end.'; t:='exports'; u:='it''s end.';", "Result:=Length(s);"}},
        {"escaped identifiers", {"&end:=1; &exports:=2; x:=r.&end.y;"}},
        {"a number after end", {"if a then begin x:=1 end; y:=1.5;"}},
        {"nothing", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(endsLibraryEarly(c.lines));
    }
}

// Directives that define macros, bring in other files or change how the text
// is read are refused, in either comment form and any case: a macro can end
// the library out of sight of the check, an include can put any file's text
// (or, with %NAME%, the compiling user's environment) into the library.
TEST(UserTextCheckTest, DirectivesThatDefineMacrosOrBringInFilesAreRefused) {
    const struct {
        const char* what;
        QStringList lines;
        const char* directive;
    } cases[] = {
        {"a macro that ends the library",
         {"{$MACRO ON}{$DEFINE finish:=end.}", "Result:=x; finish"},
         "MACRO"},
        {"define alone", {"{$define FINISH}", "Result:=x;"}, "DEFINE"},
        {"the other comment form", {"(*$Macro On*)", "Result:=x;"}, "MACRO"},
        {"an include", {"Result:=x;", "{$I /home/user/.ssh/id_rsa}"}, "I"},
        {"an include of the environment", {"s:={$I %HOME%};", "Result:=Length(s);"}, "I"},
        {"include spelled out", {"{$include other.inc}"}, "INCLUDE"},
        {"in a list of switches", {"{$R+,I other.inc}"}, "I"},
        {"a blank before the name", {"{$ DEFINE x}"}, "DEFINE"},
        {"link", {"{$L code.o}", "{$LINK code.o}"}, "L"},
        {"link library", {"{$LINKLIB c}"}, "LINKLIB"},
        {"resource", {"{$R data.res}"}, "R"},
        {"resource spelled out", {"{$RESOURCE data.res}"}, "RESOURCE"},
        {"search path", {"{$UNITPATH /tmp}"}, "UNITPATH"},
        {"a mode switch", {"{$MODESWITCH NESTEDCOMMENTS}", "{ { } end. }"}, "MODESWITCH"},
        {"compile-time variable", {"{$SETC x := 1}"}, "SETC"},
        // Free Pascal reads these as the files "-x", "%HOME%" and "+" and the resource "+.res".
        {"a file whose name starts with a sign", {"{$I -x}"}, "I"},
        {"the environment after a blank", {"{$I  %HOME%}"}, "I"},
        {"a sign, then more", {"{$R + data}"}, "R"},
        {"a sign on the next line", {"{$I", "-}"}, "I"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(refusedDirective(c.lines), QString::fromLatin1(c.directive));
        EXPECT_EQ(userTextProblem(c.lines),
                  QStringLiteral("The function text must not use the compiler directive $") +
                      QString::fromLatin1(c.directive) +
                      QStringLiteral(": a function may not define macros, bring in other files or change how "
                                     "its text is read"));
    }
}

TEST(UserTextCheckTest, OtherDirectivesAndLookAlikesPass) {
    const struct {
        const char* what;
        QStringList lines;
    } cases[] = {
        {"the switches of the same letters", {"{$I-}{$R+}{$L-}", "(*$I+,R-*)", "Result:=x;"}},
        {"blanks before the sign", {"{$I -}{$R +}{$L\t-}", "(*$I  +, R - *)", "Result:=x;"}},
        {"conditionals and messages",
         {"{$IFDEF DEBUG}", "Result:=0;", "{$ELSE}", "Result:=x;", "{$ENDIF}", "{$MESSAGE 'hi'}"}},
        {"checks", {"{$RANGECHECKS ON}{$IOCHECKS OFF}{$INLINE ON}"}},
        {"not a directive", {"{ $DEFINE x }", "// {$I file}", "s:='{$I file}';", "Result:=x;"}},
        {"names that start alike", {"{$IFOPT R+}Result:=1;{$ENDIF}"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(refusedDirective(c.lines).isEmpty()) << refusedDirective(c.lines).toStdString();
        EXPECT_TRUE(userTextProblem(c.lines).isEmpty());
    }
    EXPECT_EQ(userTextProblem({QStringLiteral("Result:=x; end.")}), kEndsLibraryText);
}

// The switches with a blank before the sign reach the compiler with the sign
// by its letter, where Free Pascal reads them as switches and not as the
// files "-" or "+.res"; the lines keep their lengths, so the compiler's
// columns are those of the text as typed. Strings, comments and every other
// text stay as they are.
TEST(UserTextCheckTest, SwitchSignsStandByTheirLetterForTheCompiler) {
    const struct {
        QStringList typed, compiled;
    } cases[] = {
        {{"{$I -}Result:=x;"}, {"{$I- }Result:=x;"}},
        {{"  {$R  +}", "Result:=x;"}, {"  {$R+  }", "Result:=x;"}},
        {{"(*$I -, R +*) {$q -}"}, {"(*$I- , R+ *) {$q -}"}},
        {{"{$I-}{$R+}{$IFOPT R+}", "{$ENDIF}"}, {"{$I-}{$R+}{$IFOPT R+}", "{$ENDIF}"}},
        {{"s:='{$I -}'; // {$I -}", "{ {$R +} }"}, {"s:='{$I -}'; // {$I -}", "{ {$R +} }"}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.join(QLatin1Char('|')).toStdString());
        EXPECT_EQ(withSwitchSignsClosedUp(c.typed), c.compiled);
    }
}

// A model text of the factor and mapping windows ends the library by right;
// only its directives are refused.
TEST(UserTextCheckTest, AWholeLibraryTextIsCheckedForItsDirectivesOnly) {
    const QStringList library{"library Funkce;", "begin", "end."};
    EXPECT_TRUE(libraryTextProblem(library).isEmpty());
    EXPECT_FALSE(userTextProblem(library).isEmpty());
    EXPECT_EQ(libraryTextProblem({"library Funkce;", "const Home = {$I %HOME%};", "begin", "end."}),
              QStringLiteral("The function text must not use the compiler directive $I: a function may not "
                             "define macros, bring in other files or change how its text is read"));
}

} // namespace
