// The parameter references of a model text, with comments skipped or scanned.

#include "shared/userfn/ParameterReferences.h"
#include "shared/testing/QtPrinters.h"

#include <gtest/gtest.h>

using namespace tabulo::userfn;

namespace {

QStringList indices(const QStringList& lines, qsizetype first, CommentRule rule) {
    QStringList out;
    for (const ParameterReference& r : parameterReferences(lines, first, rule))
        out << QString::number(r.line) + QLatin1Char(':') + r.index;
    return out;
}

TEST(ParameterReferencesTest, CommentsSkippedOrScanned) {
    const struct {
        const char* name;
        QStringList lines;
        QStringList skip; // "line:index"
        QStringList scan;
    } cases[] = {
        {"any case, longer names, raw index",
         {"f:=p[ 1 ]+MAP[k+2];"},
         {"0: 1 ", "0:K+2"},
         {"0: 1 ", "0:K+2"}},
        {"braces and parenthesis star", {"{p[1]} (*p[2]*) p[3]"}, {"0:3"}, {"0:1", "0:2", "0:3"}},
        {"block across lines", {"(* p[1]", "p[2] *) p[3]"}, {"1:3"}, {"0:1", "1:2", "1:3"}},
        {"line comment ends with the line", {"// p[1]", "p[2]"}, {"1:2"}, {"0:1", "1:2"}},
        {"a closing brace ends a line comment", {"// } p[1]"}, {"0:1"}, {"0:1"}},
        // No "]" on the line: no reference, but a comment further on still opens.
        {"unclosed reference", {"p[1 { p[2", "p[3] } p[4]"}, {"1:4"}, {"1:3", "1:4"}},
        {"scan continues after the bracket", {"p[1}]p[2]"}, {"0:1}", "0:2"}, {"0:1}", "0:2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(indices(c.lines, 0, CommentRule::Skip), c.skip);
        EXPECT_EQ(indices(c.lines, 0, CommentRule::Scan), c.scan);
    }
    // Lines before the first one scanned are not read, not even their comments.
    EXPECT_EQ(indices({"{ p[1]", "p[2]"}, 1, CommentRule::Skip), QStringList{"1:2"});
}

} // namespace
