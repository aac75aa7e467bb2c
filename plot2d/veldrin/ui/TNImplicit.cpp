/*
 * Runs the window that plots a pair of columns with an implicit curve and density curves. Picking
 * Y sets the radius, grid and points of the curve and marks it ready; after that the volume bar,
 * the grid buttons and a changed view update it, and while it is not ready they leave it alone.
 * Widget settings reach the drawing through syncOptions, which fills the options of m_layers. Grid
 * size, line width and the window's session are kept in veldrinState, so they outlast the window.
 */
#include "plot2d/veldrin/ui/TNImplicit.h"

#include "plot2d/veldrin/core/VeldrinState.h"
#include "plot2d/window/PlotImageView.h"
#include "shared/core/UiServices.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tabulo::plot2d {

namespace {

const QString kSelectX = QStringLiteral(" Select X ");
constexpr int kGridSizes[4] = {32, 64, 128, 256};

} // namespace

TNImplicit::TNImplicit(const PlotWindowArgs& args, int screenHeight, QWidget* parent)
    : PlotWindowBase(args, screenHeight, parent), m_layers(m_interaction.model(), m_curve, m_density) {
    m_reader = PlotReader::ImplicitWindow;
    m_interaction.model().axisRule = AxisRule::ImplicitWindow;
    m_interaction.restoreSession(veldrinState().window);
    // The layers hold references to the model, the curve and the density member, so what the
    // handlers change there is seen at the next drawing without being passed on.
    m_renderer.setLayers(&m_layers);
    buildControls();
}

TNImplicit::~TNImplicit() {
    veldrinState().window = m_interaction.session();
}

void TNImplicit::addOwnControls(QVBoxLayout* options, QGridLayout* markBox, QGridLayout* inputBox) {
    QWidget* markParent = markBox->parentWidget();
    m_densityBox = named(new QCheckBox(QStringLiteral("Density"), markParent), "CheckBox1",
                         QStringLiteral("Zapnutí vykreslení hustoty bodů"));
    m_densityBox->setChecked(true);
    markBox->addWidget(m_densityBox, 1, 0);

    QWidget* inputParent = inputBox->parentWidget();
    inputBox->addWidget(named(new QLabel(QStringLiteral("LineSize"), inputParent), "Label10"), 3, 0);
    m_lineSize = named(new QSpinBox(inputParent), "SpinEdit1");
    m_lineSize->setRange(1, 5);
    m_lineSize->setValue(1);
    m_lineSize->setMaximumWidth(60);
    inputBox->addWidget(m_lineSize, 3, 1);

    QWidget* panel = markParent->parentWidget();
    auto* g5 = makeGroupBox(panel, QStringLiteral(" Implicit curve condition"), "GroupBox5",
                            QStringLiteral("Nastavení parametrů ohraničení"));
    auto* g5l = new QGridLayout(g5);
    g5l->addWidget(named(new QLabel(QStringLiteral("Volume"), g5), "Label9"), 0, 0);
    m_volume = named(new QScrollBar(Qt::Horizontal, g5), "ScrollBar1",
                     QStringLiteral("Změna velikosti oblasti ohraničení"));
    m_volume->setRange(kVolumeMinimum, kVolumeMaximum);
    g5l->addWidget(m_volume, 0, 1, 1, 3);
    auto* group = new QButtonGroup(g5);
    for (int i = 0; i < 4; ++i) {
        const QByteArray name = "RadioButton" + QByteArray::number(4 + i);
        const QString size = QString::number(kGridSizes[i]);
        m_gridButtons[i] =
            named(new QRadioButton(size, g5), name.constData(), QStringLiteral("Hustota ") + size);
        group->addButton(m_gridButtons[i]);
        g5l->addWidget(m_gridButtons[i], 1, i);
        // Switching buttons in the exclusive group emits toggled twice, off for the old one and on
        // for the new one; only the second may start a recomputation.
        connect(m_gridButtons[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) onGridSize(kGridSizes[i]);
        });
    }
    options->addWidget(g5);

    auto* g7 = makeGroupBox(panel, QStringLiteral(" Density "), "GroupBox7", QStringLiteral("Hustota bodů"));
    auto* g7l = new QVBoxLayout(g7);
    m_densityBar = named(new QScrollBar(Qt::Horizontal, g7), "ScrollBar2",
                         QStringLiteral("Parametr výpočtu hustoty bodů"));
    m_densityBar->setRange(kDensityMinimum, kDensityMaximum);
    m_densityBar->setValue(kDensityDefault);
    g7l->addWidget(m_densityBar);
    options->addWidget(g7);

    // Connected after the starting values are set, so building the controls does not run these
    // handlers.
    connect(m_densityBox, &QCheckBox::toggled, this, [this](bool on) { onDensityBox(on); });
    connect(m_densityBar, &QScrollBar::valueChanged, this, [this] { redrawPlot(); });
    connect(m_volume, &QScrollBar::valueChanged, this, [this] { onVolume(); });
    connect(m_lineSize, &QSpinBox::valueChanged, this, [this](int size) { onLineSize(size); });
}

void TNImplicit::beforeFirstLoad() {
    // Must come before setRange: a new range can move the bar's value and so call onVolume, which
    // returns at once while the curve is not ready.
    m_curve.setReady(false);
    m_volume->setRange(kVolumeMinimum, kVolumeMaximum);
}

void TNImplicit::resetOwnControls() {
    // The bar goes to 0 and then to its minimum; the curve is not ready, so
    // neither move computes anything.
    m_curve.setReady(false);
    m_volume->setValue(0);
    m_volume->setValue(kVolumeMinimum);
    showGridSize();
    m_lineSize->setValue(1);
    // Written directly as well, because the spin box emits nothing when it already shows 1 and
    // onLineSize would then not store the width.
    veldrinState().lineSize = 1;
    circleMark()->setChecked(true);
}

void TNImplicit::syncOptions() {
    PlotWindowBase::syncOptions();
    ImplicitLayerOptions& o = m_layers.options;
    o.density = m_densityBox->isChecked();
    o.densityConstant = m_densityBar->value();
    // Taken from the shared state, as in addExportRows, so the drawn and the exported curve use
    // the same width.
    o.lineSize = veldrinState().lineSize;
    o.plotSide = m_plotSide;
}

void TNImplicit::pickY(int item) {
    m_interaction.pickColumn(item, false);
    setInstruction(kSelectX);
    // Kept for onVolume, which needs the count to work out a new radius without another pick.
    m_fitCount = m_interaction.fitCount();
    if (m_fitCount <= 2) {
        // Nothing is plotted: the curve of the previous pair goes too.
        m_curve.clear();
        return;
    }
    // The radius grows with the bar and shrinks with the square root of the count: 100 points at
    // 10 of 100 give 0.01 (1 + 17 * 10 / (10 * 100)) = 0.0117.
    m_curve.setRadius(isoRadius(m_fitCount, m_volume->value(), m_volume->maximum()));
    m_curve.buildGrid(veldrinState().gridSize);
    m_curve.collectPoints(m_interaction.model());
    // Set only once radius, grid and points are in place, since drawCurve and the handlers take a
    // ready curve as usable.
    m_curve.setReady(true);
    redrawPlot();
}

// Renews the grid at the stored size and the points from the model; the radius stays as it was.
void TNImplicit::recomputeCurve() {
    m_curve.buildGrid(veldrinState().gridSize);
    m_curve.collectPoints(m_interaction.model());
}

void TNImplicit::viewChanged() {
    if (!m_curve.ready()) return;
    BusyGuard busy;
    // The ranges are brought up to date first because collectPoints is given the whole model, axes
    // included.
    m_interaction.model().axes.updateRanges();
    recomputeCurve();
}

void TNImplicit::showGridSize() {
    QButtonGroup* group = m_gridButtons[0]->group();
    // An exclusive group refuses to uncheck its checked button, so exclusivity is lifted while the
    // four states are set. A stored size that matches no button leaves all of them unchecked.
    group->setExclusive(false);
    for (int i = 0; i < 4; ++i) {
        // Without the blocker, setChecked would call onGridSize, which calls back here while there
        // is no ready curve and recomputes when there is one.
        const QSignalBlocker quiet(m_gridButtons[i]);
        m_gridButtons[i]->setChecked(kGridSizes[i] == veldrinState().gridSize);
    }
    group->setExclusive(true);
}

void TNImplicit::onGridSize(int gridSize) {
    // Without a curve the size is not taken: the buttons keep showing the
    // one the next curve uses.
    if (!m_curve.ready()) {
        showGridSize();
        return;
    }
    BusyGuard busy;
    veldrinState().gridSize = gridSize;
    recomputeCurve();
    redrawPlot();
}

void TNImplicit::onVolume() {
    if (!m_curve.ready()) return;
    m_curve.changeRadius(isoRadius(m_fitCount, m_volume->value(), m_volume->maximum()));
    redrawPlot();
}

void TNImplicit::onLineSize(int size) {
    veldrinState().lineSize = size;
    m_interaction.setPickX(true);
    // The width is stored even when nothing is plotted, so the next curve uses it; only the redraw
    // depends on a plot.
    if (m_interaction.model().plotted) {
        clearAxisStrips();
        redrawPlot();
    }
}

void TNImplicit::onDensityBox(bool on) {
    BusyGuard busy;
    m_densityBar->setEnabled(on);
    redrawPlot();
}

void TNImplicit::beforeInput() {
    // The curve goes until X and Y are picked again; the marks stay.
    m_curve.clear();
    clearImage();
}

void TNImplicit::addExportRows() {
    // Without a ready curve the display list is left untouched.
    if (!m_curve.ready()) return;
    DisplayList& d = m_interaction.model().display;
    m_curve.exportSegments(d, m_interaction.model().axes, veldrinState().lineSize);
    d.copyCounts();
}

PlotPaperInput TNImplicit::paperInput() const {
    // Only the two point sizes differ from the base window's input.
    PlotPaperInput in = PlotWindowBase::paperInput();
    in.tickPointSize = 24;
    in.labelPointSize = 18;
    return in;
}

} // namespace tabulo::plot2d
