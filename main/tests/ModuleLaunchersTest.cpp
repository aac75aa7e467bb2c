// The launcher table of the "Methods  ", 3D plot and "FromPlot" items, run
// against recording fakes of the entry points: what each item passes and in
// which order, the folder and mode, the pause and resume around the call, the
// reload or the matrix left on the channel, and the point indices.

#include "main/core/ModuleLaunchers.h"
#include "main/ui/MainMenuTable.h"
#include "shared/core/HandoffChannel.h"
#include "shared/core/MatrixHandoff.h"
#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"

#include <gtest/gtest.h>

using namespace tabulo;

namespace {

// What the fakes saw, in order, together with the host's pause, resume and
// reload events.
QStringList g_events;
// Holds the arguments of the latest fake call only, as text. Each call replaces the list, so a
// test can compare it whole against one row of the expected table.
QStringList g_args;
// A global because the fakes are plain functions that carry no state of their own. SetUp fills it
// before any fake can run, and called() hands its matrix over in this folder.
QString g_progDir;

// The index is the id that each fake passes to called(), so the order here must agree with the
// numbers in the fakes and in fakes(): 6 is PrgMulreg, 9 is PrgLatent, 18 is FromPlot. A name
// inserted in the middle would make every later fake report itself under the wrong entry point.
constexpr const char* kNames[] = {
    "Interpol",    "multiDNumer",   "MFiSne",    "monoDStatAnal", "multiDStatAnal", "PrgAnoVa", "PrgMulreg",
    "PrgMulVyber", "PrgOptim",      "PrgLatent", "PrgModLat",     "PrgModFac",      "PrgClass", "NelinMap",
    "Kalibr",      "HadrNaDratech", "Planety",   "Turistika",     "FromPlot"};

// Goes through UTF-8 for both the arguments coming in and the expected names, so the two sides
// compare as equal text.
QString s(const char* text) {
    return QString::fromUtf8(text);
}
QString n(int value) {
    return QString::number(value);
}

// Every fake records its arguments, moves the point indices where it gets
// them and hands a matrix over under its own name.
void called(int id, QStringList args, int* row = nullptr, int* col = nullptr) {
    g_events << QStringLiteral("call ") + s(kNames[id]);
    g_args = args;
    // The argument list was already built from the incoming values, so moving the indices here
    // cannot disturb what was recorded. 11 and 12 differ from the starting 4 and 5 and from the
    // reset value 1, which lets a test tell where the final indices came from. Fakes without point
    // arguments leave both pointers null and skip this.
    if (row) *row = 11;
    if (col) *col = 12;
    TextTable t(3, 2);
    t.setCell(1, 0, QStringLiteral("x"));
    t.setCell(1, 1, QStringLiteral("2.5"));
    // Happens inside the call, so the matrix is already waiting when the host is resumed. The name
    // is derived from the entry point, for example "Interpol.dat", which lets a test see whose
    // matrix was taken.
    PutMatrix(g_progDir, s(kNames[id]) + QStringLiteral(".dat"), t);
}

// The template parameter gives entry points of the same signature separate functions, each knowing
// its own index in kNames. The indices are read before called() overwrites them, so both pointers
// must be valid. The last argument is promoted to int by n() and is recorded as "1", not as a
// character.
template <int Id>
void std8(const char* h, const char* d, const char* r, const char* m, const char* p, int* row, int* col,
          unsigned char c) {
    called(Id, {s(h), s(d), s(r), s(m), s(p), n(*row), n(*col), n(c)}, row, col);
}
// The mode comes first here, ahead of the help file. Three items share this entry point and differ
// by mode 1, 2 or 3 and by folder, F6 for the first and F7 for the other two.
void byteMode(unsigned char mode, const char* h, const char* d, const char* r, const char* m, const char* p,
              int* row, int* col, unsigned char c) {
    called(6, {n(mode), s(h), s(d), s(r), s(m), s(p), n(*row), n(*col), n(c)}, row, col);
}
// The mode sits between the last folder and the point indices, at position 5 of the recorded list.
// Six items share this entry point, so the mode is what separates PCA (1) from the matrix
// decomposition (7), which use the same folders.
void latent(const char* h, const char* d, const char* r, const char* m, const char* p, int mode, int* row,
            int* col, unsigned char c) {
    called(9, {s(h), s(d), s(r), s(m), s(p), n(mode), n(*row), n(*col), n(c)}, row, col);
}
// Takes no point indices, so nothing this fake does can move them. Where a row using it expects
// them to change, as CALDA1Click does, the launcher itself must have set them.
template <int Id>
void helpKind(int k, const char* h, const char* d, const char* r, const char* m, const char* p,
              unsigned char c) {
    called(Id, {n(k), s(h), s(d), s(r), s(m), s(p), n(c)});
}
// The std8 argument list without the two point pointers, and with no help kind in front.
void folders(const char* h, const char* d, const char* r, const char* m, const char* p, unsigned char c) {
    called(15, {s(h), s(d), s(r), s(m), s(p), n(c)});
}
// Combines a leading help kind with a mode placed after the folders. Four 3D plot items share it
// with modes 1 to 4, alternating between folders F23 and F22.
void helpKindMode(int k, const char* h, const char* d, const char* r, const char* m, const char* p, int mode,
                  unsigned char c) {
    called(17, {n(k), s(h), s(d), s(r), s(m), s(p), n(mode), n(c)});
}
// The only shape that gets a single folder and no print flag. It still reads the point indices and
// moves them.
void digitizer(const char* h, const char* d, const char* r, int* row, int* col) {
    called(18, {s(h), s(d), s(r), n(*row), n(*col)}, row, col);
}
// Even with only two arguments it hands a matrix over through called(), so its row can check that
// a launcher without reload leaves that matrix waiting.
void helpOnly(const char* h, const char* d) {
    called(2, {s(h), s(d)});
}

// Returns a fresh table by value, so a test can replace or clear one pointer without affecting the
// others. The compiler checks each fake's signature against its field, but not the template
// numbers, which have to follow kNames.
EntryPoints fakes() {
    EntryPoints p;
    p.Interpol = &std8<0>;
    p.multiDNumer = &std8<1>;
    p.MFiSne = &helpOnly;
    p.monoDStatAnal = &std8<3>;
    p.multiDStatAnal = &std8<4>;
    p.PrgAnoVa = &std8<5>;
    p.PrgMulreg = &byteMode;
    p.PrgMulVyber = &std8<7>;
    p.PrgOptim = &std8<8>;
    p.PrgLatent = &latent;
    p.PrgModLat = &std8<10>;
    p.PrgModFac = &std8<11>;
    p.PrgClass = &helpKind<12>;
    p.NelinMap = &std8<13>;
    p.Kalibr = &std8<14>;
    p.HadrNaDratech = &folders;
    p.Planety = &helpKind<16>;
    p.Turistika = &helpKindMode;
    p.FromPlot = &digitizer;
    return p;
}

// Reload means the launcher takes the handed over matrix once the host has resumed. NoReload means
// it leaves the matrix on the channel.
enum After { Reload, NoReload };
// Back is the 11 and 12 written by the fake, Kept is the 4 and 5 the test started with, and One is
// 1 and 1.
enum Points { Back, Kept, One };

struct Expected {
    // Serves as the lookup key for the launcher and must also equal the id of an item in the main
    // menu.
    const char* handler;
    const char* caption;
    int context;
    // Checked against the launcher, and also used to build the expected "call" event and the
    // expected matrix name.
    const char* entry;
    const char* library;
    // The arguments as the fake receives them: H help file, D data root,
    // F<k> folder k, K help kind, row 4 and col 5 are the main window's points.
    QStringList args;
    After after;
    Points points; // the main window's points afterwards
};

// An independent statement of the launcher table (captions, contexts, entry
// points, argument lists in order, folders, modes, reload, point indices).
const std::vector<Expected>& expectedTable() {
    // Built once and returned by reference. The order of rows counts, because the table test
    // compares by index. MulNumCalClick passes 1 and 1 although the main window holds 4 and 5, and
    // still expects Back: the launcher resets the indices first and the module's values then
    // replace them.
    static const std::vector<Expected> rows = {
        {"MonoNumCalClick",
         "1D-NumCal",
         1000,
         "Interpol",
         "Graybel",
         {"H", "D", "F0", "F1", "F24", "4", "5", "1"},
         Reload,
         Back},
        {"MulNumCalClick",
         "2D-NumCal",
         2000,
         "multiDNumer",
         "Bankcalc",
         {"H", "D", "F0", "F2", "F24", "1", "1", "1"},
         NoReload,
         Back},
        {"Ffunctionsquantiles1Click",
         "f-Functions && Quantiles",
         3000,
         "MFiSne",
         "Dallow",
         {"H", "D"},
         NoReload,
         Kept},
        {"MonoStatAnalClick",
         "1D-StatAnal",
         4000,
         "monoDStatAnal",
         "Penfrey",
         {"H", "D", "F0", "F3", "F24", "4", "5", "1"},
         Reload,
         Back},
        {"MulStatAnalClick",
         "mD-StatAnal",
         4500,
         "multiDStatAnal",
         "Penfrey",
         {"H", "D", "F0", "F4", "F24", "4", "5", "1"},
         Reload,
         Back},
        {"AnovaClick",
         "Anova",
         6000,
         "PrgAnoVa",
         "Morwick",
         {"H", "D", "F0", "F5", "F24", "4", "5", "1"},
         Reload,
         Back},
        {"MulregClick",
         "MulReg",
         7000,
         "PrgMulreg",
         "Quenby",
         {"1", "H", "D", "F0", "F6", "F24", "4", "5", "1"},
         Reload,
         Back},
        {"omegaMulReg1Click",
         "omegaMulReg",
         7000,
         "PrgMulreg",
         "Quenby",
         {"2", "H", "D", "F0", "F7", "F24", "4", "5", "1"},
         Reload,
         Back},
        {"SFomegaMulReg1Click",
         "se-co omegaMulReg",
         7000,
         "PrgMulreg",
         "Quenby",
         {"3", "H", "D", "F0", "F7", "F24", "4", "5", "1"},
         Reload,
         Back},
        {"miningMulRegClick",
         "miMulReg",
         7500,
         "PrgMulVyber",
         "Quenby",
         {"H", "D", "F0", "F8", "F24", "4", "5", "1"},
         Reload,
         Back},
        {"OptimClick",
         "Optim",
         8000,
         "PrgOptim",
         "Kestane",
         {"H", "D", "F0", "F9", "F24", "4", "5", "1"},
         Reload,
         Back},
        {"PCAClick",
         "PCA",
         9100,
         "PrgLatent",
         "Factorium",
         {"H", "D", "F0", "F10", "F24", "1", "4", "5", "1"},
         Reload,
         Back},
        {"PCA_TMClick",
         "TP Matrix Decomposition",
         0,
         "PrgLatent",
         "Factorium",
         {"H", "D", "F0", "F10", "F24", "7", "4", "5", "1"},
         Reload,
         Back},
        {"FAClick",
         "FA",
         9300,
         "PrgLatent",
         "Factorium",
         {"H", "D", "F0", "F12", "F24", "2", "4", "5", "1"},
         Reload,
         Back},
        {"CDAClick",
         "CDA",
         9400,
         "PrgLatent",
         "Factorium",
         {"H", "D", "F0", "F13", "F24", "3", "4", "5", "1"},
         Reload,
         Back},
        {"KonLA1Click",
         "RivEzU",
         9500,
         "PrgModLat",
         "Patternix",
         {"H", "D", "F0", "F14", "F24", "4", "5", "1"},
         Reload,
         Back},
        {"ModFac1Click",
         "ModFac",
         9550,
         "PrgModFac",
         "Quillon",
         {"H", "D", "F0", "F15", "F24", "4", "5", "1"},
         Reload,
         Back},
        {"CCAClick",
         "CCA",
         9600,
         "PrgLatent",
         "Factorium",
         {"H", "D", "F0", "F16", "F24", "4", "4", "5", "1"},
         Reload,
         Back},
        {"PLSClick",
         "PLS",
         9700,
         "PrgLatent",
         "Factorium",
         {"H", "D", "F0", "F17", "F24", "5", "4", "5", "1"},
         Reload,
         Back},
        {"CALDA1Click",
         "CA, LDA",
         10000,
         "PrgClass",
         "Sorvald",
         {"K", "H", "D", "F0", "F18", "F24", "1"},
         Reload,
         One},
        {"NLM1Click",
         "NonLinearMapping",
         10300,
         "NelinMap",
         "Dunmere",
         {"H", "D", "F0", "F19", "F24", "4", "5", "1"},
         Reload,
         Back},
        {"Calibration1Click",
         "Calibration",
         10500,
         "Kalibr",
         "Brevant",
         {"H", "D", "F0", "F20", "F24", "4", "5", "1"},
         Reload,
         Back},
        {"N3DShape1Click",
         "3D -> 2D-Shapes,  z =f(x,y),  xyzTab",
         12200,
         "HadrNaDratech",
         "Filigra",
         {"H", "D", "F0", "F21", "F24", "1"},
         NoReload,
         Kept},
        {"N3DPlot1Click",
         "3V-Eziduzavu, 3D-Implicit surfaces,  f(x,y,z) = const",
         12400,
         "Planety",
         "Stellan",
         {"K", "H", "D", "F0", "F22", "F24", "1"},
         Reload,
         Kept},
        {"N3DPlotInterpolsqrTab1Click",
         "3D-Plot-Interpol,  z = f(x,y),  xyzTab",
         12700,
         "Turistika",
         "Montaro",
         {"K", "H", "D", "F0", "F23", "F24", "1", "1"},
         Reload,
         Kept},
        {"N3DPlotInterpol1Click",
         "3D-Plot-Interpol,  z = f(x,y)",
         12750,
         "Turistika",
         "Montaro",
         {"K", "H", "D", "F0", "F22", "F24", "2", "1"},
         Reload,
         Kept},
        {"N3DAproxsqrTab1Click",
         "3D-Plot-Aprox,  z = f(x,y),  xyzTab",
         12800,
         "Turistika",
         "Montaro",
         {"K", "H", "D", "F0", "F23", "F24", "3", "1"},
         Reload,
         Kept},
        {"N3DSurface1Click",
         "3D-Plot-Aprox,  z = f(x,y)",
         12850,
         "Turistika",
         "Montaro",
         {"K", "H", "D", "F0", "F22", "F24", "4", "1"},
         Reload,
         Kept},
        {"FromPlot1Click", "FromPlot", 525, "FromPlot", "Pictrace", {"H", "D", "F0", "4", "5"}, Reload, Back},
    };
    return rows;
}

// Rebuilds the configuration and the recording host for each test and resets the globals, since
// neither the recorded events nor the handoff channel belong to one fixture object.
class ModuleLaunchersTest : public ::testing::Test {
protected:
    void SetUp() override {
        root.mkdir(QStringLiteral("Data"));
        // The trailing slash is part of the value: the same string is the data root passed to the
        // modules and the folder given to the handoff functions.
        g_progDir = root.path() + QLatin1Char('/');
        config.helpFile = QStringLiteral("/pkg/ExeS/help/index.html");
        config.progDir = g_progDir;
        // Each folder is named after its own index, so a wrong folder shows up in a failed
        // comparison as, say, F8 in place of F7.
        for (int k = 0; k < FolderCount; ++k)
            config.folders << QStringLiteral("F%1").arg(k);
        // 6 is used by no row as a mode or a point index, so a help kind that lands in the wrong
        // position cannot match by chance.
        config.helpKind = 6;
        config.canPrint = true;
        host.pauseMain = [] { g_events << QStringLiteral("pause"); };
        host.resumeMain = [] { g_events << QStringLiteral("resume"); };
        // Checks the content as well as the name: 2.5 is the cell the fakes fill, so the matrix
        // must survive the trip over the channel. Tests that hand over other data through a reload
        // have to replace this callback.
        host.showHandedBackMatrix = [](const QString& name, const TextTable& table) {
            g_events << QStringLiteral("show ") + name;
            EXPECT_EQ(table.cell(1, 1), QStringLiteral("2.5"));
        };
        g_events.clear();
        g_args.clear();
        // The channel is shared by the whole process, so a matrix left by an earlier test could
        // otherwise be picked up here.
        ClearHandoff(g_progDir);
    }
    void TearDown() override { ClearHandoff(g_progDir); }

    // Turns the symbols of the expected table into the configured values: {"K", "H", "D", "F0"}
    // becomes "6", the help file, the data root and "F0". Folder symbols and numbers pass through,
    // because SetUp names the folders exactly like the symbols.
    QStringList resolve(const QStringList& symbolic) const {
        QStringList out;
        for (const QString& a : symbolic) {
            if (a == QLatin1String("H"))
                out << config.helpFile;
            else if (a == QLatin1String("D"))
                out << config.progDir;
            else if (a == QLatin1String("K"))
                out << QStringLiteral("6");
            else
                out << a;
        }
        return out;
    }

    tabulo::testing::ScriptedUiServices uiServices;
    tabulo::testing::TempRoot root;
    LaunchConfig config;
    LauncherHost host;
};

TEST_F(ModuleLaunchersTest, TableMatchesTheMenuItems) {
    const auto& table = moduleLaunchers();
    // Has to stop the test on a mismatch, since the loop uses the launcher's index to reach into
    // the expected rows.
    ASSERT_EQ(table.size(), expectedTable().size());
    for (size_t i = 0; i < table.size(); ++i) {
        const ModuleLauncher& l = table[i];
        const Expected& e = expectedTable()[i];
        SCOPED_TRACE(e.handler);
        EXPECT_STREQ(l.handler, e.handler);
        EXPECT_STREQ(l.caption, e.caption);
        EXPECT_EQ(l.helpContext, e.context);
        EXPECT_STREQ(l.entryPoint, e.entry);
        EXPECT_STREQ(l.library, e.library);
        EXPECT_EQ(l.reload, e.after == Reload);
        // Only the number of arguments is compared here. Their values and order are checked by the
        // next test, which runs each launcher.
        EXPECT_EQ(argumentNames(l.arguments).size(), e.args.size());
        // The item exists in the main menu with the same caption and context.
        const MenuItemSpec* item = nullptr;
        const char* menuCaption = nullptr;
        // The search goes through all menus without stopping, so with a repeated id the last item
        // found would be the one compared.
        for (const MenuSpec& menu : mainMenuTable())
            for (const MenuItemSpec& it : menu.items)
                if (QLatin1String(it.id) == QLatin1String(l.handler)) {
                    item = &it;
                    menuCaption = menu.caption;
                }
        // Guards the dereferences below. A failure ends the whole test, so later rows are then not
        // examined.
        ASSERT_NE(item, nullptr);
        EXPECT_STREQ(item->caption, l.caption);
        EXPECT_EQ(item->helpContext, l.helpContext);
        EXPECT_STREQ(menuCaption, l.menu);
    }
}

TEST_F(ModuleLaunchersTest, EachLauncherPassesItsArgumentsInOrderAndReloadsAsTheTableSays) {
    const EntryPoints points = fakes();
    for (const Expected& e : expectedTable()) {
        SCOPED_TRACE(e.handler);
        const ModuleLauncher* l = findModuleLauncher(s(e.handler));
        ASSERT_NE(l, nullptr);
        g_events.clear();
        g_args.clear();
        // Set afresh for each row, because the previous launcher may have left 11 and 12 or 1 and
        // 1 in its own pair.
        int row = 4, col = 5;
        const LaunchOutcome outcome = runModuleLauncher(*l, points, config, row, col, host);

        EXPECT_EQ(g_args, resolve(e.args));
        const QString name = s(e.entry) + QStringLiteral(".dat");
        if (e.after == Reload) {
            EXPECT_EQ(outcome, LaunchOutcome::Reloaded);
            // The order is the point: the matrix is shown only after the main window has resumed,
            // never while the module still runs.
            EXPECT_EQ(g_events, (QStringList{QStringLiteral("pause"), QStringLiteral("call ") + s(e.entry),
                                             QStringLiteral("resume"), QStringLiteral("show ") + name}));
            EXPECT_FALSE(HandoffChannel::instance().hasText());
        } else {
            EXPECT_EQ(outcome, LaunchOutcome::NoReload);
            EXPECT_EQ(g_events, (QStringList{QStringLiteral("pause"), QStringLiteral("call ") + s(e.entry),
                                             QStringLiteral("resume")}));
            // What the module handed over waits for the next reader.
            QString handed;
            TextTable table;
            EXPECT_TRUE(GetMatrix(handed, g_progDir, table));
            EXPECT_EQ(handed, name);
        }
        switch (e.points) {
        case Back:
            EXPECT_EQ(std::pair(row, col), std::pair(11, 12));
            break;
        case Kept:
            EXPECT_EQ(std::pair(row, col), std::pair(4, 5));
            break;
        // Applies to CALDA1Click, whose fake receives no indices. The 1 and 1 can therefore come
        // only from the launcher.
        case One:
            EXPECT_EQ(std::pair(row, col), std::pair(1, 1));
            break;
        }
    }
    // A launcher that could not find its entry point would have left a message here.
    EXPECT_TRUE(uiServices.messages.empty());
}

// The calculator's result stays on the channel for "Copy from Clipboard"; a
// later module's reload takes only what that module handed over.
TEST_F(ModuleLaunchersTest, TheCalculatorsMatrixWaitsForTheNextReaderButNoLaterReloadTakesIt) {
    EntryPoints points = fakes();
    const ModuleLauncher& calculator = *findModuleLauncher(QStringLiteral("MulNumCalClick"));
    const ModuleLauncher& fromPlot = *findModuleLauncher(QStringLiteral("FromPlot1Click"));
    int row = 4, col = 5;

    // Data > "Copy from Clipboard" after the calculator.
    EXPECT_EQ(runModuleLauncher(calculator, points, config, row, col, host), LaunchOutcome::NoReload);
    QString name;
    TextTable table;
    ASSERT_TRUE(GetMatrix(name, g_progDir, table));
    EXPECT_EQ(name, QStringLiteral("multiDNumer.dat"));
    EXPECT_EQ(table.cell(1, 1).trimmed(), QStringLiteral("2.5"));

    // A module that hands nothing back: the calculator's matrix does not
    // become the current one, and is gone afterwards.
    points.FromPlot = [](const char*, const char*, const char*, int* r, int* c) { *r = *c = 1; };
    // The first matrix has already been read above, so the calculator runs again to leave one
    // pending before the next module starts.
    runModuleLauncher(calculator, points, config, row, col, host);
    g_events.clear();
    // FromPlot does reload, but finds nothing handed over since its own call began, so the current
    // matrix stays.
    EXPECT_EQ(runModuleLauncher(fromPlot, points, config, row, col, host), LaunchOutcome::KeptCurrent);
    EXPECT_EQ(g_events, (QStringList{QStringLiteral("pause"), QStringLiteral("resume")}));
    EXPECT_FALSE(GetMatrix(name, g_progDir, table));

    // A module that hands its own matrix back: that one is shown.
    points.FromPlot = &digitizer;
    // Leaves an older matrix pending once more, so the check below shows that the newer one wins.
    runModuleLauncher(calculator, points, config, row, col, host);
    g_events.clear();
    EXPECT_EQ(runModuleLauncher(fromPlot, points, config, row, col, host), LaunchOutcome::Reloaded);
    EXPECT_EQ(g_events.last(), QStringLiteral("show FromPlot.dat"));
}

TEST_F(ModuleLaunchersTest, ALargeMatrixWaitsInTheWorkingFileUntilALaterReloadRemovesIt) {
    EntryPoints points = fakes();
    // Keeps no captures so that it converts to the plain function pointer the field needs.
    points.multiDNumer = [](const char*, const char* progDir, const char*, const char*, const char*, int*,
                            int*, unsigned char) {
        TextTable big(500, 100); // 10 * 100 * 500 + 40 * 100 >= 500000: the working file
        // The cell and the name are both filled, so this matrix would count as a real one. It is
        // passed over later because it is older than the FromPlot call, not because it is empty.
        big.setCell(1, 1, QStringLiteral("7"));
        PutMatrix(QString::fromUtf8(progDir), QStringLiteral("NumerBank 1"), big);
    };
    points.FromPlot = [](const char*, const char*, const char*, int* r, int* c) { *r = *c = 1; };
    int row = 4, col = 5;
    runModuleLauncher(*findModuleLauncher(QStringLiteral("MulNumCalClick")), points, config, row, col, host);
    // The calculator does not reload, so its working file has to be still there for a later
    // reader.
    EXPECT_TRUE(QFile::exists(workingFilePath(g_progDir)));
    g_events.clear();
    EXPECT_EQ(runModuleLauncher(*findModuleLauncher(QStringLiteral("FromPlot1Click")), points, config, row,
                                col, host),
              LaunchOutcome::KeptCurrent);
    EXPECT_EQ(g_events, (QStringList{QStringLiteral("pause"), QStringLiteral("resume")}));
    // The reload removes the stale file even though it showed nothing from it.
    EXPECT_FALSE(QFile::exists(workingFilePath(g_progDir)));
}

TEST_F(ModuleLaunchersTest, EmptyHandBackKeepsTheCurrentMatrixButANamedOrFilledOneIsTaken) {
    // A hand-back counts when it has a name or at least one cell that is not blank. Three spaces
    // count as blank, while a name alone is enough even if the table is empty.
    const struct {
        const char* name;
        const char* cell;
        bool taken;
    } cases[] = {
        {"", "", false},        // what a window that loaded nothing hands back
        {"", "   ", false},     // blanks only
        {"Iris.dat", "", true}, // a name: the module chose a file
        {"", "3.1", true},      // data without a name
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + "|" + c.cell);
        // Taken before PutMatrix, because the reload accepts only what was handed over after the
        // mark. Taken later, the filled cases would look like leftovers.
        const HandoffMark beforeCall = markHandoffs();
        TextTable t(2, 2);
        t.setCell(1, 1, s(c.cell));
        PutMatrix(g_progDir, s(c.name), t);
        int shown = 0;
        // Works on a copy, since the fixture's callback insists on the cell value 2.5, which none
        // of these cases contains.
        LauncherHost h = host;
        h.showHandedBackMatrix = [&](const QString& name, const TextTable&) {
            ++shown;
            EXPECT_EQ(name, s(c.name));
        };
        EXPECT_EQ(reloadMatrixAfterModule(g_progDir, h, beforeCall), c.taken);
        EXPECT_EQ(shown, c.taken ? 1 : 0);
    }
    // Nothing on the channel at all.
    EXPECT_FALSE(reloadMatrixAfterModule(g_progDir, host, markHandoffs()));
}

TEST_F(ModuleLaunchersTest, MissingEntryPointIsReportedWithoutPausing) {
    EntryPoints points = fakes();
    // PCAClick goes through this entry point, so clearing the one pointer is enough to make its
    // launch impossible while the rest of the table stays filled.
    points.PrgLatent = nullptr;
    int row = 4, col = 5;
    EXPECT_EQ(
        runModuleLauncher(*findModuleLauncher(QStringLiteral("PCAClick")), points, config, row, col, host),
        LaunchOutcome::EntryMissing);
    // Neither pause nor resume may appear: the missing pointer is noticed before the host is
    // touched.
    EXPECT_TRUE(g_events.isEmpty());
    ASSERT_EQ(uiServices.messages.size(), 1u);
    EXPECT_EQ(uiServices.messages[0].text,
              QStringLiteral("The entry point PrgLatent of Factorium is not available."));
}

TEST_F(ModuleLaunchersTest, RegisteredHandlersUseTheCurrentConfigAndTheMainWindowsPoints) {
    // Keyed by handler id. Inserting the same id twice would replace the first entry, so the later
    // size check also shows that the ids are distinct.
    QHash<QString, std::function<void()>> handlers;
    // Their addresses are given to the registered handlers, so they have to outlive every handler
    // call made here.
    int row = 4, col = 5;
    registerModuleLaunchers(
        [&](const QString& id, std::function<void()> h) { handlers.insert(id, std::move(h)); },
        [this] { return config; }, &row, &col, host, fakes());
    EXPECT_EQ(handlers.size(), qsizetype(expectedTable().size()));
    // Changed after registration on purpose. The handler must ask the callback for the
    // configuration when it runs, as a copy kept from registration would still pass "F7".
    config.folders[OmegaMulRegFolder] = QStringLiteral("changed");
    handlers.value(QStringLiteral("SFomegaMulReg1Click"))();
    // Position 4 is the item's own folder, after the mode, the help file, the data root and F0.
    EXPECT_EQ(g_args.value(4), QStringLiteral("changed"));
    EXPECT_EQ(std::pair(row, col), std::pair(11, 12));
}

} // namespace
