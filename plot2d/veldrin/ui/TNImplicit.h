#pragma once
// The implicit-curve window: one Y column of a ".plt" or data file against
// one X column, with row-number or circle marks, the implicit curve around
// the points and, on request, the marginal density curves along the top and
// the right edge. Everything else is the plot windows' (PlotWindowBase).

#include "plot2d/veldrin/core/DensityLayer.h"
#include "plot2d/veldrin/core/ImplicitCurveLayer.h"
#include "plot2d/veldrin/ui/ImplicitLayers.h"
#include "plot2d/window/PlotWindowBase.h"

#include <array>

class QScrollBar;
class QSpinBox;

namespace tabulo::plot2d {

class TNImplicit : public PlotWindowBase {
public:
    static constexpr int kVolumeMinimum = 10;
    static constexpr int kVolumeMaximum = 100;
    static constexpr int kDensityMinimum = 10;
    static constexpr int kDensityMaximum = 500;
    static constexpr int kDensityDefault = 30;

    explicit TNImplicit(const PlotWindowArgs& args, int screenHeight = 0, QWidget* parent = nullptr);
    ~TNImplicit() override;

    const ImplicitCurveLayer& curve() const { return m_curve; }
    int fitCount() const { return m_fitCount; }

protected:
    void addOwnControls(QVBoxLayout* options, QGridLayout* markBox, QGridLayout* inputBox) override;
    void beforeFirstLoad() override;
    void resetOwnControls() override;
    void pickY(int item) override;
    bool showsInspectorLabel() const override { return false; }
    void viewChanged() override;
    void beforeInput() override;
    void syncOptions() override;
    PlotWindowKind windowKind() const override { return PlotWindowKind::Implicit; }
    void addExportRows() override;
    PlotPaperInput paperInput() const override;

private:
    void recomputeCurve();
    void onGridSize(int gridSize);
    // Checks the density button of the grid size in use (none before the
    // first choice).
    void showGridSize();
    void onVolume();
    void onLineSize(int size);
    void onDensityBox(bool on);

    ImplicitCurveLayer m_curve;
    DensityLayer m_density;
    ImplicitLayers m_layers;
    int m_fitCount = 0;

    QCheckBox* m_densityBox = nullptr;            // CheckBox1 "Density"
    QSpinBox* m_lineSize = nullptr;               // SpinEdit1
    QScrollBar* m_volume = nullptr;               // ScrollBar1
    QScrollBar* m_densityBar = nullptr;           // ScrollBar2
    std::array<QRadioButton*, 4> m_gridButtons{}; // RadioButton4 .. 7: 32, 64, 128, 256
};

} // namespace tabulo::plot2d
