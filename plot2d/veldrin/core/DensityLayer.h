#pragma once
// The density curves of the implicit-curve window for its current view: the
// samples of both axes, kept until the view, the Density constant or the
// plotted points change (the cross-hair and other redraws reuse them), and the
// rows they add to the display list.

#include "plot2d/core/DisplayList.h"
#include "plot2d/core/PlotModel.h"
#include "plot2d/veldrin/core/numerics/DensityCurves.h"

#include <vector>

namespace tabulo::plot2d {

// The screen's x curve takes its largest density from the first 1000
// samples; the y curve and both curves on paper from all 1001.
inline constexpr int kDensityScreenXSamples = 1000;
inline constexpr int kDensitySamples = 1001;
// Every polyline joins the first 1000 samples.
inline constexpr int kDensityPolylinePoints = 1000;

struct DensityCurves {
    DensitySamples x; // 1001 samples over the x range
    DensitySamples y;
};

class DensityLayer {
public:
    // The samples for the pairs of `series` under the view of `axes`.
    const DensityCurves& curves(const Series& series, const AxisState& axes, double constant);

private:
    bool m_valid = false;
    std::vector<double> m_x, m_y;
    double m_xMin = 0, m_xMax = 0, m_yMin = 0, m_yMax = 0, m_constant = 0;
    DensityCurves m_curves;
};

// The display-list rows of the screen's density curves, in axis units: per
// curve a line whose first row is the first sample and whose further rows are
// every sample, drawn 0.003 of the range inwards (red, pen width 1). `tx` and
// `ty` are the ratios of the x and y curves (1000 and 1001 of them); an empty
// one adds no rows.
void addDensityRows(DisplayList& display, const AxisState& axes, int plotSide, const DensityCurves& curves,
                    const std::vector<double>& tx, const std::vector<double>& ty);

} // namespace tabulo::plot2d
