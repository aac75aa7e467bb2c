// The plot and presentation launchers run against recording fakes of Ploty,
// ImplicKriv and Present: the open dialog of the plot items, what each call
// passes and in which order, the pause, resume and reload around it, and
// what a cancelled dialog or a call that hands nothing back leaves.

#include "main/core/PlotLaunchers.h"
#include "main/ui/MainMenuTable.h"
#include "shared/core/HandoffChannel.h"
#include "shared/core/MatrixHandoff.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"

#include <QHash>
#include <cstring>
#include <gtest/gtest.h>

using namespace tabulo;

namespace {

// Runs each plot launcher against fake windows and checks what the user's session would see: the
// dialog, the arguments, the call order and the matrix left afterwards. The fakes are plain
// functions behind function pointers and can't capture a fixture, so they report through these
// globals. The host callbacks append to the same event list as the fakes, which makes the order of
// pause, call, show and resume comparable as one list. The fixture resets the globals and the
// handoff channel before a test, and a test that runs several launches clears the events between
// them.
QStringList g_events;
QStringList g_args;
QString g_progDir;
// False makes a plot window return before it puts a matrix on the channel, but only after it has
// written its shown file and point.
bool g_handBack = true;

QString s(const char* text) {
    return QString::fromUtf8(text);
}
QString n(int value) {
    return QString::number(value);
}

// A plot window: records its arguments, moves the point, says it showed a
// file of its own and hands back the matrix of another one.
template <int Id>
void plotWindow(char* shown, int size, const char* h, const char* d, const char* f, const char* r,
                const char* p, int* row, int* col, unsigned char allowInput, unsigned char canPrint) {
    // Id changes nothing but the logged name. The two instantiations are separate functions with
    // one signature, so a launcher that calls the wrong pointer shows up in the events.
    g_events << QStringLiteral("call ") + (Id == 0 ? QStringLiteral("Ploty") : QStringLiteral("ImplicKriv"));
    // Copied before the writes below, so the list holds what the launcher passed in: a row of 4 is
    // recorded as "4" even though the caller sees 11 afterwards.
    g_args = {s(shown), s(h), s(d), s(f), s(r), s(p), n(*row), n(*col), n(allowInput), n(canPrint)};
    // This name matches neither the chosen file nor the handed-back one, so a launcher that took
    // its data name from the returned buffer would fail the event check.
    std::strncpy(shown, "/elsewhere/ignored.plt", static_cast<std::size_t>(size));
    *row = 11;
    *col = 12;
    // The point has already moved here, so a window that hands nothing back still changes the
    // caller's row and column.
    if (!g_handBack) return;
    TextTable t(3, 2);
    t.setCell(1, 1, QStringLiteral("2.5"));
    PutMatrix(g_progDir, QStringLiteral("/data/Results/handed.dat"), t);
}

// The page composer: records its arguments and, as its picture editor does
// for a new picture, leaves the no-picture marker on the channel.
void present(const char* h, const char* d, const char* r, const char* p, unsigned char fresh,
             unsigned char pictReady, unsigned char canPrint) {
    g_events << QStringLiteral("call Present");
    g_args = {s(h), s(d), s(r), s(p), n(fresh), n(pictReady), n(canPrint)};
    // The text is not empty, so the channel counts as filled until the launcher's reload after the
    // call drains it.
    HandoffChannel::instance().put(QString::fromLatin1("\x01\x02\x03", 3));
}

// Every pointer is set, so a test can null a single one to stand for an entry point that is not
// linked.
PlotEntryPoints fakes() {
    PlotEntryPoints p;
    p.Ploty = &plotWindow<0>;
    p.ImplicKriv = &plotWindow<1>;
    p.Present = &present;
    return p;
}

// Holds one launcher's surroundings: scripted dialogs, a temporary program folder, a configuration
// and host callbacks that only log. The tests pass config and host to the launcher themselves, so
// they can vary what it sees.
class PlotLaunchersTest : public ::testing::Test {
protected:
    void SetUp() override {
        root.mkdir(QStringLiteral("Data"));
        // The trailing slash matters: folder paths are built by plain concatenation, as in the
        // expected g_progDir + "Data/F0/".
        g_progDir = root.path() + QLatin1Char('/');
        config.helpFile = QStringLiteral("/pkg/ExeS/help/index.html");
        config.progDir = g_progDir;
        // Each folder is named after its index, so an argument reveals which entry the launcher
        // picked: "F0" is entry 0 and "F24" is entry 24.
        for (int k = 0; k < FolderCount; ++k)
            config.folders << QStringLiteral("F%1").arg(k);
        config.canPrint = true;
        host.pauseMain = [] { g_events << QStringLiteral("pause"); };
        host.resumeMain = [] { g_events << QStringLiteral("resume"); };
        host.showHandedBackMatrix = [](const QString& name, const TextTable&) {
            g_events << QStringLiteral("show ") + name;
        };
        g_events.clear();
        g_args.clear();
        g_handBack = true;
        // The channel is a single shared instance, so a matrix left by an earlier test would
        // otherwise be reloaded here as if the fake had handed it back.
        ClearHandoff(g_progDir);
        // A marker for the tests to compare afterwards: the handoff has to leave the user's
        // clipboard alone.
        uiServices.clipboard = QStringLiteral("the user's text");
    }
    void TearDown() override { ClearHandoff(g_progDir); }

    // A linear search by handler name. A miss records a failure but does not stop the test, and
    // since a reference has to be returned it gives the first row, so later checks then run
    // against the wrong launcher. The table must not be empty.
    static const PlotLauncher& launcher(const char* handler) {
        for (const PlotLauncher& l : plotLaunchers())
            if (QLatin1String(l.handler) == QLatin1String(handler)) return l;
        ADD_FAILURE() << handler;
        return plotLaunchers().front();
    }

    tabulo::testing::ScriptedUiServices uiServices;
    tabulo::testing::TempRoot root;
    LaunchConfig config;
    LauncherHost host;
};

TEST_F(PlotLaunchersTest, TheItemsAreThoseOfTheMainMenu) {
    const struct {
        const char* handler;
        const char* caption;
        int context;
        const char* entry;
        const char* library;
    } expected[] = {
        {"N2DPlot1Click", "2D-Inspector, 2D-Plots,  y = f(x)", 12100, "Ploty", "Corvane"},
        {"N2DIndpector2DImplicitcurve1Click", "2D-Inspector, 2D-Implicit curves,  f(x,y) = const ", 0,
         "ImplicKriv", "Veldrin"},
        {"Presentation1Click", "Presentation", 13000, "Present", "Folioset"},
    };
    // The loop below visits just the expected rows, so this size check is what catches a launcher
    // added to the table without a row here.
    ASSERT_EQ(plotLaunchers().size(), std::size(expected));
    for (const auto& e : expected) {
        SCOPED_TRACE(e.handler);
        const PlotLauncher& l = launcher(e.handler);
        EXPECT_STREQ(l.caption, e.caption);
        EXPECT_EQ(l.helpContext, e.context);
        EXPECT_STREQ(l.entryPoint, e.entry);
        EXPECT_STREQ(l.library, e.library);
        bool found = false;
        // A handler may be the id of a top-level menu or of an item inside one, so both levels are
        // searched. The search does not stop at the first hit, so every occurrence must carry the
        // same caption and help context.
        for (const MenuSpec& menu : mainMenuTable()) {
            if (QLatin1String(menu.id) == QLatin1String(e.handler)) {
                found = true;
                EXPECT_STREQ(menu.caption, e.caption);
                EXPECT_EQ(menu.helpContext, e.context);
            }
            for (const MenuItemSpec& item : menu.items)
                if (QLatin1String(item.id) == QLatin1String(e.handler)) {
                    found = true;
                    EXPECT_STREQ(item.caption, e.caption);
                    EXPECT_EQ(item.helpContext, e.context);
                }
        }
        EXPECT_TRUE(found);
    }
}

TEST_F(PlotLaunchersTest, APlotItemAsksForTheFileAndShowsIt) {
    const struct {
        const char* handler;
        const char* entry;
        const char* title;
        QStringList filters;
    } cases[] = {
        {"N2DPlot1Click",
         "Ploty",
         "Plot",
         {QStringLiteral("Vexa Plot (*.plt)"), QStringLiteral("Vexa Data (*.dat)"),
          QStringLiteral("All (*.*)")}},
        {"N2DIndpector2DImplicitcurve1Click",
         "ImplicKriv",
         "2D-Implicit curve",
         {QStringLiteral("Vexa 2D-Implicit curve(*.plt)"), QStringLiteral("Vexa Data (*.dat)"),
          QStringLiteral("All (*.*)")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.handler);
        // Both cases share the event list and the recorded requests, so leftovers of the first
        // would break the exact comparisons of the second. The arguments need no clearing because
        // each call replaces them.
        g_events.clear();
        uiServices.openRequests.clear();
        // The test writes no file at this path; the fake merely records the name.
        const QString chosen = root.path(QStringLiteral("Data/F0/scores.plt"));
        uiServices.openAnswers.push_back(chosen);
        int row = 4, col = 5;
        EXPECT_EQ(runPlotLauncher(launcher(c.handler), fakes(), config, row, col, host),
                  LaunchOutcome::Reloaded);

        ASSERT_EQ(uiServices.openRequests.size(), 1u);
        const FileDialogRequest& r = uiServices.openRequests[0];
        EXPECT_EQ(r.title, s(c.title));
        EXPECT_EQ(r.filters, c.filters);
        EXPECT_EQ(r.filterIndex, 0);
        EXPECT_EQ(r.folder, g_progDir + QStringLiteral("Data/F0/"));
        EXPECT_EQ(r.defaultSuffix, QStringLiteral("plt"));
        // An empty shown file, the chosen path, AllowInput 1.
        EXPECT_EQ(g_args, (QStringList{QString(), config.helpFile, g_progDir, chosen, QStringLiteral("F0"),
                                       QStringLiteral("F24"), n(4), n(5), n(1), n(1)}));
        // The window's matrix comes back under the name it handed over, not
        // the chosen file nor the shown file it returned; the program resumes
        // after the reload.
        EXPECT_EQ(g_events,
                  (QStringList{QStringLiteral("pause"), QStringLiteral("call ") + s(c.entry),
                               QStringLiteral("show /data/Results/handed.dat"), QStringLiteral("resume")}));
        EXPECT_EQ(std::pair(row, col), std::pair(11, 12));
    }
    // Checked after both launches: a successful reload reports nothing.
    EXPECT_TRUE(uiServices.messages.empty());
    EXPECT_EQ(uiServices.clipboard, QStringLiteral("the user's text"));
}

TEST_F(PlotLaunchersTest, ACancelledDialogOrAWindowThatReadNothingKeepsTheCurrentMatrix) {
    int row = 4, col = 5;
    // An empty file name is the dialog's answer for a cancel.
    uiServices.openAnswers.push_back(QString());
    EXPECT_EQ(runPlotLauncher(launcher("N2DPlot1Click"), fakes(), config, row, col, host),
              LaunchOutcome::KeptCurrent);
    // Pause and resume stay paired even when no window is called; a missing resume would leave the
    // main window paused after a cancel.
    EXPECT_EQ(g_events, (QStringList{QStringLiteral("pause"), QStringLiteral("resume")}));
    EXPECT_EQ(std::pair(row, col), std::pair(4, 5));

    g_events.clear();
    // The second way to keep the matrix: a file is chosen and the window runs, but the channel
    // stays empty. The events then hold the call and no "show".
    g_handBack = false;
    uiServices.openAnswers.push_back(root.path(QStringLiteral("Data/F0/unreadable.plt")));
    EXPECT_EQ(runPlotLauncher(launcher("N2DIndpector2DImplicitcurve1Click"), fakes(), config, row, col, host),
              LaunchOutcome::KeptCurrent);
    EXPECT_EQ(g_events, (QStringList{QStringLiteral("pause"), QStringLiteral("call ImplicKriv"),
                                     QStringLiteral("resume")}));
    EXPECT_TRUE(uiServices.messages.empty());
    EXPECT_EQ(uiServices.clipboard, QStringLiteral("the user's text"));
}

TEST_F(PlotLaunchersTest, PresentationOpensTheFreshPageComposer) {
    int row = 4, col = 5;
    EXPECT_EQ(runPlotLauncher(launcher("Presentation1Click"), fakes(), config, row, col, host),
              LaunchOutcome::KeptCurrent);
    // Unlike the plot items, this launcher goes straight to its window without asking for a file.
    EXPECT_TRUE(uiServices.openRequests.empty());
    // The last three values are fresh 1, pictReady 0 and canPrint 1, the last one following
    // config.canPrint.
    EXPECT_EQ(g_args, (QStringList{config.helpFile, g_progDir, QStringLiteral("F0"), QStringLiteral("F24"),
                                   n(1), n(0), n(1)}));
    // The no-picture marker it leaves is no matrix: nothing is shown, no
    // message, the channel is empty afterwards.
    EXPECT_EQ(g_events, (QStringList{QStringLiteral("pause"), QStringLiteral("call Present"),
                                     QStringLiteral("resume")}));
    EXPECT_TRUE(uiServices.messages.empty());
    EXPECT_FALSE(HandoffChannel::instance().hasText());
    EXPECT_EQ(std::pair(row, col), std::pair(4, 5));
}

TEST_F(PlotLaunchersTest, OnlyLinkedEntryPointsGetAHandler) {
    QHash<QString, std::function<void()>> handlers;
    int row = 4, col = 5;
    PlotEntryPoints points = fakes();
    points.Present = nullptr; // an entry point that is not linked
    // The handlers keep the addresses of row and col and write through them when run, so both must
    // outlive the handlers map's use.
    registerPlotLaunchers(
        [&](const QString& id, std::function<void()> h) { handlers.insert(id, std::move(h)); },
        [this] { return config; }, &row, &col, host, points);
    EXPECT_EQ(handlers.size(), 2);
    EXPECT_FALSE(handlers.contains(QStringLiteral("Presentation1Click")));
    uiServices.openAnswers.push_back(root.path(QStringLiteral("Data/F0/a.plt")));
    // value() gives an empty function for an id that is absent, and calling that throws, so a
    // handler that was not registered fails the test here.
    handlers.value(QStringLiteral("N2DPlot1Click"))();
    EXPECT_EQ(std::pair(row, col), std::pair(11, 12));
}

// The input alternates label and pattern, separated by bars. A label that already shows its
// pattern is kept as it is, while "Pictures" with "*.bmp" becomes "Pictures (*.bmp)". An empty
// string gives an empty list, not a list with one empty filter.
TEST(DialogFilters, DelphiFiltersInTheFormOfTheDataMenu) {
    EXPECT_EQ(dialogFilters(QStringLiteral("Vexa Plot (*.plt)|*.plt|Vexa Data (*.dat)|*.dat|All (*.*)|*.*")),
              (QStringList{QStringLiteral("Vexa Plot (*.plt)"), QStringLiteral("Vexa Data (*.dat)"),
                           QStringLiteral("All (*.*)")}));
    EXPECT_EQ(dialogFilters(QStringLiteral("Pictures|*.bmp")),
              QStringList{QStringLiteral("Pictures (*.bmp)")});
    EXPECT_TRUE(dialogFilters(QString()).isEmpty());
}

} // namespace
