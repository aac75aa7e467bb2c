#pragma once
// Hooks the launcher tables into the main window: the "Methods  " items, the
// items of "Plots && Surfaces  ", the Data item "FromPlot" and the top item
// "Presentation".

namespace tabulo {

class TNVexa;

void installModuleLaunchers(TNVexa& window);

} // namespace tabulo
