// The helper program and its client, on stand-in libraries built by the C++
// compiler (the Pascal compiler's own libraries are tested in
// RealCompilerTest.cpp).

#include "shared/userfn/UserFunctionHost.h"
#include "shared/testing/QtPrinters.h"
#include "shared/testing/TempRoot.h"
#include "shared/userfn/LibraryLocation.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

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

// A library from someone else's file computes, but every attempt to change a
// file, start a program or reach the network ends the helper before it
// happens: the files stay as they were, the caller gets a failed call, and
// the next call works in a new helper.
TEST(UserFunctionHostTest, TheHelperRefusesFileChangesProgramsAndTheNetwork) {
    tabulo::testing::TempRoot root;
    root.writeBytes(QStringLiteral("victim.txt"), "keep me");
    const QString marker = root.path(QStringLiteral("marker"));
    qputenv("USERFN_VICTIM", QFile::encodeName(root.path(QStringLiteral("victim.txt"))));
    qputenv("USERFN_MARKER", QFile::encodeName(marker));
    FunctionOfX f(quickSettings());
    ASSERT_TRUE(f.load(QStringLiteral(USERFN_FIXTURE)).loaded());
    const struct {
        double code;
        const char* what;
    } cases[] = {
        {2001, "delete a file"}, {2002, "rename a file"}, {2003, "truncate a file"},
        {2004, "create a file"}, {2005, "make a folder"}, {2006, "fork"},
        {2007, "exec a shell"},  {2008, "system()"},      {2009, "connect to a port"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        double y = 0;
        const CallResult r = f.evaluate(&c.code, &y, 1);
        EXPECT_FALSE(r.ok) << "it went through: " << y;
        EXPECT_EQ(r.reason, QStringLiteral("a refused system call (a user function may not start programs, "
                                           "reach the network or change files)"));
        EXPECT_EQ(root.readBytes(QStringLiteral("victim.txt")), QByteArray("keep me"));
        EXPECT_FALSE(QFileInfo::exists(marker));
        const double good = 4;
        ASSERT_TRUE(f.evaluate(&good, &y, 1).ok);
        EXPECT_EQ(y, 0.25);
    }

    // Reading stays allowed; the helper runs under its limits: the CPU
    // seconds of one call, open files, address space.
    const double probes[] = {3004, 3001, 3002, 3003};
    double values[4] = {};
    ASSERT_TRUE(f.evaluate(probes, values, 4).ok);
    EXPECT_EQ(values[0], 'k');
    EXPECT_GT(values[1], 0);
    EXPECT_LE(values[1], quickSettings().evaluationSeconds + 2);
    EXPECT_EQ(values[2], 16);
    EXPECT_GT(values[3], 0);
    qunsetenv("USERFN_VICTIM");
    qunsetenv("USERFN_MARKER");
}

// The library, its folder and the folders above it: a library that another
// user could have put in place is not loaded, and the reason names the place.
TEST(UserFunctionHostTest, ALibraryOthersCanWriteIsNotLoaded) {
    tabulo::testing::TempRoot root;
    const QString above = root.mkdir(QStringLiteral("above")),
                  folder = root.mkdir(QStringLiteral("above/lib"));
    const QString library = folder + QStringLiteral("/zFunkce.so");
    ASSERT_TRUE(QFile::copy(QStringLiteral(USERFN_FIXTURE), library));
    const QString elsewhere = root.mkdir(QStringLiteral("elsewhere"));
    const QString link = root.path(QStringLiteral("above/lib/link.so"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(USERFN_FIXTURE), elsewhere + QStringLiteral("/zFunkce.so")));
    ASSERT_TRUE(QFile::link(elsewhere + QStringLiteral("/zFunkce.so"), link));
    const bool root_ = ::getuid() == 0;
    const struct {
        const char* what;
        mode_t above, folder, file, elsewhere;
        QString path;    // loaded
        QString refused; // "": it loads
        bool foreignOwner = false;
    } cases[] = {
        {"only the user writes", 0755, 0755, 0755, 0755, library, {}},
        {"others write the folder", 0755, 0777, 0755, 0755, library, folder},
        {"even when sticky", 0755, 01777, 0755, 0755, library, folder},
        {"others write the file", 0755, 0755, 0666, 0755, library, library},
        {"others write a folder above", 0777, 0755, 0755, 0755, library, above},
        {"a sticky folder above", 01777, 0755, 0755, 0755, library, {}},
        {"a link into a folder others write", 0755, 0755, 0755, 0777, link, elsewhere},
        {"another owner", 0755, 0755, 0755, 0755, library, library, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.foreignOwner && !root_) continue; // only root can give a file away
        ASSERT_EQ(::chmod(QFile::encodeName(above).constData(), c.above), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), c.folder), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(library).constData(), c.file), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(elsewhere).constData(), c.elsewhere), 0);
        ASSERT_EQ(::chown(QFile::encodeName(library).constData(), c.foreignOwner ? 65534 : ::getuid(), -1),
                  0);
        FunctionOfX f(quickSettings());
        const LoadResult r = f.load(c.path);
        if (c.refused.isEmpty()) {
            EXPECT_TRUE(r.loaded()) << r.reason.toStdString();
            continue;
        }
        EXPECT_EQ(r.status, LoadStatus::ForeignLocation);
        EXPECT_EQ(r.reason, QStringLiteral("Other users can write ") + c.refused +
                                QStringLiteral(": a user function is not loaded from there"));
        EXPECT_EQ(r.notice(), r.reason) << "the user is told";
    }
}

// The rule for a group: write permission for the group counts as others'
// unless it is the user's own private group.
TEST(UserFunctionHostTest, GroupWritePermissionCountsUnlessItIsTheUsersPrivateGroup) {
    const gid_t ownGroup = ::getgid();
    EXPECT_TRUE(othersCanWrite(::getuid(), ownGroup + 1, 0775, false));
    EXPECT_EQ(othersCanWrite(::getuid(), ownGroup, 0775, false), !isOwnPrivateGroup(ownGroup));
    EXPECT_FALSE(othersCanWrite(::getuid(), ownGroup + 1, 0755, false));
    EXPECT_TRUE(othersCanWrite(::getuid() + 1, ownGroup, 0700, false)) << "its owner can change the mode";
}

} // namespace
