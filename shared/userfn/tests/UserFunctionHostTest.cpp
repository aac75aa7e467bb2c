// The helper program and its client, on stand-in libraries built by the C++
// compiler (the Pascal compiler's own libraries are tested in
// RealCompilerTest.cpp).

#include "shared/userfn/UserFunctionHost.h"
#include "shared/testing/TempRoot.h"

#include <QFile>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace tabulo::userfn;

namespace {

UserFunctionSettings quickSettings() {
    UserFunctionSettings s = UserFunctionSettings::load();
    s.evaluationSeconds = 1;
    return s;
}

TEST(UserFunctionHostTest, EvaluatesBatchesOfOneAndTwoArguments) {
    FunctionOfX f(quickSettings());
    ASSERT_TRUE(f.load(QStringLiteral(USERFN_FIXTURE)).loaded());
    const std::vector<double> x{4.0, -0.5, 0.0, 1e300};
    std::vector<double> y(x.size());
    ASSERT_TRUE(f.evaluate(x.data(), y.data(), x.size()).ok);
    EXPECT_EQ(y[0], 0.25);
    EXPECT_EQ(y[1], -2.0);
    EXPECT_EQ(y[2], std::numeric_limits<double>::infinity());
    EXPECT_EQ(y[3], 1e-300);
    // An empty batch is a valid request.
    EXPECT_TRUE(f.evaluate(nullptr, nullptr, 0).ok);

    FunctionOfXY g(quickSettings());
    ASSERT_TRUE(g.load(QStringLiteral(USERFN_FIXTURE)).loaded());
    const std::vector<double> gx{1, 2, 3}, gy{0.5, 0.25, -1};
    std::vector<double> z(3);
    ASSERT_TRUE(g.evaluate(gx.data(), gy.data(), z.data(), 3).ok);
    EXPECT_EQ(z, (std::vector<double>{10.5, 20.25, 29}));
}

// Each fault ends only the helper: the call fails with its reason, and the
// next call runs in a new helper.
TEST(UserFunctionHostTest, FaultsEndOnlyTheHelperAndTheNextCallWorks) {
    const struct {
        double code;
        const char* reason;
    } cases[] = {
        {1001, "arithmetic fault (such as an integer division by zero)"},
        {1002, "invalid memory access"},
        {1003, "no result within 1 s"},
        {1004, "run-time error 200: Division by zero"},
        {1005, "the function ended the program (exit code 3)"},
    };
    FunctionOfX f(quickSettings());
    ASSERT_TRUE(f.load(QStringLiteral(USERFN_FIXTURE)).loaded());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        const qint64 before = f.host().helperProcessId();
        const double x[2] = {2.0, c.code};
        double y[2] = {0, 0};
        const CallResult r = f.evaluate(x, y, 2);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.reason, QString::fromLatin1(c.reason));
        const double again = 8.0;
        double result = 0;
        ASSERT_TRUE(f.evaluate(&again, &result, 1).ok);
        EXPECT_EQ(result, 0.125);
        EXPECT_NE(f.host().helperProcessId(), before);
    }
}

TEST(UserFunctionHostTest, LoadFailuresAreTold) {
    tabulo::testing::TempRoot root;
    FunctionOfX f(quickSettings());
    EXPECT_EQ(f.load(root.path(QStringLiteral("none.so"))).status, LoadStatus::NotLoadable);
    const QString text = root.writeBytes(QStringLiteral("text.so"), "no library");
    EXPECT_EQ(f.load(text).status, LoadStatus::NotLoadable);
    double y = 0, x = 1;
    EXPECT_FALSE(f.evaluate(&x, &y, 1).ok); // nothing is called after a failed load

    ModelFunction m(quickSettings());
    const LoadResult missing = m.load(QStringLiteral(USERFN_FIXTURE_OTHER));
    EXPECT_EQ(missing.status, LoadStatus::MissingEntry);
    EXPECT_EQ(missing.reason, QStringLiteral("the library has no entry SFunkce"));

    UserFunctionSettings noHelper = quickSettings();
    noHelper.helperPath = root.path(QStringLiteral("tabulo-userfn"));
    FunctionOfX g(noHelper);
    EXPECT_EQ(g.load(QStringLiteral(USERFN_FIXTURE)).status, LoadStatus::HelperMissing);
}

// The helper loads a private copy, so a library rebuilt under the same name is
// the new one, and the built file may go while it is in use.
TEST(UserFunctionHostTest, RebuiltLibraryUnderTheSameNameIsLoadedAnew) {
    tabulo::testing::TempRoot root;
    const QString path = root.path(QStringLiteral("zFunkce.so"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(USERFN_FIXTURE), path));
    FunctionOfX first(quickSettings());
    ASSERT_TRUE(first.load(path).loaded());
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::copy(QStringLiteral(USERFN_FIXTURE_OTHER), path));
    FunctionOfX second(quickSettings());
    ASSERT_TRUE(second.load(path).loaded());
    const double x = 4;
    double a = 0, b = 0;
    ASSERT_TRUE(first.evaluate(&x, &a, 1).ok);
    ASSERT_TRUE(second.evaluate(&x, &b, 1).ok);
    EXPECT_EQ(a, 0.25);
    EXPECT_EQ(b, 8.0);
}

TEST(UserFunctionHostTest, ModelGetsItsDataOnceAndAgainAfterAFault) {
    ModelFunction m(quickSettings());
    ASSERT_TRUE(m.load(QStringLiteral(USERFN_FIXTURE)).loaded());
    ModelData data;
    data.rad = 3;
    data.y = {0, 1, 2, 4, 0};
    data.x = {{}, {0, 1, 2, 3, 0}};
    data.xIndex = {0, 1000, 2000, 3000, 0};
    data.fLength = 5;
    ASSERT_TRUE(m.setData(data).ok);

    // f[k] = p1 + p2 x[k] + xIndex[k]/1000 = 2k with p = (., 0, 1, 0).
    const std::vector<double> p{0, 0, 1, 0};
    ModelValue v;
    ASSERT_TRUE(m.evaluate(p.data(), p.size(), v, true).ok);
    EXPECT_TRUE(v.nk);
    EXPECT_EQ(v.s, 9); // f = 2, 4, 6 against y = 1, 2, 4
    ASSERT_EQ(v.f.size(), 5u);
    EXPECT_EQ(v.f[1], 2);
    EXPECT_EQ(v.f[3], 6);

    const std::vector<double> inadmissible{0, -1, 1, 0};
    ASSERT_TRUE(m.evaluate(inadmissible.data(), inadmissible.size(), v).ok);
    EXPECT_FALSE(v.nk);

    const std::vector<double> crash{0, 0, 1, 1002};
    const CallResult r = m.evaluate(crash.data(), crash.size(), v);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.reason, QStringLiteral("invalid memory access"));
    ASSERT_TRUE(m.evaluate(p.data(), p.size(), v, true).ok);
    EXPECT_EQ(v.s, 9);
    EXPECT_TRUE(v.nk);
}

} // namespace
