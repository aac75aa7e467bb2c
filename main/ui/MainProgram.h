#pragma once
// The program's start: creates the main window, runs the start sequence and
// the event loop. Returns the program's exit status.

#include "main/ui/TNVexa.h"

namespace tabulo {

int runTabulo(const MainWindowOptions& options);

} // namespace tabulo
