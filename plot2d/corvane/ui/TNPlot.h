#pragma once
// The 2D plot window: a ".plt" or data file shown as a scatter plot of one X
// column against one or more Y columns. Beside what every plot window does
// (PlotWindowBase) it has point marks, connecting lines and the smoothing
// spline with curve-point dragging, drop lines, several Y columns and their
// split.

#include "plot2d/window/PlotWindowBase.h"

namespace tabulo::plot2d {

using PlotyArgs = PlotWindowArgs;

class TNPlot : public PlotWindowBase {
public:
    explicit TNPlot(const PlotyArgs& args, int screenHeight = 0, QWidget* parent = nullptr);
    ~TNPlot() override;

protected:
    void addOwnControls(QVBoxLayout* options, QGridLayout* markBox, QGridLayout* inputBox) override;
    void beforeFirstLoad() override;
    void beginShowColumns() override;
    void resetOwnControls() override;
    void pickY(int item) override;
    bool multiPlots() const override;
    void syncOptions() override;
    bool curveDragOn() const override;
    QString yShiftHint() const override;
    bool splitOn() const override;

private:
    void setPlotCursor();
    void onMarkPoint();
    void onConnectKind();
    void onConnectOrVert();
    void onSplit(bool on);
    void onClear();

    QRadioButton* m_point = nullptr;
    QCheckBox* m_connect = nullptr;
    QCheckBox* m_vert = nullptr;
    QRadioButton* m_line = nullptr;
    QRadioButton* m_curve = nullptr;
    QCheckBox* m_multiPlots = nullptr;
    QCheckBox* m_split = nullptr;
    QPushButton* m_clear = nullptr;
};

} // namespace tabulo::plot2d
