#pragma once
// The implicit curve of the implicit-curve window for its current view: the
// plotted points in view coordinates, the grid with its field and the curve's
// segments. The window rebuilds the grid and collects the points again when
// the view or the grid density changes, and recomputes the field when the
// Volume bar moves; the segments follow every change, so drawing never
// computes them.

#include "plot2d/core/DisplayList.h"
#include "plot2d/core/PlotModel.h"
#include "plot2d/veldrin/core/numerics/ImplicitCurve.h"

#include <QString>
#include <vector>

namespace tabulo::plot2d {

class ImplicitCurveLayer {
public:
    // GridReady: grid and field exist for the current plot.
    bool ready() const { return m_ready; }
    void setReady(bool ready) { m_ready = ready; }
    // Activation and Input: no curve, no points.
    void clear();

    double radius() const { return m_radius; }
    void setRadius(double radius) { m_radius = radius; }

    // BuildIsoGrid for `gridSize` cells per side.
    void buildGrid(int gridSize);
    // CollectIsoPoints: the pairs of the model's Y column in view
    // coordinates, then the field.
    void collectPoints(const PlotModel& model);
    // ComputeInfluenceField for the current radius.
    void computeField();
    // The field for a new radius (the Volume bar): the points are the same.
    void changeRadius(double radius);

    const IsoGrid& grid() const { return m_grid; }
    const std::vector<IsoPoint>& points() const { return m_points; }
    const std::vector<IsoSegment>& segments() const { return m_segments; }

    // ExportIsoCell for every cell: each segment a line of two vertices in
    // axis units, black, of pen width `lineSize`.
    void exportSegments(DisplayList& display, const AxisState& axes, int lineSize) const;

private:
    IsoGrid m_grid;
    std::vector<IsoPoint> m_points;
    std::vector<IsoSegment> m_segments;
    double m_radius = 0.01;
    bool m_ready = false;
};

// An exported coordinate: 4 significant digits, more where 4 would move the
// point by more than 1/2000 of the view's `range`.
QString isoCoordinateText(double value, double range);

} // namespace tabulo::plot2d
