#pragma once
// The two layers that the implicit-curve window draws beside the marks: the
// implicit curve and the density curves. On screen the curve comes after the
// marks and the densities after the ticks (with their display-list rows); on
// the print and copy bitmap both come after the ticks, the densities first.

#include "plot2d/render/PlotRenderer.h"
#include "plot2d/veldrin/core/DensityLayer.h"
#include "plot2d/veldrin/core/ImplicitCurveLayer.h"

namespace tabulo::plot2d {

struct ImplicitLayerOptions {
    bool density = true;         // "Density" ticked
    double densityConstant = 30; // the Density bar
    int lineSize = 1;            // pen width of the curve
    int plotSide = 0;            // side of the screen plot (display-list rows)
};

class ImplicitLayers : public PlotLayers {
public:
    ImplicitLayers(PlotModel& model, ImplicitCurveLayer& curve, DensityLayer& density)
        : m_model(model), m_curve(curve), m_density(density) {}

    ImplicitLayerOptions options;

    void afterMarks(const LayerCanvas& canvas) override;
    void afterTicks(const LayerCanvas& canvas) override;

private:
    void drawCurve(const LayerCanvas& canvas);
    void drawDensity(const LayerCanvas& canvas);

    PlotModel& m_model;
    ImplicitCurveLayer& m_curve;
    DensityLayer& m_density;
};

} // namespace tabulo::plot2d
