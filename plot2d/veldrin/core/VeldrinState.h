#pragma once
// What the implicit-curve window keeps from one call of ImplicKriv to the
// next: the library stays loaded while the program runs, and these values
// live with it.

#include "plot2d/core/PlotInteraction.h"

namespace tabulo::plot2d {

struct VeldrinState {
    PlotWindowSession window; // mark size, Y columns, plot frame, cross-hair
    int gridSize = 0;         // GridSize: 0 until the first density click of the process
    int lineSize = 1;         // LineSize: pen width of the curve

    void reset() { *this = VeldrinState(); }
};

// The library's one instance.
VeldrinState& veldrinState();

} // namespace tabulo::plot2d
