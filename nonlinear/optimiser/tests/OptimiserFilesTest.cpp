// The optimiser's inputs: the parameter count of a model source, the
// parameter file "ZalPar.par" and the cases read from a model data grid.

#include "nonlinear/optimiser/core/CaseData.h"
#include "nonlinear/optimiser/core/ParameterCount.h"
#include "nonlinear/optimiser/core/StoredParameters.h"
#include "nonlinear/optimiser/tests/LineModel.h"
#include "shared/testing/TempRoot.h"

#include <gtest/gtest.h>

using namespace tabulo;
using namespace tabulo::nonlinear;

namespace {

// Feeds small fixed texts, files and grids to the readers that prepare an optimisation, and checks
// accepted and refused input side by side. Most checks are tables of named rows run through one
// loop, with SCOPED_TRACE naming the row that fails. The parameter file is compared byte for byte
// after writing and then read back. The case data are followed one step further, through
// toModelData(), where the indexes change from 0-based to 1-based.
TEST(CountFunctionParametersTest, CommentAwareAndEveryReference) {
    // The count is the highest index found, not the number of references: p[12] alone gives 12.
    // The two expected values differ where a reference stands inside a comment, as in "{ p[7] }
    // f:=p[1];", which gives 1 when comments are skipped and 7 when they are not.
    const struct {
        const char* name;
        QStringList lines; // the first line is skipped
        int commentAware;
        int everyReference;
    } cases[] = {
        {"plain", {"library Funkce;", "f[k]:=p[1]*p[3]+P[2];"}, 3, 3},
        {"first line skipped", {"p[9]", "f:=p[1];"}, 1, 1},
        {"blanks inside, any name ending in p", {"", "a:=P[ 12 ]+MAP[3];"}, 12, 12},
        {"braces", {"", "{ p[7] } f:=p[1];"}, 1, 7},
        {"parenthesis star", {"", "(* p[7] *) f:=p[2];"}, 2, 7},
        {"line comment", {"", "f:=p[1]; // p[7]", "g:=p[2];"}, 2, 7},
        {"block across lines", {"", "{ start", "p[7]", "end } f:=p[3];"}, 3, 7},
        {"a closing brace ends a line comment too", {"", "// } p[4]"}, 4, 4},
        {"no closing bracket on the line", {"", "f:=p[5", "];"}, 0, 0},
        {"only comments", {"", "{p[1]}", "(*p[2]*)", "//p[3]"}, 0, 3},
        {"none", {"library Funkce;", "begin", "end."}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ParameterCount aware = CountFunctionParameters(c.lines, ParameterScan::CommentAware);
        const ParameterCount every = CountFunctionParameters(c.lines, ParameterScan::EveryReference);
        // A bracket left open on its line is no bad index: that row expects a count of 0 and no
        // error.
        EXPECT_FALSE(aware.badIndex);
        EXPECT_EQ(aware.count, c.commentAware);
        EXPECT_EQ(every.count, c.everyReference);
    }
    // An index has to be a plain whole number within a limit: an expression, nothing, a fraction
    // and 100001 are refused.
    for (const char* bad : {"f:=p[k+1];", "f:=p[];", "f:=p[1.5];", "f:=p[100001];"}) {
        SCOPED_TRACE(bad);
        EXPECT_TRUE(
            CountFunctionParameters({"", QString::fromLatin1(bad)}, ParameterScan::CommentAware).badIndex);
    }
    // A bad index inside a comment is skipped like any other.
    EXPECT_FALSE(CountFunctionParameters({"", "{p[k]} p[2]"}, ParameterScan::CommentAware).badIndex);
}

TEST(StoredParametersTest, WrittenInTheFixedFormAndReadBack) {
    tabulo::testing::TempRoot root;
    const QString path = root.path(QStringLiteral("ZalPar.par"));
    Eigen::VectorXd p(3);
    // A large, a small negative and a zero value cover both exponent signs and the sign column,
    // which holds a blank when the value is not negative.
    p << 238.94212918, -5.5015643181e-4, 0.0;
    ASSERT_TRUE(writeStoredParameters(path, p));
    EXPECT_EQ(
        root.readBytes(QStringLiteral("ZalPar.par")),
        QByteArray("3\r\n 2.38942129180000E+0002\r\n-5.50156431810000E-0004\r\n 0.00000000000000E+0000\r\n"));
    const std::optional<Eigen::VectorXd> back = readStoredParameters(path, 3);
    ASSERT_TRUE(back);
    // Exact equality is possible because the inputs have at most 11 significant digits and the
    // file keeps 15.
    EXPECT_EQ(*back, p);

    // The count on the first line must equal the number `n` the model has; a file for more or
    // fewer parameters is refused whole. Plain line feeds, surrounding blanks and other number
    // forms are accepted.
    const struct {
        const char* name;
        QByteArray bytes;
        int n;
        bool read;
    } cases[] = {
        {"any number text", "2\n1.5\n  -2e3 \n", 2, true},
        {"written for 5, the model has 6", "5\r\n1\r\n2\r\n3\r\n4\r\n5\r\n", 6, false},
        {"written for 6, the model has 5", "6\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n", 5, false},
        {"a value missing", "3\r\n1\r\n2\r\n", 3, false},
        {"a value that is no number", "2\r\n1\r\nabc\r\n", 2, false},
        {"a count that is no number", "two\r\n1\r\n2\r\n", 2, false},
        {"empty", "", 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        root.writeBytes(QStringLiteral("ZalPar.par"), c.bytes);
        EXPECT_EQ(readStoredParameters(path, c.n).has_value(), c.read);
    }
    // A missing file gives no value, just as an unusable one does.
    EXPECT_FALSE(readStoredParameters(root.path(QStringLiteral("missing.par")), 1));
}

TEST(StoredParametersTest, DialogNumberTexts) {
    // Values show seven significant digits with an exponent, percentages eight decimals without
    // one.
    EXPECT_EQ(optimiserValueText(1.2345675), QStringLiteral("1.234568E+00"));
    EXPECT_EQ(optimiserValueText(-0.000123), QStringLiteral("-1.230000E-04"));
    EXPECT_EQ(optimiserPercentText(-4.666666666667), QStringLiteral("-4.66666667"));
    EXPECT_EQ(optimiserPercentText(0.0), QStringLiteral("0.00000000"));
}

TEST(CaseDataTest, TakesRowsWithValuesAndTheExplanatoryColumns) {
    const TextTable data = fixtures::lineModelData();
    const TextTable roles = fixtures::lineModelRoles();
    // The list names grid column 2 as explanatory; the 0 asks for no minimum array length.
    const CaseData cases = readCaseData(data, roles, {2}, 0);
    ASSERT_TRUE(cases.ok());
    // The grid has seven data rows, but the last one has a Y of blanks and is not a case.
    EXPECT_EQ(cases.rad, 6);
    EXPECT_EQ(cases.yColumn, 1);
    // Maps each case to its grid row, so a result can be put back beside the row it came from.
    EXPECT_EQ(cases.xIndex, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    // CaseData counts cases from 0, so item 5 is the sixth case.
    EXPECT_DOUBLE_EQ(cases.y(5), 13.0);
    ASSERT_EQ(cases.x.size(), 1u);
    EXPECT_EQ(cases.x[0], (std::vector<double>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(cases.arrayLength, 7); // at least rad + 1

    const userfn::ModelData d = toModelData(readCaseData(data, roles, {2}, 12));
    EXPECT_EQ(d.rad, 6);
    // The requested length 12 is kept because it exceeds the 7 that six cases need.
    EXPECT_EQ(d.fLength, 12);
    ASSERT_EQ(d.x.size(), 2u);
    // The model's arrays count from 1, with slot 0 unused: column 1, case 3 has x = 3, and y[0]
    // stays 0.
    EXPECT_EQ(d.x[1][3], 3.0);
    EXPECT_EQ(d.y[1], 3.1);
    EXPECT_EQ(d.y[0], 0.0);
    EXPECT_EQ(d.xIndex[6], 6);

    // A blank X drops its row too; a cell that is no number is an error.
    TextTable gaps = data;
    gaps.setCell(2, 2, QString());
    EXPECT_EQ(readCaseData(gaps, roles, {2}, 0).xIndex, (std::vector<int>{1, 3, 4, 5, 6}));
    // The decimal comma is not accepted in a grid cell, and the error quotes the cell as it
    // stands.
    gaps.setCell(1, 3, QStringLiteral("1,5"));
    EXPECT_EQ(readCaseData(gaps, roles, {2}, 0).error,
              QStringLiteral("'1,5' is not a valid floating point value"));
    // Without explanatory columns (the factor model): Y only, X keeps no row.
    TextTable yOnly(2, 3);
    yOnly.setCell(1, 1, QStringLiteral("0.5"));
    yOnly.setCell(1, 2, QStringLiteral("1"));
    TextTable yRole(2, 2);
    yRole.setCell(1, 1, QStringLiteral("Y"));
    const CaseData factor = readCaseData(yOnly, yRole, {0, 0, 0}, 10);
    EXPECT_EQ(factor.rad, 2);
    EXPECT_TRUE(factor.x.empty());
    // One entry although there is no explanatory column: it is the unused column 0 of the 1-based
    // layout.
    EXPECT_EQ(toModelData(factor).x.size(), 1u);
}

} // namespace
