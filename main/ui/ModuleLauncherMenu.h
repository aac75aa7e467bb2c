#pragma once
// Hooks the launcher table into the main window: the "Methods  " items, the
// 3D items of "Plots && Surfaces  " and the Data item "FromPlot".

namespace tabulo {

class TNVexa;

void installModuleLaunchers(TNVexa& window);

} // namespace tabulo
