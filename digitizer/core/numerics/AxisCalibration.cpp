#include "digitizer/core/numerics/AxisCalibration.h"

namespace tabulo::digitizer {

std::optional<PlotPoint> pixelToValue(double u, double v, const AxisMarks& m, const AxisValues& a) {
    if (m.uR == m.uL || m.vB == m.vT) return std::nullopt;
    return PlotPoint{a.left + (a.right - a.left) * (u - m.uL) / (m.uR - m.uL),
                     a.top + (a.bottom - a.top) * (v - m.vT) / (m.vB - m.vT)};
}

} // namespace tabulo::digitizer
