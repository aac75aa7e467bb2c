/*
 * Adds the mark, connection, curve, MultiPlots and Split controls to the common plot window and
 * turns changes in them into model updates and redraws. The picks, axes, file data and split state
 * live in m_interaction; syncOptions() copies the state of the controls into its options. Handlers
 * run on Qt's toggled signals, so a setChecked() that changes a control also runs its handler, and
 * the order of such calls matters when controls are reset. The constructor takes up the shared
 * session and the destructor stores it for the next window.
 */
#include "plot2d/corvane/ui/TNPlot.h"

#include "plot2d/corvane/core/PlotySession.h"
#include "plot2d/window/PlotImageView.h"
#include "shared/core/UiServices.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace tabulo::plot2d {

namespace {

const QString kSelectX = QStringLiteral(" Select X ");

} // namespace

TNPlot::TNPlot(const PlotyArgs& args, int screenHeight, QWidget* parent)
    : PlotWindowBase(args, screenHeight, parent) {
    m_interaction.restoreSession(plotySession());
    // This belongs in the derived constructor: while the base constructor runs, a virtual call
    // would not reach the addOwnControls() of this class.
    buildControls();
}

TNPlot::~TNPlot() {
    // The session is one shared object, so with several windows open the one destroyed last
    // decides what the next window starts with.
    plotySession() = m_interaction.session();
}

QString TNPlot::yShiftHint() const {
    return QStringLiteral(
        "Přepínač, posune obrázek nahoru nebo dolu, s aktivním Split posune závislosti o inkrement v Y");
}

void TNPlot::addOwnControls(QVBoxLayout* options, QGridLayout* markBox, QGridLayout*) {
    QWidget* markParent = markBox->parentWidget();
    // Radio buttons with the same parent exclude each other in Qt. Sharing the parent of the mark
    // box makes Point an alternative to the marks already there, while Line and Curve form a
    // separate pair in their own box.
    m_point = named(new QRadioButton(QStringLiteral("Point"), markParent), "RadioButton3",
                    QStringLiteral("K zobrazení polohy použít tečku"));
    markBox->addWidget(m_point, 1, 0);

    QWidget* panel = markParent->parentWidget();
    auto* g5 = makeGroupBox(panel, QStringLiteral(" Connecting / Smoothing "), "GroupBox5",
                            QStringLiteral("Spojnice bodů a vyhlazovací křivky"));
    auto* g5l = new QGridLayout(g5);
    m_connect = named(new QCheckBox(QStringLiteral("Connect"), g5), "CheckBox1",
                      QStringLiteral("Je-li zaškrtnuto, zobrazí spojnice bodů nebo vyhlazovací křivky"));
    m_vert = named(new QCheckBox(QStringLiteral("Vert"), g5), "CheckBox4",
                   QStringLiteral("Je-li zaškrtnuto, zobrazí vertikály vycházející z bodů"));
    m_line = named(new QRadioButton(QStringLiteral("Line"), g5), "RadioButton4",
                   QStringLiteral("Spojí body úsečkou"));
    m_curve =
        named(new QRadioButton(QStringLiteral("Curve"), g5), "RadioButton5",
              QStringLiteral("Spojí body křivkou danou racionálním kubickým spline, změny viz nápověda F1"));
    // Set before the signals are connected, so no redraw starts while the controls are still being
    // built.
    m_line->setChecked(true);
    g5l->addWidget(m_connect, 0, 0);
    g5l->addWidget(m_vert, 0, 1);
    g5l->addWidget(m_line, 1, 0);
    g5l->addWidget(m_curve, 1, 1);
    options->addWidget(g5);

    auto* g7 = makeGroupBox(panel, QStringLiteral(" MultiPlots "), "GroupBox7",
                            QStringLiteral("Závislosti s více Y"));
    auto* g7l = new QHBoxLayout(g7);
    m_multiPlots = named(new QCheckBox(QStringLiteral("No/Yes"), g7), "CheckBox2",
                         QStringLiteral("Vypnutí/zapnutí závislosti s více Y"));
    m_split = named(new QCheckBox(QStringLiteral("Split"), g7), "CheckBox5",
                    QStringLiteral("Vypnutí/zapnutí vzájemného posunutí  závislostí s více Y"));
    m_clear = named(new QPushButton(QStringLiteral("Clear"), g7), "Button1",
                    QStringLiteral("Vymazání a inicializace"));
    // In a dialog an auto-default button can be pressed by Enter, so confirming a number in an
    // entry could otherwise clear the plot.
    m_clear->setAutoDefault(false);
    // Starts checked so that the setChecked(false) in beforeFirstLoad() is a real change. That
    // emits toggled, and the handler connected below then hides Split.
    m_multiPlots->setChecked(true);
    g7l->addWidget(m_multiPlots);
    g7l->addWidget(m_split);
    g7l->addWidget(m_clear);
    options->addWidget(g7);

    // Switching a radio pair emits toggled twice, once for the button going off and once for the
    // one going on. Acting on the latter gives one handler call per choice.
    connect(m_point, &QRadioButton::toggled, this, [this](bool on) {
        if (on) onMarkPoint();
    });
    connect(m_line, &QRadioButton::toggled, this, [this](bool on) {
        if (on) onConnectKind();
    });
    connect(m_curve, &QRadioButton::toggled, this, [this](bool on) {
        if (on) onConnectKind();
    });
    connect(m_connect, &QCheckBox::toggled, this, [this] { onConnectOrVert(); });
    connect(m_vert, &QCheckBox::toggled, this, [this] { onConnectOrVert(); });
    connect(m_multiPlots, &QCheckBox::toggled, this, [this](bool on) { m_split->setVisible(on); });
    connect(m_split, &QCheckBox::toggled, this, [this](bool on) { onSplit(on); });
    connect(m_clear, &QPushButton::clicked, this, [this] { onClear(); });
}

void TNPlot::beforeFirstLoad() {
    m_multiPlots->setChecked(false);
}

void TNPlot::beginShowColumns() {
    m_connect->setChecked(false);
    m_multiPlots->setChecked(false);
    // If Split was on, this runs onSplit(false), which takes the shifts back out of the data and
    // enables the zoom arrows again.
    m_split->setChecked(false);
}

void TNPlot::resetOwnControls() {
    const PlotModel& m = m_interaction.model();
    m_point->show();
    m_line->show();
    m_line->setChecked(true);
    // Checking the circle takes Point off, so checking Point below is a change again and runs
    // onMarkPoint() for each file that asks for it.
    circleMark()->setChecked(true);
    m_connect->setChecked(false);
    m_vert->setChecked(false);
    // The markers come after the defaults because onMarkPoint() switches on Connect, and clearing
    // Connect later would undo that. If both markers are set, the circle is checked last and wins.
    if (m.file.markerPoints) {
        m_point->setChecked(true);
        m_multiPlots->setChecked(false);
    }
    if (m.file.markerCircles) {
        circleMark()->setChecked(true);
        m_connect->setChecked(true);
    }
}

bool TNPlot::multiPlots() const {
    return m_multiPlots->isChecked();
}

bool TNPlot::splitOn() const {
    return m_split->isChecked();
}

bool TNPlot::curveDragOn() const {
    return m_curve->isChecked();
}

void TNPlot::syncOptions() {
    // The base fills in the options first. The mark it chose stands unless Point is checked, which
    // is why that line below is conditional.
    PlotWindowBase::syncOptions();
    PlotOptions& o = m_interaction.model().options;
    o.connect = m_connect->isChecked();
    o.curve = m_curve->isChecked();
    o.vert = m_vert->isChecked();
    if (m_point->isChecked()) o.mark = MarkKind::Point;
    o.multiPlots = m_multiPlots->isChecked();
    o.split = m_split->isChecked();
}

void TNPlot::setPlotCursor() {
    // The hand says that a left click takes a curve point for dragging.
    image()->setCursor(m_curve->isChecked() ? Qt::PointingHandCursor : Qt::CrossCursor);
}

void TNPlot::pickY(int item) {
    const bool multi = m_multiPlots->isChecked();
    const PlotInteraction::PickOutcome out = m_interaction.pickColumn(item, multi);
    // Without MultiPlots one y completes the plot and the next click picks an x. With it the
    // prompt stays, since more y columns may follow.
    if (!multi) setInstruction(kSelectX);
    if (out.redraw) redrawPlot();
}

void TNPlot::onMarkPoint() {
    BusyGuard busy;
    clearAxisStrips();
    exportButton()->setEnabled(false);
    sizeLabel()->hide();
    sizeEdit()->hide();
    // Either call may already redraw through its own handler, but does nothing when the control is
    // set already. The redraw at the end covers that case.
    m_connect->setChecked(true);
    m_line->setChecked(true);
    m_interaction.setPickX(true);
    redrawPlot();
}

void TNPlot::onConnectKind() {
    BusyGuard busy;
    if (m_line->isChecked())
        image()->setCursor(Qt::CrossCursor);
    else if (m_connect->isChecked())
        image()->setCursor(Qt::PointingHandCursor);
    redrawPlot();
}

void TNPlot::onConnectOrVert() {
    BusyGuard busy;
    setPlotCursor();
    redrawPlot();
}

void TNPlot::onSplit(bool on) {
    // The model shifts or restores the columns before anything is drawn. The result matters when
    // Split goes off, where a redraw is made if the model asks for one; switching it on redraws
    // regardless.
    const bool redraw = m_interaction.setSplit(on);
    for (QToolButton* w : zoomArrows())
        w->setEnabled(!on);
    if (on) {
        zoomBandButton()->setEnabled(false);
        clearAxisStrips();
        redrawPlot(); // the x ticks stay; the y ticks go while the columns are apart
        return;
    }
    zoomBandButton()->setEnabled(true);
    if (redraw) redrawPlot();
}

void TNPlot::onClear() {
    BusyGuard busy;
    setInstruction(kSelectX);
    m_interaction.clearPicks();
    // Without this a spline failure already reported would stay silent when the same columns are
    // picked again after Clear.
    forgetReportedProblems();
    clearImage();
    clearAxisStrips();
}

} // namespace tabulo::plot2d
