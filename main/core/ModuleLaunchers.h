#pragma once
// The launchers of the main window: the "Methods  " items, the 3D items of
// "Plots && Surfaces  " and the Data item "FromPlot". Each calls one entry
// point of a module or outside library with the main window's configuration,
// between PauseMain and ResumeMain, and then takes the handed-back matrix or
// not. The table is data; the entry points come in as function pointers, so
// tests can put recording fakes in their place.

#include "main/core/StructLib.h"
#include "shared/core/TextTable.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <variant>
#include <vector>

namespace tabulo {

// The entry point signatures, as the libraries export them (extern "C").
using Std8Entry = void (*)(const char* helpFile, const char* progDir, const char* resultsDir,
                           const char* moduleFolder, const char* presentDir, int* pointRow, int* pointCol,
                           unsigned char canPrint);
using ByteModeStd8Entry = void (*)(unsigned char mode, const char* helpFile, const char* progDir,
                                   const char* resultsDir, const char* moduleFolder, const char* presentDir,
                                   int* pointRow, int* pointCol, unsigned char canPrint);
using LatentEntry = void (*)(const char* helpFile, const char* progDir, const char* resultsDir,
                             const char* moduleFolder, const char* presentDir, int mode, int* pointRow,
                             int* pointCol, unsigned char canPrint);
using HelpKindEntry = void (*)(int helpKind, const char* helpFile, const char* progDir,
                               const char* resultsDir, const char* moduleFolder, const char* presentDir,
                               unsigned char canPrint);
using FoldersEntry = void (*)(const char* helpFile, const char* progDir, const char* resultsDir,
                              const char* moduleFolder, const char* presentDir, unsigned char canPrint);
using HelpKindModeEntry = void (*)(int helpKind, const char* helpFile, const char* progDir,
                                   const char* resultsDir, const char* moduleFolder, const char* presentDir,
                                   int mode, unsigned char canPrint);
using DigitizerEntry = void (*)(const char* helpFile, const char* progDir, const char* resultsDir,
                                int* pointRow, int* pointCol);
using HelpOnlyEntry = void (*)(const char* helpFile, const char* progDir);

// The argument lists of the launchers, one per signature above.
enum class ArgumentList {
    Std8,         // HelpFile, ProgDir, ResultsDir, ModuleFolder, PresentDir, PointRow, PointCol, CanPrint
    ByteModeStd8, // Mode (Byte), then Std8
    Latent,       // HelpFile .. PresentDir, Mode, PointRow, PointCol, CanPrint
    HelpKind,     // HelpKind, HelpFile .. PresentDir, CanPrint
    Folders,      // HelpFile .. PresentDir, CanPrint
    HelpKindMode, // HelpKind, HelpFile .. PresentDir, Mode, CanPrint
    Digitizer,    // HelpFile, ProgDir, ResultsDir, PointRow, PointCol
    HelpOnly,     // HelpFile, ProgDir
};

// The argument names of a list, in order.
QStringList argumentNames(ArgumentList list);

// What happens to the main window's point indices.
enum class PointHandling {
    Passed,      // passed by reference, written back by the callee
    NotPassed,   // not among the arguments
    ResetBefore, // set to 1, 1 before the call, then passed
    ResetAfter,  // not passed; set to 1, 1 after the call
};

struct ModuleLauncher {
    const char* handler;    // the menu item's handler name
    const char* menu;       // the drop-down menu's caption
    const char* caption;    // the item's caption ("&&" shows as "&")
    int helpContext;        // 0: none
    const char* entryPoint; // exported name
    const char* library;    // deliverable or outside library
    ArgumentList arguments;
    int folder;  // FolderIndex passed as ModuleFolder; -1: none
    int mode;    // the Mode argument; 0 when the list has none
    bool reload; // take the handed-back matrix after the call
    PointHandling points;
};

const std::vector<ModuleLauncher>& moduleLaunchers();
const ModuleLauncher* findModuleLauncher(const QString& handler);

// One pointer per entry point that the launchers call.
struct EntryPoints {
    Std8Entry Interpol = nullptr;
    Std8Entry multiDNumer = nullptr;
    HelpOnlyEntry MFiSne = nullptr;
    Std8Entry monoDStatAnal = nullptr;
    Std8Entry multiDStatAnal = nullptr;
    Std8Entry PrgAnoVa = nullptr;
    ByteModeStd8Entry PrgMulreg = nullptr;
    Std8Entry PrgMulVyber = nullptr;
    Std8Entry PrgOptim = nullptr;
    LatentEntry PrgLatent = nullptr;
    Std8Entry PrgModLat = nullptr;
    Std8Entry PrgModFac = nullptr;
    HelpKindEntry PrgClass = nullptr;
    Std8Entry NelinMap = nullptr;
    Std8Entry Kalibr = nullptr;
    FoldersEntry HadrNaDratech = nullptr;
    HelpKindEntry Planety = nullptr;
    HelpKindModeEntry Turistika = nullptr;
    DigitizerEntry FromPlot = nullptr;
};

using EntryPointer = std::variant<std::monostate, Std8Entry, ByteModeStd8Entry, LatentEntry, HelpKindEntry,
                                  FoldersEntry, HelpKindModeEntry, DigitizerEntry, HelpOnlyEntry>;

// The pointer stored for an entry point name (monostate for an unknown name
// or a missing pointer), and the argument list that its signature takes.
EntryPointer entryPointer(const EntryPoints& points, const QString& name);
ArgumentList argumentListOf(const EntryPointer& pointer);

// The main window's configuration as the launchers pass it.
struct LaunchConfig {
    QString helpFile;
    QString progDir;     // the data root, ending in "/"
    QStringList folders; // FolderCount names from "StructLib.txt"
    int helpKind = 0;
    bool canPrint = false;
};

// What a launcher needs from the main window.
struct LauncherHost {
    std::function<void()> pauseMain;
    std::function<void()> resumeMain;
    // Shows a matrix that a module handed back as the current one: the
    // matrix, the data file name, the caption and the data items.
    std::function<void(const QString& name, const TextTable& table)> showHandedBackMatrix;
    // Asked before a handed-back matrix takes the current one's place (the
    // current one may hold unsaved changes); false keeps the current matrix.
    std::function<bool()> mayReplaceMatrix;
};

enum class LaunchOutcome {
    Reloaded,     // the handed-back matrix became the current one
    KeptCurrent,  // nothing (or an empty grid under an empty name) came back
    NoReload,     // no reload after this call; what the module handed over stays on the channel
    EntryMissing, // no entry point to call (reported)
};

// The ordinary launcher: PauseMain, the call, ResumeMain, then the reload
// where the table says so, then the point indices as the table says. Without
// a reload the matrix that the module handed over stays on the channel for
// the next reader ("Copy from Clipboard", the next module).
LaunchOutcome runModuleLauncher(const ModuleLauncher& launcher, const EntryPoints& points,
                                const LaunchConfig& config, int& pointRow, int& pointCol,
                                const LauncherHost& host);

// True when a hand-back carries nothing: an empty name and no cell but the
// marker (0,0) holding anything but blanks.
bool isEmptyHandBack(const QString& name, const TextTable& table);

// The number of matrices handed over so far, noted before a module's call.
struct HandoffMark {
    std::uint64_t matrices = 0;
};
HandoffMark markHandoffs();

// Takes back the matrix a module handed over during its call (after
// `beforeCall`). A matrix left on the channel by an earlier call is not the
// module's: it is not taken, and the channel is emptied. A module that
// handed back nothing, or an empty grid under an empty name, leaves the
// current matrix, its file name and the menu state as they were (returns
// false), as does a matrix the host may not put in the current one's place.
bool reloadMatrixAfterModule(const QString& progDir, const LauncherHost& host, HandoffMark beforeCall);

// Registers one handler per launcher through `setHandler` (the main menu's
// MainMenus::setHandler). `config` is read at each click; the point indices
// live in the main window.
void registerModuleLaunchers(const std::function<void(const QString&, std::function<void()>)>& setHandler,
                             std::function<LaunchConfig()> config, int* pointRow, int* pointCol,
                             LauncherHost host, EntryPoints points);

} // namespace tabulo
