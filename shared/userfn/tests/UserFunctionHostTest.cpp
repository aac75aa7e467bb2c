// The helper program and its client, on stand-in libraries built by the C++
// compiler (the Pascal compiler's own libraries are tested in
// RealCompilerTest.cpp).

#include "shared/userfn/UserFunctionHost.h"
#include "shared/testing/QtPrinters.h"
#include "shared/testing/ScopedEnvironment.h"
#include "shared/testing/TempRoot.h"
#include "shared/userfn/LibraryLocation.h"
#include "shared/userfn/ReadRestriction.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tabulo::userfn;
using tabulo::BatchEnd;
using tabulo::BatchRule;
using tabulo::TrialOutcome;
using tabulo::testing::ScopedEnvironment;

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define USERFN_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define USERFN_TEST_ASAN 1
#endif

namespace {

UserFunctionSettings quickSettings() {
    UserFunctionSettings s = UserFunctionSettings::load();
    s.evaluationSeconds = 1;
    return s;
}

// The peak memory of this process so far, in MB.
long peakMegabytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// f at `x`, all in one call that must work.
std::vector<double> evaluated(FunctionOfX& f, const std::vector<double>& x) {
    std::vector<double> y(x.size());
    EXPECT_TRUE(f.evaluate(x.data(), y.data(), x.size()).ok);
    return y;
}

// A script in `root` that starts the real helper under `prefix` (a command
// and its arguments that end in "--").
UserFunctionSettings wrappedHelper(const tabulo::testing::TempRoot& root, const QString& prefix) {
    UserFunctionSettings s = quickSettings();
    const QString script =
        root.writeBytes(QStringLiteral("wrapped-helper"),
                        (QStringLiteral("#!/bin/sh\nexec ") + prefix + QStringLiteral(" \"") + s.helperPath +
                         QStringLiteral("\" \"$@\"\n"))
                            .toUtf8());
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    s.helperPath = script;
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
        // What the user's code prints is no run-time error unless the exit code says so.
        {1006, "the function ended the program (exit code 3)"},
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

// A batch of model calls is answered as the calls one at a time would be,
// and the helper stops where the batch's rule ends it: it makes no call the
// optimiser would not have asked for. With 100 000 cases a batch goes in
// requests of a few answers each, and the rule holds across them.
TEST(UserFunctionHostTest, ABatchOfModelCallsIsAnsweredAsOneAtATimeUpToWhereItsRuleEndsIt) {
    const double inf = std::numeric_limits<double>::infinity();
    // With X[1] = 1, XIndex 0 and Y 0: f = p1 + p2 and S = rad (p1 + p2)^2;
    // NK False for p1 < 0; p3 6001 leaves f one value long.
    struct Point {
        double p1, p2, code = 0;
    };
    const auto rule = [](BatchEnd end, TrialOutcome expected, double best, std::uint32_t firstPair = 0) {
        BatchRule r;
        r.end = end;
        r.expected = expected;
        r.best = best;
        r.firstPair = firstPair;
        return r;
    };
    const auto path = [&](TrialOutcome expected, double best) {
        return rule(BatchEnd::OffPath, expected, best);
    };
    const BatchRule differences = rule(BatchEnd::NoDifference, TrialOutcome::NotWorse, inf, 1);
    const struct {
        const char* what;
        int rad;
        std::vector<Point> points;
        BatchRule rule;
        std::size_t answered;
        std::size_t withoutF = 0; // answered without f: the differences need f, a short f ends nothing
    } cases[] = {
        {"every point", 3, {{1, 0}, {-1, 0}, {2, inf}}, {}, 3, 3},
        {"a path of points not worse, up to the first worse",
         3,
         {{2, 0}, {1, 0}, {1, 0}, {3, 0}, {0, 0}},
         path(TrialOutcome::NotWorse, 15),
         4,
         4},
        {"a path of worse points, up to the first taken",
         3,
         {{2, 0}, {3, 0}, {0.5, 0}, {4, 0}},
         path(TrialOutcome::Worse, 3),
         3,
         3},
        {"a path that meets a point not admissible",
         3,
         {{1, 0}, {-1, 0}, {0, 0}},
         path(TrialOutcome::NotWorse, inf),
         2,
         2},
        {"differences around a point not admissible", 3, {{-1, 0}, {1, 0}, {1, 0}}, differences, 1},
        {"differences up to a pair with no finite side",
         3,
         {{1, 0}, {1, 1}, {1, -1}, {1, inf}, {1, inf}, {1, 2}, {1, -2}},
         differences,
         5},
        {"differences go on past a pair with one finite side",
         3,
         {{1, 0}, {1, inf}, {1, -1}, {1, 2}, {1, -2}},
         differences,
         5},
        {"up to an f without a value for every case", 3, {{1, 0}, {1, 0, 6001}, {1, 0}}, {}, 2, 3},
        {"differences in several requests",
         100000,
         {{1, 0},
          {1, 1},
          {1, -1},
          {1, 2},
          {1, -2},
          {1, 3},
          {1, -3},
          {1, 4},
          {1, -4},
          {1, inf},
          {1, inf},
          {1, 5},
          {1, -5}},
         differences,
         11},
        {"a path in several requests: the best so far carries over",
         100000,
         {{9, 0}, {8, 0}, {7, 0}, {6, 0}, {5, 0}, {5.5, 0}, {4, 0}},
         path(TrialOutcome::NotWorse, inf),
         6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ModelData data;
        data.rad = c.rad;
        data.y.assign(std::size_t(c.rad) + 1, 0.0);
        data.x = {{}, std::vector<double>(std::size_t(c.rad) + 1, 1.0)};
        data.xIndex.assign(std::size_t(c.rad) + 1, 0);
        data.fLength = c.rad + 1;
        std::vector<double> points;
        for (const Point& p : c.points)
            points.insert(points.end(), {0.0, p.p1, p.p2, p.code});
        ModelFunction batched(quickSettings());
        ASSERT_TRUE(batched.load(QStringLiteral(USERFN_FIXTURE)).loaded());
        ASSERT_TRUE(batched.setData(data).ok);
        std::vector<ModelValue> values;
        ASSERT_TRUE(batched.evaluateBatch(points.data(), c.points.size(), 4, c.rule, true, values).ok);
        ASSERT_EQ(values.size(), c.answered);
        // The calls the helper made: those answered, and this one.
        const std::vector<double> count{0, 0, 0, 6002};
        ModelValue calls;
        ASSERT_TRUE(batched.evaluate(count.data(), count.size(), calls).ok);
        EXPECT_EQ(calls.s, double(c.answered + 1));

        ModelFunction single(quickSettings());
        ASSERT_TRUE(single.load(QStringLiteral(USERFN_FIXTURE)).loaded());
        ASSERT_TRUE(single.setData(data).ok);
        for (std::size_t i = 0; i < values.size(); ++i) {
            ModelValue one;
            ASSERT_TRUE(single.evaluate(points.data() + 4 * i, 4, one, true).ok);
            EXPECT_TRUE(std::isnan(one.s) ? std::isnan(values[i].s) : values[i].s == one.s) << i;
            EXPECT_EQ(values[i].nk, one.nk) << i;
            EXPECT_TRUE(
                values[i].f.size() == one.f.size() &&
                std::equal(one.f.begin(), one.f.end(), values[i].f.begin(),
                           [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }))
                << i;
        }
        // Without f the answers are S and NK alone.
        if (c.withoutF) {
            ASSERT_TRUE(batched.evaluateBatch(points.data(), c.points.size(), 4, c.rule, false, values).ok);
            ASSERT_EQ(values.size(), c.withoutF);
            EXPECT_TRUE(values.back().f.empty());
        }
    }
}

// A library from someone else's file computes, but every attempt to change a
// file, start a program, reach the network or raise the helper's limits ends
// the helper before it happens: the files stay as they were, the caller gets
// a failed call, and the next call works in a new helper.
TEST(UserFunctionHostTest, TheHelperRefusesFileChangesProgramsTheNetworkAndRaisedLimits) {
    tabulo::testing::TempRoot root;
    root.writeBytes(QStringLiteral("victim.txt"), "keep me");
    const QString marker = root.path(QStringLiteral("marker"));
    UserFunctionSettings settings = quickSettings();
    settings.extraHelperEnvironment.insert(QStringLiteral("USERFN_VICTIM"),
                                           root.path(QStringLiteral("victim.txt")));
    settings.extraHelperEnvironment.insert(QStringLiteral("USERFN_MARKER"), marker);
    FunctionOfX f(settings);
    ASSERT_TRUE(f.load(QStringLiteral(USERFN_FIXTURE)).loaded());
    const struct {
        double code;
        const char* what;
    } cases[] = {
        {2001, "delete a file"},
        {2002, "rename a file"},
        {2003, "truncate a file"},
        {2004, "create a file"},
        {2005, "make a folder"},
        {2006, "fork"},
        {2007, "exec a shell"},
        {2008, "system()"},
        {2009, "connect to a port"},
        {3101, "raise the CPU limit"},
        {3102, "ignore the CPU limit's signal"},
        {3103, "raise the memory limit"},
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

    // The helper runs under its limits: CPU seconds, open files, address space.
    const std::vector<double> limits = evaluated(f, {3001, 3002, 3003});
    EXPECT_GT(limits[0], 0);
    EXPECT_EQ(limits[1], 16);
#ifndef USERFN_TEST_ASAN
    EXPECT_GT(limits[2], 0);
#endif
}

// The helper reads what loading and computing need, and nothing of the
// user's own files, however readable they are to the user.
TEST(UserFunctionHostTest, TheHelperReadsNoFileOfTheUsers) {
    if (landlockVersion() == 0)
        GTEST_SKIP() << "this kernel has no Landlock (older than 5.13, or left out at boot): the helper "
                        "cannot restrict its reading here, and the program says so";
    tabulo::testing::TempRoot home;
    home.mkdir(QStringLiteral(".ssh"));
    const QString secret = home.writeBytes(QStringLiteral(".ssh/id_rsa"), "secret key");
    ASSERT_EQ(::chmod(QFile::encodeName(secret).constData(), 0600), 0);
    UserFunctionSettings settings = quickSettings();
    settings.extraHelperEnvironment.insert(QStringLiteral("USERFN_VICTIM"), secret);
    FunctionOfX f(settings);
    const LoadResult loaded = f.load(QStringLiteral(USERFN_FIXTURE));
    ASSERT_TRUE(loaded.loaded()) << loaded.reason.toStdString();
    EXPECT_TRUE(loaded.caution.isEmpty()) << "reading is restricted: nothing to warn of";
    const std::vector<double> read = evaluated(f, {3004, 3007});
    EXPECT_EQ(read[0], -1) << "the key was read";
    EXPECT_GE(read[1], 0) << "the loader's cache stays readable";
}

// The program's environment often holds secrets (tokens, passwords, the
// agent's socket) that a function from someone else's file could return as
// its numbers: the helper gets only the time zone, the locale and a sanitizer
// build's settings.
TEST(UserFunctionHostTest, TheHelperInheritsNothingOfTheProgramsEnvironmentButTimeZoneLocaleAndSanitizers) {
    // In the order of the fixture's variables: code 5001 reads the first.
    const struct {
        const char* name;
        QByteArray value;
        bool inherited;
    } cases[] = {
        {"TABULO_TEST_SECRET", "ghp_0123456789abcdef", false},
        {"HOME", "/home/someone", false},
        {"USER", "someone", false},
        {"PATH", "/usr/bin:/bin", false},
        {"SSH_AUTH_SOCK", "/tmp/ssh-XXXXabcdef/agent.1234", false},
        {"DISPLAY", ":42", false},
        {"XDG_RUNTIME_DIR", "/run/user/1000", false},
        {"LD_LIBRARY_PATH", "/opt/somewhere/lib", false}, // the helper needs only the system's libraries
        {"TZ", ":Europe/Prague", true},
        {"LANG", "cs_CZ.UTF-8", true},
        {"LC_ALL", "C.UTF-8", true},
        {"ASAN_OPTIONS", "detect_leaks=0", true},
    };
    std::vector<std::unique_ptr<ScopedEnvironment>> environment;
    std::vector<double> codes;
    for (const auto& c : cases) {
        environment.push_back(std::make_unique<ScopedEnvironment>(c.name, c.value));
        codes.push_back(5001 + double(codes.size()));
    }
    // What a test gives the helper arrives (the other tests rely on it).
    UserFunctionSettings settings = quickSettings();
    settings.extraHelperEnvironment.insert(QStringLiteral("USERFN_VICTIM"), QStringLiteral("/victim"));
    codes.push_back(5001 + double(codes.size()));
    FunctionOfX f(settings);
    ASSERT_TRUE(f.load(QStringLiteral(USERFN_FIXTURE)).loaded());
    const std::vector<double> seen = evaluated(f, codes);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(seen[i], cases[i].inherited ? double(cases[i].value.size()) : -1) << cases[i].name;
    EXPECT_EQ(seen.back(), 7);
}

// While a helper runs the program is not dumpable: no process of the user's
// may read its memory. Afterwards it is dumpable again (core files,
// debuggers).
TEST(UserFunctionHostTest, TheProgramIsClosedToItsHelperWhileItRuns) {
    ASSERT_EQ(::prctl(PR_GET_DUMPABLE), 1);
    {
        FunctionOfX f(quickSettings());
        ASSERT_TRUE(f.load(QStringLiteral(USERFN_FIXTURE)).loaded());
        FunctionOfX g(quickSettings());
        ASSERT_TRUE(g.load(QStringLiteral(USERFN_FIXTURE)).loaded());
        EXPECT_EQ(::prctl(PR_GET_DUMPABLE), 0);
        g.release();
        EXPECT_EQ(::prctl(PR_GET_DUMPABLE), 0) << "another helper still runs";
        // The administrator may read any process; Landlock keeps even such a
        // helper out.
        if (::geteuid() != 0 || landlockVersion() > 0) {
            EXPECT_EQ(evaluated(f, {3006})[0], -1) << "the helper read the program's memory map";
        }
    }
    EXPECT_EQ(::prctl(PR_GET_DUMPABLE), 1);
}

// A shared machine may set hard limits below what the helper asks for; it
// only ever lowers them, so user functions work there too.
TEST(UserFunctionHostTest, TheHelperWorksUnderLowerHardLimits) {
    tabulo::testing::TempRoot root;
    // The file size stays above the library's copy (over 100 KiB in a
    // sanitizer build) and below the helper's own 1 MiB.
    QString limits = QStringLiteral("prlimit --cpu=600 --nofile=12 --fsize=524288");
#ifndef USERFN_TEST_ASAN // the sanitizer's shadow needs terabytes of address space
    limits += QStringLiteral(" --as=4294967296");
#endif
    // Without the capability the administrator could raise them again.
    const QString prefix =
        (::geteuid() == 0 ? QStringLiteral("setpriv --bounding-set=-sys_resource -- ") : QString()) + limits +
        QStringLiteral(" --");
    FunctionOfX f(wrappedHelper(root, prefix));
    const LoadResult loaded = f.load(QStringLiteral(USERFN_FIXTURE));
    ASSERT_TRUE(loaded.loaded()) << loaded.reason.toStdString();
    const std::vector<double> y = evaluated(f, {4, 3001, 3002, 3005, 3003});
    EXPECT_EQ(y[0], 0.25);
    EXPECT_EQ(y[1], 600);
    EXPECT_EQ(y[2], 12);
    EXPECT_EQ(y[3], 524288);
#ifndef USERFN_TEST_ASAN
    EXPECT_EQ(y[4], 4294967296.0);
#endif
}

// The user's code can write to the program's socket. A reply that its request
// does not allow (a size no memory holds, a status or failure there is not, a
// text, more values than asked, another request's number) or that leaves
// bytes behind ends the helper as broken: the program stays alive, takes none
// of it into memory, and says so in its own words. A reply of the right size
// that comes whole but before the helper's own can only be taken as what the
// function returned; the helper's own reply, left behind, then shows up at
// the next request, so no later answer is ever one request late.
TEST(UserFunctionHostTest, AForgedReplyEndsTheHelperAndNothingOfItIsTaken) {
    const struct {
        double code;
        const char* what;
        bool atOnce = true; // else by the next request
    } cases[] = {
        {4001, "a size of 2^62 bytes"},
        {4002, "a size of 1 GiB"},
        {4003, "a failure with a text"},
        {4004, "a status there is not"},
        {4005, "an unknown failure"},
        {4006, "a load's failure"},
        {4007, "more values than asked"},
        {4008, "a valid reply followed by more bytes"},
        {4009, "two valid replies"},
        {4010, "a valid reply dribbled in byte by byte", false},
        {4011, "a failure the request cannot have (no model data, for a function of x)"},
        {4012, "the reply to the request before"},
    };
    const long before = peakMegabytes();
    UserFunctionSettings settings = quickSettings();
    settings.extraHelperEnvironment.insert(QStringLiteral("USERFN_FORGE_SEQUENCE"), QStringLiteral("2"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FunctionOfX f(settings);
        ASSERT_TRUE(f.load(QStringLiteral(USERFN_FIXTURE)).loaded());
        const qint64 helper = f.host().helperProcessId();
        double y = 0;
        const CallResult forged = f.evaluate(&c.code, &y, 1);
        if (c.atOnce) {
            EXPECT_FALSE(forged.ok) << "taken: " << y;
            EXPECT_EQ(forged.reason, kBrokenHelperText);
            EXPECT_EQ(f.host().helperProcessId(), 0) << "the broken helper was ended";
        }
        const double good = 8;
        double answer = 0;
        const CallResult next = f.evaluate(&good, &answer, 1);
        if (c.atOnce) {
            EXPECT_TRUE(next.ok);
        }
        EXPECT_NE(forged.ok, next.ok) << "ended at the forged reply or at the next request";
        const CallResult& broken = forged.ok ? next : forged;
        EXPECT_EQ(broken.reason, kBrokenHelperText);
        if (next.ok) {
            EXPECT_EQ(answer, 0.125) << "an answer to another request";
        }
        ASSERT_TRUE(f.evaluate(&good, &answer, 1).ok);
        EXPECT_EQ(answer, 0.125);
        EXPECT_NE(f.host().helperProcessId(), helper);
    }
    EXPECT_LT(peakMegabytes() - before, 200) << "the program's memory grew";

    // The model's answers too, alone and in a batch: its text never reaches
    // the optimiser's message, and a batch's answers are bounded as any.
    ModelData data;
    data.rad = 1;
    data.y = {0, 1};
    data.x = {{}, {0, 1}};
    data.xIndex = {0, 0};
    data.fLength = 2;
    // The load, the model data, then the forged request.
    settings.extraHelperEnvironment.insert(QStringLiteral("USERFN_FORGE_SEQUENCE"), QStringLiteral("3"));
    const struct {
        double code;
        const char* what;
        std::size_t batch; // points in the batch, 0 for a single evaluation
    } modelCases[] = {
        {4003, "a failure with a text", 0},
        {4007, "more values than asked", 0},
        {4013, "an f longer than the model data's", 0},
        {4013, "an f longer than the model data's, in a batch", 1},
        {4014, "answers for more points than the batch has", 1},
        {4015, "an answer before the helper's own for the same point", 2},
    };
    for (const auto& c : modelCases) {
        SCOPED_TRACE(c.what);
        ModelFunction m(settings);
        ASSERT_TRUE(m.load(QStringLiteral(USERFN_FIXTURE)).loaded());
        ASSERT_TRUE(m.setData(data).ok);
        const std::vector<double> forged{0, 0, 1, c.code, 0, 0, 1, 0};
        ModelValue v;
        std::vector<ModelValue> values;
        const CallResult r = c.batch ? m.evaluateBatch(forged.data(), c.batch, 4, {}, true, values)
                                     : m.evaluate(forged.data(), 4, v, true);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.reason, kBrokenHelperText);
        EXPECT_TRUE(values.empty());
        const std::vector<double> p{0, 0, 1, 0};
        ASSERT_TRUE(m.evaluate(p.data(), p.size(), v, true).ok);
        EXPECT_EQ(v.f.size(), 2u);
        EXPECT_EQ(v.s, 0); // f[1] = 0 + 1 * 1 against y[1] = 1
    }
}

// The same while the library loads (its start-up code forges the answer to
// the load): the load fails with the program's own reason.
TEST(UserFunctionHostTest, AForgedReplyToTheLoadLoadsNothing) {
    for (const char* code : {"4001", "4002", "4003", "4004", "4005", "4007"}) {
        SCOPED_TRACE(code);
        UserFunctionSettings settings = quickSettings();
        settings.extraHelperEnvironment.insert(QStringLiteral("USERFN_FORGE_AT_LOAD"), QLatin1String(code));
        settings.extraHelperEnvironment.insert(QStringLiteral("USERFN_FORGE_SEQUENCE"), QStringLiteral("1"));
        FunctionOfX f(settings);
        const LoadResult r = f.load(QStringLiteral(USERFN_FIXTURE));
        EXPECT_EQ(r.status, LoadStatus::Failed);
        EXPECT_EQ(r.reason, kBrokenHelperText);
        EXPECT_TRUE(r.notice().isEmpty());
        EXPECT_EQ(f.host().helperProcessId(), 0);
    }
}

// A helper that cannot confine itself loads nothing; the user is told why
// in words of the program's own, whatever the helper could have sent.
TEST(UserFunctionHostTest, FailuresOfTheHelperAreToldInTheProgramsWords) {
    tabulo::testing::TempRoot root;
    const QString library = root.path(QStringLiteral("zFunkce.so"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(USERFN_FIXTURE), library));
    // A stand-in helper that answers the load with one failure code.
    const QString script =
        root.writeBytes(QStringLiteral("failing-helper"), "#!/bin/bash\ncat \"$USERFN_REPLY\" >&\"$2\"\n");
    QFile::setPermissions(script, QFile::ReadOwner | QFile::ExeOwner);
    UserFunctionSettings settings = quickSettings();
    settings.helperPath = script;
    const struct {
        Failure failure;
        LoadStatus status;
        QString reason;
        bool notice;
    } cases[] = {
        {Failure::NoSyscallFilter, LoadStatus::NotConfined, kNoSyscallFilterText, true},
        {Failure::NotConfined, LoadStatus::NotConfined, kNotConfinedText, true},
        {Failure::NotLoadable, LoadStatus::NotLoadable,
         QStringLiteral("The library ") + library + QStringLiteral(" cannot be loaded"), false},
        {Failure::MissingEntry, LoadStatus::MissingEntry,
         QStringLiteral("the library has no entry ZavislePromX"), false},
        {Failure::ForeignLocation, LoadStatus::ForeignLocation,
         QStringLiteral("Other users can write the library or a folder above it: a user function is not "
                        "loaded from there"),
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason.toStdString());
        ReplyHeader reply;
        reply.status = static_cast<std::uint32_t>(ReplyStatus::Failed);
        reply.arg = static_cast<std::uint32_t>(c.failure);
        reply.sequence = 1; // the load
        const QString replyFile = root.writeBytes(
            QStringLiteral("reply"), QByteArray(reinterpret_cast<const char*>(&reply), sizeof reply));
        UserFunctionSettings replying = settings;
        replying.extraHelperEnvironment.insert(QStringLiteral("USERFN_REPLY"), replyFile);
        FunctionOfX f(replying);
        const LoadResult r = f.load(library);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.reason, c.reason);
        EXPECT_EQ(r.notice(), c.notice ? c.reason : QString());
    }
}

// Where reading cannot be restricted, the first load says so, once.
TEST(UserFunctionHostTest, UnrestrictedReadingIsToldOnce) {
    setReadingRestrictedForTesting(0);
    FunctionOfX f(quickSettings());
    EXPECT_EQ(f.load(QStringLiteral(USERFN_FIXTURE)).caution, kReadingOpenText);
    EXPECT_TRUE(f.load(QStringLiteral(USERFN_FIXTURE)).caution.isEmpty());
    ModelFunction m(quickSettings());
    EXPECT_TRUE(m.load(QStringLiteral(USERFN_FIXTURE)).caution.isEmpty());
    setReadingRestrictedForTesting(1);
    EXPECT_TRUE(f.load(QStringLiteral(USERFN_FIXTURE)).caution.isEmpty());
    setReadingRestrictedForTesting(-1);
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
