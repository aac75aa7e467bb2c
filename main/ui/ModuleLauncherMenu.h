#pragma once
// Hooks the launcher tables into the main window: the "Methods  " items, the
// items of "Plots && Surfaces  ", the Data item "FromPlot" and the top item
// "Presentation".

#include "main/core/ModuleLaunchers.h"

namespace tabulo {

class TNVexa;

void installModuleLaunchers(TNVexa& window);

// What the launchers do with the main window: pause and resume it, ask
// before a handed-back matrix takes the place of an unsaved one, and show it.
LauncherHost mainWindowLauncherHost(TNVexa& window);

} // namespace tabulo
