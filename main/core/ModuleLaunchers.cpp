/*
 * Holds the table that ties each launcher's menu item to an entry point, and the code that makes
 * the call. A click finds its function pointer by name, checks the signature against the table
 * row, converts the configuration to UTF-8 texts and calls through a variant visit while the main
 * window is paused. Whether the callee handed over a matrix is judged by comparing the hand-off
 * channel's counter before and after the call, so the mark has to be taken first. The point
 * indices travel through the call by reference and may be set to 1, 1 before or after it, as the
 * row says.
 */
#include "main/core/ModuleLaunchers.h"

#include "shared/core/HandoffChannel.h"
#include "shared/core/MatrixHandoff.h"
#include "shared/core/UiServices.h"

#include <QByteArray>

namespace tabulo {

namespace {

// The trailing blanks are part of these captions, so a comparison with a trimmed text fails.
constexpr const char* kMethods = "Methods  ";
constexpr const char* kPlots = "Plots && Surfaces  ";
constexpr const char* kData = "Data  ";

using A = ArgumentList;
using P = PointHandling;

// Merges several lambdas into one callable whose overloads std::visit picks by the variant's
// current type. Function pointer types don't convert to one another, so an alternative without its
// own lambda is a compile error, not a silent fallthrough.
template <class... Ts> struct Overloaded : Ts... { using Ts::operator()...; };
// Lets the template arguments be deduced from the lambdas in the braces.
template <class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

// Resumes the main window on every path out of a call.
class ResumeGuard {
public:
    // Pauses at construction, so the guard's scope is exactly the time the main window is paused.
    // An unset callback is skipped, here and in resume().
    explicit ResumeGuard(const LauncherHost& host) : m_host(host) {
        if (m_host.pauseMain) m_host.pauseMain();
    }
    ~ResumeGuard() { resume(); }
    void resume() {
        if (m_resumed) return;
        // Set before the callback runs, so that a second resume(), also one made from inside
        // resumeMain, does nothing.
        m_resumed = true;
        if (m_host.resumeMain) m_host.resumeMain();
    }

private:
    // A reference, not a copy: the host must outlive the guard.
    const LauncherHost& m_host;
    bool m_resumed = false;
};

} // namespace

// Builds each list from shared pieces in the order of the matching signature in the header. Std8,
// for example, gives 5 + 2 + 1 = 8 names, and ByteModeStd8 puts Mode in front for 9. A changed
// signature needs the same change here, since the compiler doesn't compare the two.
QStringList argumentNames(ArgumentList list) {
    const QStringList folders = {QStringLiteral("HelpFile"), QStringLiteral("ProgDir"),
                                 QStringLiteral("ResultsDir"), QStringLiteral("ModuleFolder"),
                                 QStringLiteral("PresentDir")};
    const QStringList points = {QStringLiteral("PointRow"), QStringLiteral("PointCol")};
    const QString canPrint = QStringLiteral("CanPrint");
    const QString mode = QStringLiteral("Mode");
    const QString helpKind = QStringLiteral("HelpKind");
    switch (list) {
    case A::Std8:
        return folders + points + QStringList{canPrint};
    case A::ByteModeStd8:
        return QStringList{mode} + folders + points + QStringList{canPrint};
    case A::Latent:
        // Unlike ByteModeStd8, the mode stands between the folders and the points.
        return folders + QStringList{mode} + points + QStringList{canPrint};
    case A::HelpKind:
        return QStringList{helpKind} + folders + QStringList{canPrint};
    case A::Folders:
        return folders + QStringList{canPrint};
    case A::HelpKindMode:
        return QStringList{helpKind} + folders + QStringList{mode, canPrint};
    case A::Digitizer:
        // The first three names: HelpFile, ProgDir and ResultsDir.
        return folders.mid(0, 3) + points;
    case A::HelpOnly:
        return folders.mid(0, 2);
    }
    // Reached only with a value outside the enumeration.
    return {};
}

// Rows are given in the member order of ModuleLauncher. Several rows may share one entry point and
// differ in mode: PrgMulreg is called with 1, 2 or 3, and Turistika with 1 to 4. The arguments
// column must agree with the entry point's type in EntryPoints, or runModuleLauncher refuses the
// call.
const std::vector<ModuleLauncher>& moduleLaunchers() {
    // Built at the first call and never changed afterwards, so references and pointers into it
    // stay valid until the program ends.
    static const std::vector<ModuleLauncher> table = {
        {"MonoNumCalClick", kMethods, "1D-NumCal", 1000, "Interpol", "Graybel", A::Std8, NumCal1DFolder, 0,
         true, P::Passed},
        // The calculator puts matrices on the channel itself; none is taken
        // back, the next reader finds the last one there.
        {"MulNumCalClick", kMethods, "2D-NumCal", 2000, "multiDNumer", "Bankcalc", A::Std8, NumCal2DFolder, 0,
         false, P::ResetBefore},
        {"Ffunctionsquantiles1Click", kMethods, "f-Functions && Quantiles", 3000, "MFiSne", "Dallow",
         A::HelpOnly, -1, 0, false, P::NotPassed},
        {"MonoStatAnalClick", kMethods, "1D-StatAnal", 4000, "monoDStatAnal", "Penfrey", A::Std8,
         StatAnal1DFolder, 0, true, P::Passed},
        {"MulStatAnalClick", kMethods, "mD-StatAnal", 4500, "multiDStatAnal", "Penfrey", A::Std8,
         StatAnalMDFolder, 0, true, P::Passed},
        {"AnovaClick", kMethods, "Anova", 6000, "PrgAnoVa", "Morwick", A::Std8, AnovaFolder, 0, true,
         P::Passed},
        {"MulregClick", kMethods, "MulReg", 7000, "PrgMulreg", "Quenby", A::ByteModeStd8, MulRegFolder, 1,
         true, P::Passed},
        {"omegaMulReg1Click", kMethods, "omegaMulReg", 7000, "PrgMulreg", "Quenby", A::ByteModeStd8,
         OmegaMulRegFolder, 2, true, P::Passed},
        {"SFomegaMulReg1Click", kMethods, "se-co omegaMulReg", 7000, "PrgMulreg", "Quenby", A::ByteModeStd8,
         OmegaMulRegFolder, 3, true, P::Passed},
        {"miningMulRegClick", kMethods, "miMulReg", 7500, "PrgMulVyber", "Quenby", A::Std8, MiMulRegFolder, 0,
         true, P::Passed},
        {"OptimClick", kMethods, "Optim", 8000, "PrgOptim", "Kestane", A::Std8, OptimFolder, 0, true,
         P::Passed},
        {"PCAClick", kMethods, "PCA", 9100, "PrgLatent", "Factorium", A::Latent, PcaFolder, 1, true,
         P::Passed},
        {"PCA_TMClick", kMethods, "TP Matrix Decomposition", 0, "PrgLatent", "Factorium", A::Latent,
         PcaFolder, 7, true, P::Passed},
        {"FAClick", kMethods, "FA", 9300, "PrgLatent", "Factorium", A::Latent, FaFolder, 2, true, P::Passed},
        {"CDAClick", kMethods, "CDA", 9400, "PrgLatent", "Factorium", A::Latent, CdaFolder, 3, true,
         P::Passed},
        {"KonLA1Click", kMethods, "RivEzU", 9500, "PrgModLat", "Patternix", A::Std8, RivEzUFolder, 0, true,
         P::Passed},
        {"ModFac1Click", kMethods, "ModFac", 9550, "PrgModFac", "Quillon", A::Std8, ModFacFolder, 0, true,
         P::Passed},
        {"CCAClick", kMethods, "CCA", 9600, "PrgLatent", "Factorium", A::Latent, CcaFolder, 4, true,
         P::Passed},
        {"PLSClick", kMethods, "PLS", 9700, "PrgLatent", "Factorium", A::Latent, PlsFolder, 5, true,
         P::Passed},
        {"CALDA1Click", kMethods, "CA, LDA", 10000, "PrgClass", "Sorvald", A::HelpKind, ClassFolder, 0, true,
         P::ResetAfter},
        {"NLM1Click", kMethods, "NonLinearMapping", 10300, "NelinMap", "Dunmere", A::Std8,
         NonLinearMappingFolder, 0, true, P::Passed},
        {"Calibration1Click", kMethods, "Calibration", 10500, "Kalibr", "Brevant", A::Std8, CalibrationFolder,
         0, true, P::Passed},
        {"N3DShape1Click", kPlots, "3D -> 2D-Shapes,  z =f(x,y),  xyzTab", 12200, "HadrNaDratech", "Filigra",
         A::Folders, Shapes3DFolder, 0, false, P::NotPassed},
        {"N3DPlot1Click", kPlots, "3V-Eziduzavu, 3D-Implicit surfaces,  f(x,y,z) = const", 12400, "Planety",
         "Stellan", A::HelpKind, Graphic3DFolder, 0, true, P::NotPassed},
        {"N3DPlotInterpolsqrTab1Click", kPlots, "3D-Plot-Interpol,  z = f(x,y),  xyzTab", 12700, "Turistika",
         "Montaro", A::HelpKindMode, Graphic3DTabFolder, 1, true, P::NotPassed},
        {"N3DPlotInterpol1Click", kPlots, "3D-Plot-Interpol,  z = f(x,y)", 12750, "Turistika", "Montaro",
         A::HelpKindMode, Graphic3DFolder, 2, true, P::NotPassed},
        {"N3DAproxsqrTab1Click", kPlots, "3D-Plot-Aprox,  z = f(x,y),  xyzTab", 12800, "Turistika", "Montaro",
         A::HelpKindMode, Graphic3DTabFolder, 3, true, P::NotPassed},
        {"N3DSurface1Click", kPlots, "3D-Plot-Aprox,  z = f(x,y)", 12850, "Turistika", "Montaro",
         A::HelpKindMode, Graphic3DFolder, 4, true, P::NotPassed},
        {"FromPlot1Click", kData, "FromPlot", 525, "FromPlot", "Pictrace", A::Digitizer, -1, 0, true,
         P::Passed},
    };
    return table;
}

// Compares the whole name, case included. The result points into the static table and must not be
// deleted; it is null for an unknown handler.
const ModuleLauncher* findModuleLauncher(const QString& handler) {
    for (const ModuleLauncher& l : moduleLaunchers())
        if (handler == QLatin1String(l.handler)) return &l;
    return nullptr;
}

EntryPointer entryPointer(const EntryPoints& p, const QString& name) {
    // Turns a null pointer into monostate. Stored as it is, a null would count as a present entry
    // of its type and would be called.
    const auto pick = [](auto fn) -> EntryPointer {
        if (!fn) return std::monostate{};
        return fn;
    };
// Text and member come from the same token, so the name compared and the pointer returned cannot
// drift apart. A new entry point needs a line below as well as its member; without the line its
// name ends at the monostate return.
#define TABULO_ENTRY(field)                                                                                  \
    if (name == QLatin1String(#field)) return pick(p.field);
    TABULO_ENTRY(Interpol)
    TABULO_ENTRY(multiDNumer)
    TABULO_ENTRY(MFiSne)
    TABULO_ENTRY(monoDStatAnal)
    TABULO_ENTRY(multiDStatAnal)
    TABULO_ENTRY(PrgAnoVa)
    TABULO_ENTRY(PrgMulreg)
    TABULO_ENTRY(PrgMulVyber)
    TABULO_ENTRY(PrgOptim)
    TABULO_ENTRY(PrgLatent)
    TABULO_ENTRY(PrgModLat)
    TABULO_ENTRY(PrgModFac)
    TABULO_ENTRY(PrgClass)
    TABULO_ENTRY(NelinMap)
    TABULO_ENTRY(Kalibr)
    TABULO_ENTRY(HadrNaDratech)
    TABULO_ENTRY(Planety)
    TABULO_ENTRY(Turistika)
    TABULO_ENTRY(FromPlot)
#undef TABULO_ENTRY
    return std::monostate{};
}

// Only the variant's type matters here, not the pointer's value. A monostate also answers
// HelpOnly, so callers have to test for it before they trust the result.
ArgumentList argumentListOf(const EntryPointer& pointer) {
    return std::visit(Overloaded{
                          [](std::monostate) { return A::HelpOnly; },
                          [](Std8Entry) { return A::Std8; },
                          [](ByteModeStd8Entry) { return A::ByteModeStd8; },
                          [](LatentEntry) { return A::Latent; },
                          [](HelpKindEntry) { return A::HelpKind; },
                          [](FoldersEntry) { return A::Folders; },
                          [](HelpKindModeEntry) { return A::HelpKindMode; },
                          [](DigitizerEntry) { return A::Digitizer; },
                          [](HelpOnlyEntry) { return A::HelpOnly; },
                      },
                      pointer);
}

// Cell (0,0) is left out of the test, so a 1 x 1 grid under a blank name is empty whatever that
// cell holds, as is a grid without rows. A name that isn't blank makes the hand-back count even
// when all its cells are blank.
bool isEmptyHandBack(const QString& name, const TextTable& table) {
    if (!name.trimmed().isEmpty()) return false;
    for (int r = 0; r < table.rowCount(); ++r)
        for (int c = 0; c < table.colCount(); ++c)
            if ((r != 0 || c != 0) && !table.cell(c, r).trimmed().isEmpty()) return false;
    return true;
}

HandoffMark markHandoffs() {
    return {HandoffChannel::instance().matricesHandedOver()};
}

// Works by elimination: each early return leaves the shown matrix alone, and the host's display
// callback runs only at the end.
bool reloadMatrixAfterModule(const QString& progDir, const LauncherHost& host, HandoffMark beforeCall) {
    // The counter tells a new hand-over from an old one, which the matrix itself could not. With 4
    // before the call and 4 after it nothing new came; with 5 the module handed one over.
    if (HandoffChannel::instance().matricesHandedOver() == beforeCall.matrices) {
        // An older matrix (the calculator's, say) is not this module's
        // hand-back.
        ClearHandoff(progDir);
        return false;
    }
    QString name;
    TextTable table;
    if (!GetMatrix(name, progDir, table)) return false;
    if (isEmptyHandBack(name, table)) return false;
    // Asked only once there is something worth showing, so the user isn't bothered over an empty
    // hand-back. Without the callback the replacement goes ahead.
    if (host.mayReplaceMatrix && !host.mayReplaceMatrix()) return false;
    if (host.showHandedBackMatrix) host.showHandedBackMatrix(name, table);
    return true;
}

// The steps depend on their order: check the entry, mark the channel, pause, call, resume, reload,
// reset the points. A missing entry returns before any of the others, so the main window isn't
// paused and the point indices keep their values.
LaunchOutcome runModuleLauncher(const ModuleLauncher& launcher, const EntryPoints& points,
                                const LaunchConfig& config, int& pointRow, int& pointCol,
                                const LauncherHost& host) {
    const EntryPointer entry = entryPointer(points, QString::fromLatin1(launcher.entryPoint));
    // The monostate test must come first: argumentListOf gives HelpOnly for a missing pointer,
    // which would match a HelpOnly row and end in a visit that calls nothing. The second test
    // catches a table row whose list differs from the pointer's signature.
    if (std::holds_alternative<std::monostate>(entry) || argumentListOf(entry) != launcher.arguments) {
        showError(QStringLiteral("The entry point ") + QString::fromLatin1(launcher.entryPoint) +
                  QStringLiteral(" of ") + QString::fromLatin1(launcher.library) +
                  QStringLiteral(" is not available."));
        return LaunchOutcome::EntryMissing;
    }

    // The texts live until the call returns; the callee copies them.
    const QByteArray helpFile = config.helpFile.toUtf8();
    const QByteArray progDir = config.progDir.toUtf8();
    const QByteArray resultsDir = config.folders.value(ResultsFolder).toUtf8();
    // A row with folder -1 passes an empty text, not a null pointer. QStringList::value() also
    // gives an empty string for an index beyond the list, so a short folder list doesn't fail
    // here.
    const QByteArray moduleFolder =
        (launcher.folder >= 0 ? config.folders.value(launcher.folder) : QString()).toUtf8();
    const QByteArray presentDir = config.folders.value(PresentationFolder).toUtf8();
    const unsigned char canPrint = config.canPrint ? 1 : 0;
    const int mode = launcher.mode;

    // Must precede the call: a mark taken afterwards would equal the later count, and the module's
    // matrix would be dropped as an old one.
    const HandoffMark beforeCall = markHandoffs();
    {
        // The block around the guard ends before the reload, so resumeMain has run by the time the
        // host is asked about and shown the matrix.
        ResumeGuard paused(host);
        if (launcher.points == PointHandling::ResetBefore) pointRow = pointCol = 1;
        const char* h = helpFile.constData();
        const char* d = progDir.constData();
        const char* r = resultsDir.constData();
        const char* m = moduleFolder.constData();
        const char* p = presentDir.constData();
        // Each lambda puts the same local values in the order of its signature. The point indices
        // go as addresses of the caller's variables, so what the callee writes is there as soon as
        // it returns.
        std::visit(Overloaded{
                       [](std::monostate) {},
                       [&](Std8Entry f) { f(h, d, r, m, p, &pointRow, &pointCol, canPrint); },
                       [&](ByteModeStd8Entry f) {
                           // The signature takes the mode as one byte; the table's values for this
                           // list, 1 to 3, fit.
                           f(static_cast<unsigned char>(mode), h, d, r, m, p, &pointRow, &pointCol, canPrint);
                       },
                       [&](LatentEntry f) { f(h, d, r, m, p, mode, &pointRow, &pointCol, canPrint); },
                       [&](HelpKindEntry f) { f(config.helpKind, h, d, r, m, p, canPrint); },
                       [&](FoldersEntry f) { f(h, d, r, m, p, canPrint); },
                       [&](HelpKindModeEntry f) { f(config.helpKind, h, d, r, m, p, mode, canPrint); },
                       [&](DigitizerEntry f) { f(h, d, r, &pointRow, &pointCol); },
                       [&](HelpOnlyEntry f) { f(h, d); },
                   },
                   entry);
    }

    LaunchOutcome outcome = LaunchOutcome::NoReload;
    if (launcher.reload)
        outcome = reloadMatrixAfterModule(config.progDir, host, beforeCall) ? LaunchOutcome::Reloaded
                                                                            : LaunchOutcome::KeptCurrent;
    // Done whatever the reload gave, even when the current matrix was kept.
    if (launcher.points == PointHandling::ResetAfter) pointRow = pointCol = 1;
    return outcome;
}

// The two index pointers are kept in the handlers, so what they point to must live as long as the
// handlers can be called. Either may be null: the call then starts from 1 and the result is
// discarded.
void registerModuleLaunchers(const std::function<void(const QString&, std::function<void()>)>& setHandler,
                             std::function<LaunchConfig()> config, int* pointRow, int* pointCol,
                             LauncherHost host, EntryPoints points) {
    for (const ModuleLauncher& launcher : moduleLaunchers()) {
        // Everything is captured by value, so host, entry points and configuration function need
        // not outlive this call. Entry points changed later don't reach handlers already
        // registered.
        setHandler(QString::fromLatin1(launcher.handler),
                   [launcher, config, pointRow, pointCol, host, points] {
                       // The callee works on local copies; the main window's indices change only
                       // after the whole launch, reload included. Host callbacks that read them
                       // during the reload still see the old values.
                       int row = pointRow ? *pointRow : 1;
                       int col = pointCol ? *pointCol : 1;
                       runModuleLauncher(launcher, points, config(), row, col, host);
                       if (pointRow) *pointRow = row;
                       if (pointCol) *pointCol = col;
                   });
    }
}

} // namespace tabulo
