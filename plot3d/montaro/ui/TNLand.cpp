/*
 * Runs the 3D viewer's dialog: it builds the controls, takes tables, picked columns or a formula
 * into m_session, and sends the resulting scene to the view, the clipboard, the printer or the
 * presentation. Input handlers change the session and then call paintScene, which merely asks for
 * a repaint; sceneInput turns the session into meshes for the window and for renderPicture alike.
 * Which buttons are enabled follows what the session shows, so a handler that changes the session
 * must set them too.
 */
#include "plot3d/montaro/ui/TNLand.h"

#include "plot2d/window/PresentationLink.h"
#include "plot3d/core/BezierFit.h"
#include "plot3d/core/FormulaChain.h"
#include "plot3d/core/XyzText.h"
#include "plot3d/core/numerics/SplineFill.h"
#include "plot3d/montaro/core/ViewerExport.h"
#include "plot3d/montaro/ui/LandView.h"
#include "plot3d/ui/FormulaGroup.h"
#include "plot3d/ui/XyzFileRequest.h"
#include "presentation/core/PictureFile.h"
#include "presentation/render/BitmapObjects.h"
#include "shared/core/HandoffChannel.h"
#include "shared/core/MatrixFile.h"
#include "shared/core/MatrixHandoff.h"
#include "shared/core/Paths.h"
#include "shared/core/UiServices.h"
#include "shared/gui/FixedFunctionGl.h"
#include "shared/ui/ControlColumn.h"
#include "shared/ui/FormControls.h"
#include "shared/ui/HelpRouter.h"
#include "shared/userfn/UserFunctionCompiler.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tabulo::montaro {

namespace {

const QString kPrepareDataText = QStringLiteral("Prepare data");
const QString kNoPrinterText = QStringLiteral("There is no default printer currently selected");
const QString kCopyFileName = QStringLiteral("3D-PlotTemp.jpg");
// Used for the copy and the export, and for printing when m_args.canPrint is false.
constexpr int kCopyDpi = 300;
// The panel's colour, TColor 11206655.
const QColor kPanelColour(0xFF, 0xFF, 0xAA);

// A pair of arrow buttons (the up button "up", the down button "down").
QWidget* makeSpinButton(QWidget* parent, const char* name, const std::function<void(bool up)>& clicked) {
    // The arrows repeat while held down, so clicked must cope with a quick run of calls. It is
    // copied into both connections, and what it captures by reference or pointer has to outlive
    // the box.
    auto* box = new QWidget(parent);
    box->setObjectName(QLatin1String(name));
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const bool up : {true, false}) {
        auto* b = new QToolButton(box);
        b->setObjectName(up ? QStringLiteral("up") : QStringLiteral("down"));
        b->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
        b->setAutoRepeat(true);
        b->setFixedSize(22, 14);
        QObject::connect(b, &QToolButton::clicked, box, [clicked, up] { clicked(up); });
        layout->addWidget(b);
    }
    return box;
}

} // namespace

// buildControls comes first because applyMode sets properties on the widgets it creates. Until
// setOffscreenRenderer is called, m_offscreen points at the renderer held inside this dialog.
TNLand::TNLand(const ModuleArgs& args, int /*helpKind*/, int mode, LandOptions options)
    : m_args(args), m_mode(landMode(mode)), m_options(std::move(options)), m_session(mode),
      m_settings(userfn::UserFunctionSettings::load()), m_offscreen(&m_glOffscreen) {
    setObjectName(QStringLiteral("NLand"));
    buildControls();
    applyMode();
}

TNLand::~TNLand() = default;

// Null puts the dialog's own renderer back. A renderer passed in is kept as a plain pointer, so it
// has to live as long as it is installed.
void TNLand::setOffscreenRenderer(OffscreenRenderer* renderer) {
    m_offscreen = renderer ? renderer : &m_glOffscreen;
}

void TNLand::buildControls() {
    setSizeGripEnabled(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    // The view fills the window and the panel lies over its left part, as
    // the view's shift and the offscreen crop expect.
    m_panel = new ControlColumn(this, kPanelColour);
    m_panel->setObjectName(QStringLiteral("Panel1"));
    QWidget* panel = m_panel->column();
    auto* side = new QVBoxLayout(panel);

    if (m_options.openGl) {
        // The view gets its scene by calling back, so the handlers can change the session and the
        // controls without pushing anything to the view.
        m_glView = new LandView([this] { return sceneInput(); }, this);
        m_viewWidget = m_glView;
    } else {
        // Without OpenGL a plain white widget takes the view's place, so the window's geometry,
        // the mouse handling and the size of offscreen pictures still have an m_viewWidget to work
        // with.
        m_viewWidget = new QWidget(this);
        m_viewWidget->setPalette(white);
        m_viewWidget->setAutoFillBackground(true);
    }
    m_viewWidget->setObjectName(QStringLiteral("View"));
    m_viewWidget->setCursor(Qt::PointingHandCursor);
    m_viewWidget->setMinimumSize(200, 200);
    // Mouse drags on the view are handled in eventFilter.
    m_viewWidget->installEventFilter(this);
    // Both are children of the dialog; lowering the view keeps the panel on top where they
    // overlap.
    m_viewWidget->lower();

    // Instructions and Close.
    auto* instructions = formGroup(panel, "GroupBox5", QStringLiteral(" Instructions "));
    auto* il = new QVBoxLayout(instructions);
    m_instructions = new QLabel(kPrepareDataText, instructions);
    m_instructions->setObjectName(QStringLiteral("Label1"));
    m_instructions->setWordWrap(true);
    m_close = formButton(instructions, "BitBtn1", QStringLiteral("Close"));
    il->addWidget(m_instructions);
    il->addWidget(m_close);
    side->addWidget(instructions);

    // Table input (modes 1 and 3).
    m_tableInputGroup = formGroup(panel, "GroupBox1", QStringLiteral(" Input and  Copy"));
    auto* tl = new QHBoxLayout(m_tableInputGroup);
    m_inputSurface = formButton(m_tableInputGroup, "Button1", QStringLiteral("InpSurf"));
    m_inputPoints = formButton(m_tableInputGroup, "Button5", QStringLiteral("InpPoints"));
    m_tableCopy = formButton(m_tableInputGroup, "Button8", QStringLiteral("Copy"));
    tl->addWidget(m_inputSurface);
    tl->addWidget(m_inputPoints);
    tl->addWidget(m_tableCopy);
    side->addWidget(m_tableInputGroup);

    // Matrix input (modes 2 and 4), in the same place.
    m_pickInputGroup = formGroup(panel, "GroupBox9", QStringLiteral(" Input and Copy "));
    auto* pl = new QHBoxLayout(m_pickInputGroup);
    m_inputMatrix = formButton(m_pickInputGroup, "Button7", QStringLiteral("Input"));
    m_pickCopy = formButton(m_pickInputGroup, "Button2", QStringLiteral("Copy"));
    pl->addWidget(m_inputMatrix);
    pl->addWidget(m_pickCopy);
    side->addWidget(m_pickInputGroup);
    m_columns = new QListWidget(panel);
    m_columns->setObjectName(QStringLiteral("ListBox1"));
    // Stays off until inputPoints has filled it with the columns of a matrix.
    m_columns->setEnabled(false);
    m_columns->setMaximumHeight(120);
    side->addWidget(m_columns);

    // The formula (modes 1 and 3).
    m_formulaGroup = new plot3d::FormulaGroup(panel, plot3d::defaultFormulaLines(), 40);
    m_drawFormula = m_formulaGroup->drawButton();
    side->addWidget(m_formulaGroup);

    // Translation and zoom.
    auto* moves = new QHBoxLayout;
    m_translation = formGroup(panel, "GroupBox3", QStringLiteral(" Translation "));
    auto* trl = new QHBoxLayout(m_translation);
    const std::pair<const char*, ShiftAxis> shifts[] = {
        {"SpinButton1", ShiftAxis::X}, {"SpinButton2", ShiftAxis::Y}, {"SpinButton3", ShiftAxis::Z}};
    for (const auto& [name, axis] : shifts) {
        // Structured bindings cannot be captured by a lambda before C++20, hence the plain copy.
        const ShiftAxis a = axis;
        trl->addWidget(makeSpinButton(m_translation, name, [this, a](bool up) {
            shiftView(m_view, a, up);
            paintScene();
        }));
    }
    moves->addWidget(m_translation);
    m_zoom = formGroup(panel, "GroupBox6", QStringLiteral(" Zoom "));
    auto* zl = new QHBoxLayout(m_zoom);
    zl->addWidget(makeSpinButton(m_zoom, "SpinButton7", [this](bool up) {
        zoomView(m_view, up);
        paintScene();
    }));
    moves->addWidget(m_zoom);
    side->addLayout(moves);

    // Interpolation or approximation.
    m_fitGroup = formGroup(panel, "GroupBox4", QString());
    auto* fitl = new QHBoxLayout(m_fitGroup);
    m_spin = new QSpinBox(m_fitGroup);
    m_spin->setObjectName(QStringLiteral("SpinEdit1"));
    m_spin->setRange(1, 5);
    // Set before valueChanged is connected below, so the handler does not run for it; applyMode
    // sets the matching m_density.
    m_spin->setValue(3);
    m_calculate = formButton(m_fitGroup, "Button6", QStringLiteral("Calculate"));
    fitl->addWidget(m_spin);
    fitl->addWidget(m_calculate);
    side->addWidget(m_fitGroup);

    // Style, print and presentation (side by side, so the panel fits a
    // laptop's screen).
    m_printBox = formGroup(panel, "GroupBox7", QStringLiteral(" Print box "));
    auto* prl = new QHBoxLayout(m_printBox);
    m_print = formButton(m_printBox, "Button4", QStringLiteral("Print"));
    prl->addWidget(m_print);

    m_style = formGroup(panel, "GroupBox8", QStringLiteral(" Style "));
    auto* sl = new QGridLayout(m_style);
    m_cage = new QRadioButton(QStringLiteral("Cage"), m_style);
    m_cage->setObjectName(QStringLiteral("RadioButton1"));
    m_tile = new QRadioButton(QStringLiteral("Tile"), m_style);
    m_tile->setObjectName(QStringLiteral("RadioButton2"));
    m_tile->setChecked(true);
    m_point = new QRadioButton(QStringLiteral("Point"), m_style);
    m_point->setObjectName(QStringLiteral("RadioButton3"));
    m_tilePoint = new QRadioButton(QStringLiteral("Ti/Po"), m_style);
    m_tilePoint->setObjectName(QStringLiteral("RadioButton4"));
    m_contour = new QCheckBox(QStringLiteral("Conture"), m_style);
    m_contour->setObjectName(QStringLiteral("CheckBox1"));
    sl->addWidget(m_cage, 0, 0);
    sl->addWidget(m_tile, 0, 1);
    sl->addWidget(m_contour, 0, 2);
    sl->addWidget(m_point, 1, 0);
    sl->addWidget(m_tilePoint, 1, 1);
    side->addWidget(m_style);

    m_presentation = formGroup(panel, "GroupBox10", QStringLiteral(" Modul Presentation "));
    auto* presl = new QHBoxLayout(m_presentation);
    m_export = formButton(m_presentation, "BitBtn2", QStringLiteral("Export and run"));
    presl->addWidget(m_export);
    auto* outputs = new QHBoxLayout;
    outputs->addWidget(m_printBox);
    outputs->addWidget(m_presentation, 1);
    side->addLayout(outputs);
    side->addStretch(1);
    // Lower than its panel, the window scrolls the panel.
    setMinimumSize(m_panel->widthAt(0) + 200, 300);

    connect(m_close, &QPushButton::clicked, this, &QDialog::close);
    connect(m_inputSurface, &QPushButton::clicked, this, [this] { inputSurface(); });
    connect(m_inputPoints, &QPushButton::clicked, this, [this] { inputPoints(); });
    // The matrix button shares inputPoints; the session's tableInput() decides there between
    // drawing at once and picking columns first.
    connect(m_inputMatrix, &QPushButton::clicked, this, [this] { inputPoints(); });
    connect(m_columns, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { pickColumn(m_columns->row(item)); });
    connect(m_drawFormula, &QPushButton::clicked, this, [this] { drawFormula(); });
    connect(m_calculate, &QPushButton::clicked, this, [this] { calculate(); });
    connect(m_tableCopy, &QPushButton::clicked, this, [this] { copyPicture(); });
    connect(m_pickCopy, &QPushButton::clicked, this, [this] { copyPicture(); });
    connect(m_print, &QPushButton::clicked, this, [this] { printPicture(); });
    connect(m_export, &QPushButton::clicked, this, [this] { exportAndRun(); });
    for (QRadioButton* b : {m_cage, m_tile, m_point, m_tilePoint})
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            // A change of style toggles two buttons, one off and one on; reacting to the second
            // alone asks for one repaint.
            if (on) paintScene();
        });
    connect(m_contour, &QCheckBox::toggled, this, [this] { paintScene(); });
    // The spin box has two meanings: the Bezier degree in an approximation mode, otherwise a
    // density of 20 per step, so 1 to 5 gives 20 to 100. calculate relies on this handler to pass
    // a lowered degree on to the session.
    connect(m_spin, &QSpinBox::valueChanged, this, [this](int value) {
        if (m_mode.approximation)
            m_session.bezierDegree = value;
        else
            m_density = 20 * value;
    });
}

// Fits the finished controls to m_mode and puts them in the state before input, with outputs, view
// groups and fit disabled.
void TNLand::applyMode() {
    setWindowTitle(m_mode.caption);
    const int context = m_mode.helpContext;
    setHelpContext(this, context);
    // Names are looked up at run time and one without a widget is skipped, so a renamed control
    // would lose its help context unnoticed.
    for (const char* name :
         {"GroupBox1",    "GroupBox2",    "GroupBox3",   "GroupBox4",  "GroupBox5",    "GroupBox6",
          "GroupBox7",    "GroupBox8",    "GroupBox9",   "BitBtn1",    "Button1",      "Button3",
          "Button4",      "Button5",      "Button6",     "Button7",    "Edit2",        "Edit3",
          "Edit4",        "Edit5",        "Edit6",       "Edit7",      "RadioButton1", "RadioButton2",
          "RadioButton3", "RadioButton4", "CheckBox1",   "ListBox1",   "Memo1",        "SpinEdit1",
          "SpinButton1",  "SpinButton2",  "SpinButton3", "SpinButton7"})
        if (auto* w = findChild<QWidget*>(QLatin1String(name))) setHelpContext(w, context);

    // A help context of 0 marks a mode that is not known: then neither the table groups nor the
    // matrix groups show. Otherwise tableInput picks one of the two pairs.
    const bool known = m_mode.helpContext != 0;
    m_tableInputGroup->setVisible(known && m_mode.tableInput);
    m_formulaGroup->setVisible(known && m_mode.tableInput);
    m_pickInputGroup->setVisible(known && !m_mode.tableInput);
    m_columns->setVisible(known && !m_mode.tableInput);

    m_fitGroup->setTitle(m_mode.fitGroupCaption);
    m_fitGroup->setToolTip(m_mode.fitGroupHint);
    m_calculate->setToolTip(m_mode.calculateHint);
    m_spin->setToolTip(m_mode.spinHint);
    // The spin box already stands at 3 here, so setValue emits nothing and the handler leaves
    // m_density alone; 60 is set by hand to match 20 * 3.
    m_spin->setValue(3);
    m_density = 60;

    m_compileDir = userfn::compileFolder(m_args.progDir);
    setOutputsEnabled(false);
    setViewGroupsEnabled(false);
    m_fitGroup->setEnabled(false);
    m_calculate->setEnabled(false);
}

// The OpenGL check waits for the first show, and m_activated keeps a later show from repeating it.
void TNLand::showEvent(QShowEvent* event) {
    HandBackDialog::showEvent(event);
    if (m_activated) return;
    m_activated = true;
    if (!m_options.openGl) return;
    // A probe given in the options replaces the real one; an empty string from either means the
    // window can draw.
    const QString problem =
        m_options.openGlProbe ? m_options.openGlProbe() : probeFixedFunctionOpenGL(fixedFunctionFormat(8));
    if (problem.isEmpty()) return;
    showError(problem);
    // The window cannot draw: it closes after the message.
    QTimer::singleShot(0, this, [this] { close(); });
}

// The view takes the full client area even under the panel; coveredViewWidth reports the hidden
// part to the offscreen layout.
void TNLand::resizeEvent(QResizeEvent* event) {
    HandBackDialog::resizeEvent(event);
    m_viewWidget->setGeometry(rect());
    m_panel->setGeometry(0, 0, m_panel->widthAt(height()), height());
}

// The fit group is left out because it depends on the points being shown and is switched
// separately by the handlers.
void TNLand::setViewGroupsEnabled(bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{m_translation, m_zoom, m_printBox, m_style})
        w->setEnabled(on);
}

// Both Copy buttons are switched together, though applyMode shows at most one of their groups.
void TNLand::setOutputsEnabled(bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{m_export, m_print, m_tableCopy, m_pickCopy})
        w->setEnabled(on);
}

// Device pixels, not Qt's logical ones: a plain widget 800 wide at a ratio of 1.25 counts as 1000.
// coveredViewWidth must use the same unit, because offscreenLayout takes both.
QSize TNLand::viewPixelSize() const {
    if (m_glView) return m_glView->pixelSize();
    const qreal ratio = m_viewWidget->devicePixelRatioF();
    return QSize(qRound(m_viewWidget->width() * ratio), qRound(m_viewWidget->height() * ratio));
}

int TNLand::coveredViewWidth() const {
    return qRound(m_panel->width() * m_viewWidget->devicePixelRatioF());
}

// Hands out pointers to m_surfaceMesh and m_pointsMesh, whose contents change when a later call
// sees a new key. A user must therefore finish with one scene before asking for the next.
SceneInput TNLand::sceneInput() {
    const MeshKey key{m_session.revision(), m_view.viewScale, m_contour->isChecked(),
                      m_session.normalsFlipped};
    // The meshes are kept until the key changes. Angles and shifts are not part of it; a changed
    // viewScale, contour setting or flip, or a new session revision, rebuilds both meshes. A
    // change to the session's data that left revision() as it was would go on showing the old
    // ones.
    if (!(key == m_meshKey)) {
        m_surfaceMesh = surfaceMesh(m_session.displaySurface(), key.scale, key.flipped, key.contour);
        m_pointsMesh = pointSpheres(m_session.displayPoints(), key.scale);
        m_meshKey = key;
    }
    SceneInput scene;
    scene.view = m_view;
    // Tile is the fallback when none of the other three is checked. The contour box is not a
    // style: it goes into the surface mesh through the key above.
    scene.style = m_cage->isChecked()        ? DrawStyle::Cage
                  : m_point->isChecked()     ? DrawStyle::Point
                  : m_tilePoint->isChecked() ? DrawStyle::TilePoint
                                             : DrawStyle::Tile;
    scene.sceneReady = m_session.sceneReady;
    scene.normalsFlipped = m_session.normalsFlipped;
    // A null pointer keeps a mesh from being drawn, although it has been built and stays cached.
    scene.surface = m_session.surfaceShown ? &m_surfaceMesh : nullptr;
    scene.points = m_session.pointsShown ? &m_pointsMesh : nullptr;
    return scene;
}

// update() queues the repaint and Qt merges repeated requests, so calling this several times in
// one handler leads to one drawing, done once control is back in the event loop.
void TNLand::paintScene() {
    m_viewWidget->update();
}

// After a refusal: what is still shown can be printed, copied and exported;
// with nothing shown the view and the fit are off and the instruction starts
// again.
void TNLand::afterRefusal(const QString& instruction) {
    const bool shown = m_session.somethingShown();
    setOutputsEnabled(shown);
    // The fit works on points, so a surface that is still shown keeps the outputs on but not the
    // fit.
    if (!m_session.pointsShown) {
        m_fitGroup->setEnabled(false);
        m_calculate->setEnabled(false);
    }
    if (!shown) {
        setViewGroupsEnabled(false);
        setInstruction(instruction);
    }
    paintScene();
}

// True means the caller must stop, and the user has already been told why.
bool TNLand::refuseOutputOfNothing() {
    const QString reason = m_session.nothingShownReason();
    if (reason.isEmpty()) return false;
    showError(reason);
    return true;
}

// The note is taken from the session at this moment, so a handler that changes the picking must
// update the session before calling this.
void TNLand::setInstruction(const QString& text) {
    m_instructions->setText(plot3d::withPickingNote(text, m_session.pickingSummary()));
}

void TNLand::afterTableRead() {
    setViewGroupsEnabled(true);
    setInstruction(QStringLiteral("Draw"));
}

// Cancelling the file dialog leaves the scene untouched, since clearScene runs after that check.
// ReadMatrixFile reads the text and takeSurfaceFile then judges its content, so the two kinds of
// failure arrive separately, as readOk and as problem.
void TNLand::inputSurface() {
    const QString file = ui().openFileName(
        plot3d::xyzFileRequest(m_args, QStringLiteral("3D-Surface"), QStringLiteral("3D-Surface")));
    if (file.isEmpty()) return;

    m_session.clearScene();
    paintScene();
    m_calculate->setEnabled(false);
    m_tile->setChecked(true);
    TextTable read, lines;
    bool readOk = false;
    QString problem;
    {
        // The inner block ends the busy state before an error message can appear.
        BusyGuard busy;
        readOk = ReadMatrixFile(file, read, lines).ok;
        if (readOk) problem = m_session.takeSurfaceFile(read, file);
    }
    if (!readOk || !problem.isEmpty()) {
        afterRefusal(kPrepareDataText);
        // The reader has said what is wrong with a file it could not read.
        if (!problem.isEmpty()) showError(problem);
        return;
    }
    // A refused file never shows in the caption.
    m_inputFileName = file;
    setWindowTitle(m_mode.caption + QStringLiteral(", File: ") + file);
    afterTableRead();
    paintScene();
    setOutputsEnabled(true);
}

// Serves both the point table and the matrix for picking. With table input the points can be
// fitted at once; otherwise the file just fills the column list, and the view and the fit wait for
// pickColumn.
void TNLand::inputPoints() {
    const QString file = ui().openFileName(plot3d::xyzFileRequest(
        m_args, QStringLiteral("3D-Point at surface"), QStringLiteral("3D-Point at surface")));
    if (file.isEmpty()) return;

    m_session.clearScene();
    // With pointsShown false, afterRefusal switches the fit off when the new file cannot be read.
    m_session.pointsShown = false;
    paintScene();
    m_tile->setChecked(true);
    TextTable read, lines;
    bool readOk = false;
    QString problem;
    {
        BusyGuard busy;
        readOk = ReadMatrixFile(file, read, lines).ok;
        if (readOk) problem = m_session.takePointsFile(read);
    }
    if (!readOk || !problem.isEmpty()) {
        afterRefusal(kPrepareDataText);
        // The reader has said what is wrong with a file it could not read.
        if (!problem.isEmpty()) showError(problem);
        return;
    }
    // A refused file never shows in the caption.
    m_inputFileName = file;
    setWindowTitle(m_mode.caption + QStringLiteral(", File: ") + file);
    if (m_session.tableInput()) {
        afterTableRead();
        m_fitGroup->setEnabled(true);
        m_calculate->setEnabled(true);
        // Lowering the maximum below the current value makes the spin box clamp it and emit
        // valueChanged, which updates the degree or the density. With a bezierDegree of 2 and the
        // box at 3, the value drops to 2, and in an interpolation mode the density goes from 60 to
        // 40.
        m_spin->setMaximum(m_session.bezierDegree);
        if (m_mode.approximation) m_spin->setValue(m_session.bezierDegree);
    } else {
        // Nothing is shown until the columns are picked: no view, no fit.
        setViewGroupsEnabled(false);
        m_fitGroup->setEnabled(false);
        m_calculate->setEnabled(false);
        m_columns->clear();
        const TextTable& data = m_session.dataMatrix();
        // Column 0 is left out, so list row r stands for matrix column r + 1, which pickColumn
        // undoes by adding 1. Row 0 of the matrix supplies the names.
        for (int c = 1; c < data.colCount(); ++c)
            m_columns->addItem(data.cell(c, 0).trimmed());
        m_columns->setEnabled(true);
        m_columns->setFocus();
        // m_pickState runs from 1 to 3 for the X, Y and Z picks; a new matrix starts again at X
        // even if an earlier pick was half done.
        m_pickState = 1;
        setInstruction(QStringLiteral("Select X"));
    }
    paintScene();
    // A data matrix alone draws nothing: its columns are picked first.
    setOutputsEnabled(m_session.somethingShown());
}

// Takes one click at a time; the third completes X, Y and Z and hands them to the session
// together. Clicks on rows 0, 2 and 3 store matrix columns 1, 3 and 4. m_pickState then goes back
// to 1, whether the columns are accepted or refused, so the next click starts a new X.
void TNLand::pickColumn(int listIndex) {
    // QListWidget::row gives -1 for an item that is not in the list, which would otherwise be
    // stored as column 0.
    if (listIndex < 0) return;
    static const char* const kNext[] = {"Select Y", "Select Z", "Select X"};
    m_picked[m_pickState - 1] = listIndex + 1;
    if (m_pickState < 3) {
        // After the X pick m_pickState is still 1 and kNext[0] asks for Y; after the Y pick
        // kNext[1] asks for Z. The increment has to follow the lookup.
        setInstruction(QLatin1String(kNext[m_pickState - 1]));
        ++m_pickState;
        return;
    }
    m_pickState = 1;
    const QString problem = m_session.takePickedColumns(m_picked[0], m_picked[1], m_picked[2]);
    // Comes after takePickedColumns so that the picking note is made from the session's state
    // after this pick.
    setInstruction(QLatin1String(kNext[2]));
    if (!problem.isEmpty()) {
        afterRefusal(QLatin1String(kNext[2]));
        showError(problem);
        return;
    }
    setViewGroupsEnabled(true);
    setOutputsEnabled(true);
    m_fitGroup->setEnabled(true);
    m_calculate->setEnabled(true);
    m_spin->setMaximum(m_session.bezierDegree);
    if (m_mode.approximation) m_spin->setValue(m_session.bezierDegree);
    paintScene();
}

// The fields are parsed before anything is touched, so bad input leaves the scene and the buttons
// as they were. After that the points and the old surface are hidden, so a formula that fails
// cannot leave them on show as its result.
void TNLand::drawFormula() {
    QString problem;
    const std::optional<plot3d::GridFields> fields =
        plot3d::parseGridFields(m_formulaGroup->fieldTexts(), 1, &problem);
    if (!fields) {
        showError(problem);
        return;
    }
    m_tile->setChecked(true);
    m_calculate->setEnabled(false);
    m_session.pointsShown = false;
    resetAngles(m_view);
    m_fitGroup->setEnabled(false);
    m_session.hideSurface();
    setViewGroupsEnabled(false);
    plot3d::FormulaSurface surface;
    {
        BusyGuard busy;
        surface = plot3d::compileAndSample(m_compileDir, m_formulaGroup->memoLines(),
                                           plot3d::viewerFormulaGrid(*fields), m_settings);
    }
    // The caution is shown whether or not a surface came out, ahead of the failure messages.
    if (!surface.caution.isEmpty()) showWarning(surface.caution);
    if (!surface.ok()) {
        afterRefusal(kPrepareDataText);
        for (const QString& message : surface.messages)
            showError(message);
        return;
    }
    // The table is moved into the session, so surface must not be read after this.
    m_session.takeFormulaSurface(std::move(surface.table));
    paintScene();
    setOutputsEnabled(true);
    setViewGroupsEnabled(true);
    setInstruction(QStringLiteral("Examine"));
}

// Fits the session's points and hands the result over as the surface. On either failure the
// function returns before takeFittedSurface, so the surface in the session stays as it was.
void TNLand::calculate() {
    if (!m_session.pointsShown) return;
    // Held in an optional so the busy state can end before a message opens, while the destructor
    // still covers the other ways out.
    std::optional<BusyGuard> busy(std::in_place);
    plot3d::XyzTable surface;
    if (m_mode.approximation) {
        // A fit that fails is tried again one degree lower, without a word,
        // down to degree 1.
        std::optional<plot3d::BezierFit> fit;
        // Setting the spin box is what lowers the degree: its valueChanged handler writes
        // m_session.bezierDegree, which the next round reads. Starting at 4 with three failures,
        // the tries run at 4, 3, 2 and 1. Blocking the box's signals here would repeat the same
        // degree. The lowered value stays in the box afterwards.
        for (;;) {
            fit = plot3d::ApproximateBezier(m_session.points(), m_session.ranges().x, m_session.ranges().y,
                                            m_session.bezierDegree);
            if (fit || m_spin->value() <= 1) break;
            m_spin->setValue(m_spin->value() - 1);
        }
        busy.reset();
        if (!fit) {
            showError(QStringLiteral("Error in inversion matrix"));
            return;
        }
        showMessage(plot3d::fitReportText(plot3d::variabilityText(fit->explained), fit->points,
                                          plot3d::pickingNote(m_session.pickingSummary())));
        surface = std::move(fit->surface);
    } else {
        // m_density comes from the spin box: 60 at its start value of 3.
        plot3d::SplineFill filled = plot3d::InterpolateSurface(m_session.points(), m_session.ranges().x,
                                                               m_session.ranges().y, m_density);
        busy.reset();
        if (!filled.ok()) {
            showError(QString::fromStdString(filled.message));
            return;
        }
        surface = std::move(filled.table);
    }
    m_session.takeFittedSurface(std::move(surface));
    setViewGroupsEnabled(true);
    setInstruction(QStringLiteral("Examine"));
    paintScene();
    setOutputsEnabled(true);
}

// Shared by copy, print and export. An error has already been shown when this returns nullopt, so
// callers just stop. layoutOut is written before rendering, so it is filled in even then.
std::optional<QImage> TNLand::renderPicture(OffscreenKind kind, int dpi, OffscreenLayout* layoutOut) {
    const QSize client = viewPixelSize();
    const OffscreenLayout layout =
        offscreenLayout(kind, dpi, client.width(), client.height(), coveredViewWidth());
    if (layoutOut) *layoutOut = layout;
    // The same layout has to go to offscreenTarget here and to offscreenPicture below: the first
    // sets which band is drawn, the second whitens columns of that very render.
    const OffscreenResult rendered = m_offscreen->render(sceneInput(), offscreenTarget(layout));
    paintScene();
    if (!rendered.ok()) {
        showError(rendered.error);
        return std::nullopt;
    }
    return offscreenPicture(layout, rendered.image);
}

// The clipboard is filled before the file is written, so a failed save is reported but does not
// hold back the clipboard picture.
void TNLand::copyPicture() {
    if (refuseOutputOfNothing()) return;
    BusyGuard busy;
    const std::optional<QImage> picture = renderPicture(OffscreenKind::Copy, kCopyDpi);
    if (!picture) return;
    ui().setClipboardImage(*picture);
    if (const QString error = presentation::saveImageFile(m_args.resultsPath() + kCopyFileName, *picture);
        !error.isEmpty())
        showError(error);
}

void TNLand::printPicture() {
    if (refuseOutputOfNothing()) return;
    std::optional<BusyGuard> busy(std::in_place);
    const PrintStart printer = ui().beginPrint(QStringLiteral("3D-Plot"), false);
    if (!printer) {
        busy.reset();
        reportPrintStart(printer, kNoPrinterText);
        return;
    }
    // With canPrint set the picture is laid out at the printer's own resolution, otherwise at
    // kCopyDpi. The render and the rectangle on the page both come from the layout made for this
    // dpi.
    const int dpi = m_args.canPrint ? printer.device->logicalDpiX() : kCopyDpi;
    OffscreenLayout layout;
    const std::optional<QImage> picture = renderPicture(OffscreenKind::Print, dpi, &layout);
    if (!picture) return;
    // Declared after printer, so on an early return the painter is destroyed before the device it
    // paints on.
    QPainter painter;
    if (!painter.begin(printer.device.get())) {
        busy.reset();
        showError(printerNotStartedText());
        return;
    }
    // drawImage scales the picture into this square if the two sizes differ.
    painter.drawImage(QRect(layout.rectStart, layout.rectStart, layout.pictureSide, layout.pictureSide),
                      *picture);
    painter.end();
}

// Builds the path progDir/Data/presentDir. exportAndRun appends file names to the result as it
// stands, so it has to end in a separator.
QString TNLand::presentPath() const {
    return asFolder(joinPath(m_args.progDir, QStringLiteral("Data"), m_args.presentDir));
}

// The presentation opens last, after both files are written; a failed render or save returns
// before it.
void TNLand::exportAndRun() {
    // Nothing drawn, nothing exported: a blank picture would replace the
    // working one.
    if (refuseOutputOfNothing()) return;
    // Asked before rendering, so a refusal leaves the files and the hand-off channel as they are.
    if (!plot2d::mayExportOverWorkingPicture(m_args.progDir, m_args.presentDir)) return;
    std::optional<BusyGuard> busy(std::in_place);
    OffscreenLayout layout;
    const std::optional<QImage> picture = renderPicture(OffscreenKind::Export, kCopyDpi, &layout);
    // A failed render hands nothing on: the presentation would show an older
    // picture as this one.
    if (!picture) return;
    // The presentation takes this text as "the clipboard holds no picture";
    // it travels on the hand-off channel, the user's clipboard stays as it is.
    HandoffChannel::instance().put(presentation::kNoPictureMarker);
    const QString folder = presentPath();
    // The second file is written once the first has succeeded, so error holds the first failure.
    QString error = presentation::saveImageFile(folder + kExportBitmapName, *picture);
    if (error.isEmpty())
        error =
            writeViewerExport(folder + presentation::kPictureFileName, m_inputFileName, layout.pictureSide);
    // Ends the busy state before an error message or the presentation opens.
    busy.reset();
    if (!error.isEmpty()) {
        showError(error);
        return;
    }
    plot2d::editThenCompose(m_args.helpFile, m_args.progDir, m_args.resultsDir, m_args.presentDir,
                            m_args.canPrint);
    paintScene();
}

// Returning true keeps presses, releases and drag moves from the view widget. Moves without a drag
// and other events go on to the base class.
bool TNLand::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_viewWidget) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            m_dragging = true;
            m_last = static_cast<QMouseEvent*>(event)->position().toPoint();
            return true;
        }
        case QEvent::MouseMove: {
            if (!m_dragging) break;
            const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
            // Screen y grows downwards, so the vertical difference is taken the other way round to
            // make upwards positive. Moving from (100, 100) to (110, 90) passes 10 and 10. m_last
            // then moves on, so the next event passes its own step and not the whole way.
            dragView(m_view, p.x() - m_last.x(), m_last.y() - p.y());
            m_last = p;
            paintScene();
            return true;
        }
        case QEvent::MouseButtonRelease:
            m_dragging = false;
            return true;
        default:
            break;
        }
    }
    return HandBackDialog::eventFilter(watched, event);
}

// An empty optional means the session has nothing to hand back, and no matrix is put.
void TNLand::handBack() {
    if (const std::optional<HandBack> back = m_session.handBack(m_args.resultsPath()))
        PutMatrix(m_args.progDir, back->fileName, back->table);
}

} // namespace tabulo::montaro
