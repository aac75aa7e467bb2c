#pragma once
// The launchers of the main window that call the plot windows and the
// presentation: the two 2D plot items of "Plots && Surfaces  ", which first
// ask for the file to show, and the top item "Presentation", which opens the
// page composer. Like the other launchers they take the entry points as
// function pointers, so tests can put recording fakes in their place.

#include "main/core/ModuleLaunchers.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace tabulo {

// Ploty (Corvane) and ImplicKriv (Veldrin): the shown file comes back in the
// caller's buffer of `shownFileSize` bytes.
using PlotWindowEntry = void (*)(char* shownFile, int shownFileSize, const char* helpFile,
                                 const char* progDir, const char* fileName, const char* resultsDir,
                                 const char* presentDir, int* pointRow, int* pointCol,
                                 unsigned char allowInput, unsigned char canPrint);
// Present (Folioset): the page composer.
using PresentEntry = void (*)(const char* helpFile, const char* progDir, const char* resultsDir,
                              const char* presentDir, unsigned char fresh, unsigned char pictReady,
                              unsigned char canPrint);

struct PlotEntryPoints {
    PlotWindowEntry Ploty = nullptr;
    PlotWindowEntry ImplicKriv = nullptr;
    PresentEntry Present = nullptr;
};

struct PlotLauncher {
    const char* handler;
    const char* caption;
    int helpContext; // 0: none
    const char* entryPoint;
    const char* library;
    const char* dialogTitle;  // the open dialog's title; nullptr: no file is asked for
    const char* dialogFilter; // "label|pattern|label|pattern..."
};

const std::vector<PlotLauncher>& plotLaunchers();

// A "label|pattern|..." filter as the file dialogs take it, in the form of the
// Data menu's filters: a label that names its pattern stays as it is
// ("Vexa Plot (*.plt)"), another gets it appended.
QStringList dialogFilters(const QString& filter);

// Runs one launcher: PauseMain; for a plot item the open dialog (a cancelled
// dialog calls nothing) and the window with AllowInput 1; for "Presentation"
// the page composer with Fresh 1 and PictReady 0; then the hand-back is taken
// (nothing handed over keeps the current matrix) and the program resumes.
// The shown file that a plot window returns is not used.
LaunchOutcome runPlotLauncher(const PlotLauncher& launcher, const PlotEntryPoints& points,
                              const LaunchConfig& config, int& pointRow, int& pointCol,
                              const LauncherHost& host);

// Registers the handler of every launcher whose entry point is linked (an
// item without one stays disabled).
void registerPlotLaunchers(const std::function<void(const QString&, std::function<void()>)>& setHandler,
                           std::function<LaunchConfig()> config, int* pointRow, int* pointCol,
                           LauncherHost host, PlotEntryPoints points);

} // namespace tabulo
