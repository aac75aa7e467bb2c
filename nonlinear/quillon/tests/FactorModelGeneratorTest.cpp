// "Create  function": the generated model source, its parameters and start
// values.

#include "nonlinear/quillon/core/FactorModelling.h"
#include "shared/testing/TempRoot.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace tabulo;
using namespace tabulo::nonlinear;

namespace {

// A state as the window holds it after the loadings: M model variables (data
// columns whose role is "X"; `skipped` data columns in between have "-"), the
// basic matrix, and the loadings of k factors given as texts.
FactorModelState stateWith(int m, const std::vector<std::vector<QString>>& loadings, BasicMatrixType type,
                           std::vector<int> skipped = {}) {
    FactorModelState s;
    // `skipped` holds data-column numbers counted from 1: with m = 4 and {2} there are five data
    // columns, and the model takes 1, 3, 4 and 5.
    const int columns = m + static_cast<int>(skipped.size());
    s.data.resize(columns + 1, 3);
    s.roles.resize(2, columns + 1);
    int i = 0;
    for (int c = 1; c <= columns; ++c) {
        const bool skip = std::find(skipped.begin(), skipped.end(), c) != skipped.end();
        s.roles.setCell(1, c, skip ? QStringLiteral("-") : QStringLiteral("X"));
        // Only model columns advance i, so the names and matrix indices have no gaps: with column
        // 2 skipped, data column 3 becomes V2.
        if (skip) continue;
        ++i;
        s.basic.setCell(i, 0, QStringLiteral("V%1").arg(i));
        s.basic.setCell(0, i, QStringLiteral("V%1").arg(i));
        // Off the diagonal each text spells its own position, "0.12" for (1, 2) and "0.21" for (2,
        // 1). The matrix is therefore not symmetric, and a test can tell which of the two elements
        // was read.
        for (int j = 1; j <= m; ++j)
            s.basic.setCell(i, j, i == j ? QStringLiteral("1") : QStringLiteral("0.%1%2").arg(i).arg(j));
    }
    // The first row sets the number of factors. The other rows need at least as many texts, and
    // there must be m rows, because the loop below indexes them unchecked.
    s.factors = static_cast<int>(loadings.empty() ? 0 : loadings[0].size());
    // Factors are columns and variables are rows. Column 0 and row 0 stay blank here; the names
    // and "p11" headings the tests look for are written by createModelFunction.
    s.loadings.resize(s.factors + 1, m + 1);
    for (int r = 1; r <= m; ++r)
        for (int f = 1; f <= s.factors; ++f)
            s.loadings.setCell(f, r, loadings[r - 1][f - 1]);
    // One row for each of the M*M elements after the heading row, 17 for M = 4.
    s.modelData.resize(2, m * m + 1);
    s.type = type;
    return s;
}

// The folder is local to the call, so callers check the returned lines and the changed state, not
// the files. `s` is modified in place: start values, parameter names and counts are read from it
// afterwards.
QStringList generate(FactorModelState& s, StepResult* result = nullptr) {
    tabulo::testing::TempRoot root;
    QStringList lines;
    const StepResult r = createModelFunction(s, root.path(), &lines);
    if (result) *result = r;
    return lines;
}

// Four variables and one factor sit exactly on the parameter limit: 10 distinct elements against 4
// loadings + 4 specific terms + 2. Skipping data column 2 makes data-column numbers differ from
// model indices.
TEST(FactorModelGeneratorTest, GoldenSourceForFourVariablesAndOneFactor) {
    tabulo::testing::TempRoot root;
    FactorModelState s =
        stateWith(4, {{"0.9"}, {"0.8"}, {"-0.7"}, {"0.6"}}, BasicMatrixType::Covariance, {2});
    // A library from an earlier model must not survive a new source, or the old function could be
    // loaded for the new model; its absence is checked below.
    root.writeBytes(QStringLiteral("Funkce.so"), "an older library");
    ASSERT_TRUE(createModelFunction(s, root.path(), nullptr).ok());
    // Compared byte for byte, so CRLF ends and the blank after "exports" count. Case k is element
    // (i, j) with k = (i - 1) * 4 + j: case 7 is (2, 3), hence p[2]*p[3]. Diagonal cases add the
    // square of p[4 + i], as case 6 does with p[6].
    EXPECT_EQ(root.readBytes(QStringLiteral("Funkce.dpr")),
              QByteArray("library Funkce;\r\n"
                         "  uses SysUtils, Dialogs, Controls;\r\n"
                         "  type\r\n"
                         "    TFce = array of Double;\r\n"
                         "    TYmat = array of Double;\r\n"
                         "    TXmat = array of array of Double;\r\n"
                         "    TXindex = array of Integer;\r\n"
                         "    TParamsFunction = array of Double;\r\n"
                         "\r\n"
                         "procedure SFunkce(Rad:Integer; Y:TYmat; X:TXmat; XIndex:TXIndex;\r\n"
                         "  P:TParamsFunction; var S:Double; var NK:Boolean; var f:TFce);stdcall;\r\n"
                         "\r\n"
                         "  var\r\n"
                         "    k:Integer;\r\n"
                         "  begin\r\n"
                         "    S:=0;\r\n"
                         "    for k:=1 to Rad do\r\n"
                         "      begin\r\n"
                         "        case k of\r\n"
                         "            1: f[k]:=p[1]*p[1]+sqr(p[5]);\r\n"
                         "            2: f[k]:=p[1]*p[2];\r\n"
                         "            3: f[k]:=p[1]*p[3];\r\n"
                         "            4: f[k]:=p[1]*p[4];\r\n"
                         "            5: f[k]:=p[2]*p[1];\r\n"
                         "            6: f[k]:=p[2]*p[2]+sqr(p[6]);\r\n"
                         "            7: f[k]:=p[2]*p[3];\r\n"
                         "            8: f[k]:=p[2]*p[4];\r\n"
                         "            9: f[k]:=p[3]*p[1];\r\n"
                         "           10: f[k]:=p[3]*p[2];\r\n"
                         "           11: f[k]:=p[3]*p[3]+sqr(p[7]);\r\n"
                         "           12: f[k]:=p[3]*p[4];\r\n"
                         "           13: f[k]:=p[4]*p[1];\r\n"
                         "           14: f[k]:=p[4]*p[2];\r\n"
                         "           15: f[k]:=p[4]*p[3];\r\n"
                         "           16: f[k]:=p[4]*p[4]+sqr(p[8]);\r\n"
                         "        end;\r\n"
                         "        S:=S+sqr(f[k]-y[k]);\r\n"
                         "      end;\r\n"
                         "  end;\r\n"
                         "\r\n"
                         "exports \r\n"
                         "  SFunkce;\r\n"
                         "begin\r\n"
                         "end.\r\n"));
    EXPECT_FALSE(QFile::exists(root.path(QStringLiteral("Funkce.so"))));
    // Loadings first, then the specific terms: diagonal minus the squared loading.
    ASSERT_GE(s.startValues.size(), 9u);
    // Slot 0 is skipped because parameters count from 1. The doubles are compared exactly, which
    // holds only while the generator's arithmetic rounds like the expressions here.
    EXPECT_EQ(std::vector<double>(s.startValues.begin() + 1, s.startValues.begin() + 9),
              (std::vector<double>{0.9, 0.8, -0.7, 0.6, 1 - 0.9 * 0.9, 1 - 0.8 * 0.8, 1 - 0.7 * 0.7,
                                   1 - 0.6 * 0.6}));
    // The vector has 11 slots although slot 0 and the eight parameters need only 9, so its size
    // must not be taken as the parameter count.
    EXPECT_EQ(s.startValues.size(), 5u * 2u + 1u);
    EXPECT_EQ(s.loadingParameters, 4);
    EXPECT_TRUE(s.allLoadingsFree);
    // Model rows: the data-column numbers (column 2 is not in the model) and the element.
    EXPECT_EQ(s.modelData.cell(0, 1), QStringLiteral("    1     1         "));
    EXPECT_EQ(s.modelData.cell(0, 2), QStringLiteral("    1     3         "));
    EXPECT_EQ(s.modelData.cell(0, 16), QStringLiteral("    5     5         "));
    // Rows run along i first: row 2 is element (1, 2) and row 5 is (2, 1), which the unsymmetric
    // texts tell apart.
    EXPECT_EQ(s.modelData.cell(1, 2), QStringLiteral("0.12"));
    EXPECT_EQ(s.modelData.cell(1, 5), QStringLiteral("0.21"));
    EXPECT_EQ(s.modelRoles.cell(1, 1), QStringLiteral("Y"));
    EXPECT_EQ(s.loadings.cell(1, 0), QStringLiteral("p11"));
    EXPECT_EQ(s.loadings.cell(0, 3), QStringLiteral("V3"));
    // With one factor, index 3 can only be the variable here: this cell is addressed variable
    // first, while `loadings` is addressed factor first.
    EXPECT_EQ(s.paramNames.cell(3, 1), QStringLiteral("p[3]"));
}

// Each case fails a different check: the parameter count, a blank loading, and a text that is no
// number. A blank is an error and does not mean a loading fixed at zero; only "-" does that.
TEST(FactorModelGeneratorTest, TooManyParametersAndEmptyCellsWriteNothing) {
    const struct {
        int m;
        std::vector<std::vector<QString>> loadings;
        QString message;
    } cases[] = {
        // 6 distinct elements against 3 loadings + 3 specific terms + 2.
        {3, {{"0.5"}, {"0.5"}, {"0.5"}}, QStringLiteral("NoRow<NoParam+2")},
        {4, {{"0.5"}, {" "}, {"0.5"}, {"0.5"}}, QStringLiteral("Empty Cell \rRow V2\rCol p11")},
        {4,
         {{"0.5"}, {"abc"}, {"0.5"}, {"0.5"}},
         QStringLiteral("'abc' is not a valid floating point value")},
    };
    for (const auto& c : cases) {
        tabulo::testing::TempRoot root;
        FactorModelState s = stateWith(c.m, c.loadings, BasicMatrixType::Covariance);
        EXPECT_EQ(createModelFunction(s, root.path(), nullptr).message, c.message);
        // The checks must come before the source is written, so that a refused model leaves no
        // Funkce.dpr behind.
        EXPECT_FALSE(QFile::exists(root.path(QStringLiteral("Funkce.dpr"))));
    }
}

// Free loadings are numbered variable by variable, skipping "-": V1 has p[1], V2 p[2], V3 p[3] and
// p[4], up to p[8] for V5, and the specific terms follow as p[9] to p[13]. The 15 distinct
// elements just meet 8 + 5 + 2. The "-" with blanks around it counts as fixed too.
TEST(FactorModelGeneratorTest, FixedLoadingsRenumberAndAnElementWithoutTermsReadsZero) {
    FactorModelState s =
        stateWith(5, {{"0.9", "-"}, {" - ", "0.8"}, {"0.7", "0.1"}, {"0.6", "0.2"}, {"0.5", "0.3"}},
                  BasicMatrixType::Covariance);
    const QStringList lines = generate(s);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_FALSE(s.allLoadingsFree);
    EXPECT_EQ(s.loadingParameters, 8);
    EXPECT_TRUE(lines.contains(QStringLiteral("            1: f[k]:=p[1]*p[1]+sqr(p[9]);")));
    // V1 loads only on factor 1 and V2 only on factor 2, so element (1, 2) has no product left.
    // The line still needs a right-hand side to be valid Pascal.
    EXPECT_TRUE(lines.contains(QStringLiteral("            2: f[k]:=0;")));
    EXPECT_TRUE(lines.contains(QStringLiteral("            3: f[k]:=p[1]*p[3];")));
    EXPECT_TRUE(lines.contains(QStringLiteral("            7: f[k]:=p[2]*p[2]+sqr(p[10]);")));
    // Case 8 is (2, 3): factor 1 drops out because V2 is fixed there, leaving V2's p[2] times V3's
    // second loading p[4].
    EXPECT_TRUE(lines.contains(QStringLiteral("            8: f[k]:=p[2]*p[4];")));
    EXPECT_TRUE(lines.contains(QStringLiteral("           25: f[k]:=p[7]*p[7]+p[8]*p[8]+sqr(p[13]);")));
    // A fixed loading has no parameter name; the next free one takes the number without a gap.
    EXPECT_EQ(s.paramNames.cell(1, 2), QString());
    EXPECT_EQ(s.paramNames.cell(2, 2), QStringLiteral("p[2]"));
}

// The second loading is fixed, so three loadings are free. Bounds are expected for p[1] to p[3]
// but not for the specific terms from p[4] on, and none at all for a covariance matrix.
TEST(FactorModelGeneratorTest, CorrelationModelsBoundTheLoadingsOnly) {
    for (BasicMatrixType type : {BasicMatrixType::Correlation, BasicMatrixType::Covariance}) {
        FactorModelState s = stateWith(4, {{"0.5"}, {"-"}, {"0.5"}, {"0.5"}}, type);
        const QStringList lines = generate(s);
        // The whole line must match, so the deeper indented "begin" of the loop is not found. The
        // slice between this line and "S:=0;" holds just the bounds, and is empty when the two
        // lines are neighbours.
        const qsizetype begin = lines.indexOf(QStringLiteral("  begin"));
        const qsizetype sum = lines.indexOf(QStringLiteral("    S:=0;"));
        const QStringList bounds = lines.mid(begin + 1, sum - begin - 1);
        if (type == BasicMatrixType::Correlation)
            EXPECT_EQ(bounds, (QStringList{QStringLiteral("    if abs(p[1])>1 then NK:=False;"),
                                           QStringLiteral("    if abs(p[2])>1 then NK:=False;"),
                                           QStringLiteral("    if abs(p[3])>1 then NK:=False;")}));
        else
            EXPECT_TRUE(bounds.isEmpty());
    }
}

TEST(FactorModelGeneratorTest, CaseLabelsStayAlignedAndLongModelsGoIntoNestedProcedures) {
    // Labels end in the same column whatever their length: 8 blanks and 5 digits here, 12 blanks
    // and 1 digit for case 1. 19881 is 141 * 141, the last case of the largest model allowed.
    EXPECT_EQ(factorCaseLine(10000, QStringLiteral("0")), QStringLiteral("        10000: f[k]:=0;"));
    EXPECT_EQ(factorCaseLine(19881, QStringLiteral("0")), QStringLiteral("        19881: f[k]:=0;"));

    // 23 variables: 529 case lines, one more than a procedure takes.
    std::vector<std::vector<QString>> loadings(23, {QStringLiteral("0.5")});
    FactorModelState s = stateWith(23, loadings, BasicMatrixType::Covariance);
    const QStringList lines = generate(s);
    int caseLines = 0;
    for (const QString& l : lines)
        if (l.contains(QStringLiteral(": f[k]:="))) ++caseLines;
    EXPECT_EQ(caseLines, 529);
    const qsizetype first = lines.indexOf(QStringLiteral("  procedure Cases1;"));
    const qsizetype second = lines.indexOf(QStringLiteral("  procedure Cases2;"));
    // The nested procedures use k, so they must stand after its declaration. The assertion also
    // stops the test if Cases1 is absent, before its index is used below.
    ASSERT_GT(first, lines.indexOf(QStringLiteral("    k:Integer;")));
    EXPECT_EQ(lines[first + 3], factorCaseLine(1, QStringLiteral("p[1]*p[1]+sqr(p[24])")));
    // Cases2 starts at case 501. With 23 variables, 500 = 21 * 23 + 17, so this is element (22,
    // 18).
    EXPECT_EQ(lines[second + 3], factorCaseLine(501, QStringLiteral("p[22]*p[18]")));
    // The dispatcher must agree with the blocks of 500: k = 500 gives 0 and calls Cases1, k = 501
    // gives 1 and calls Cases2.
    EXPECT_EQ(
        lines.mid(lines.indexOf(QStringLiteral("        case (k-1) div 500 of")), 4),
        (QStringList{QStringLiteral("        case (k-1) div 500 of"), QStringLiteral("          0: Cases1;"),
                     QStringLiteral("          1: Cases2;"), QStringLiteral("        end;")}));
}

} // namespace
