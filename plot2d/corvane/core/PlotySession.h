#pragma once
// What the 2D plot window keeps from one call of Ploty to the next.

#include "plot2d/core/PlotInteraction.h"

namespace tabulo::plot2d {

using PlotySession = PlotWindowSession;

// The library's one instance.
PlotySession& plotySession();

} // namespace tabulo::plot2d
