#pragma once
// The checked pixel conversion of the plot pipeline (shared with the
// presentation's renderer).

#include "shared/numerics/PixelMath.h"

namespace tabulo::plot2d {

using tabulo::checkedPixel;
using tabulo::clipSegment;
using tabulo::kMaxPixelCoordinate;
using tabulo::pixelInRange;

} // namespace tabulo::plot2d
