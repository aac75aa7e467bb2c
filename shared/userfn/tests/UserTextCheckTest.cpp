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

} // namespace
