#pragma once
// What the 2D plot window keeps from one call of Ploty to the next: the
// library stays loaded while the program runs, and these values live with it
// (each window takes them on creation and leaves them on release).

#include "plot2d/core/AxisScale.h"
#include "plot2d/core/PlotModel.h"

#include <vector>

namespace tabulo::plot2d {

struct PlotySession {
    double markSize = kDefaultMarkSize;
    std::vector<int> yColumns;
    PlotRect plotRect;
    int crossX = 0;
    int crossY = 0;
    double splitOffset = 0.0;
    double splitStep = 0.0;
    bool splitStepPending = true;
};

// The library's one instance.
PlotySession& plotySession();

} // namespace tabulo::plot2d
