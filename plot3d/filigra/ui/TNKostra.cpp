#include "plot3d/filigra/ui/TNKostra.h"

#include "plot2d/window/PresentationLink.h"
#include "plot3d/core/FormulaChain.h"
#include "plot3d/core/numerics/SplineFill.h"
#include "plot3d/filigra/core/ShapesExport.h"
#include "plot3d/filigra/ui/ImageShapeCanvas.h"
#include "plot3d/ui/FormulaGroup.h"
#include "plot3d/ui/XyzFileRequest.h"
#include "presentation/core/PictureFile.h"
#include "presentation/render/BitmapObjects.h"
#include "shared/core/HandoffChannel.h"
#include "shared/core/MatrixFile.h"
#include "shared/core/NumberParse.h"
#include "shared/core/Paths.h"
#include "shared/core/UiServices.h"
#include "shared/numerics/RoundHalfEven.h"
#include "shared/ui/ControlColumn.h"
#include "shared/ui/FormControls.h"
#include "shared/ui/HelpRouter.h"
#include "shared/userfn/UserFunctionCompiler.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace tabulo::filigra {

// Image1: the drawing surface, showing the window's picture.
class PictureView : public QWidget {
public:
    PictureView(const QImage& picture, QWidget* parent) : QWidget(parent), m_picture(picture) {
        setObjectName(QStringLiteral("Image1"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        painter.drawImage(QPoint(0, 0), m_picture);
    }

private:
    const QImage& m_picture;
};

namespace {

using plot3d::DrawType;

const QString kCaption = QStringLiteral("3D -> 2D-Shapes");
const QString kFillQuestionText = QStringLiteral("Missing any data in xyzTab, interpolation started");
const QString kPlatesText = QStringLiteral(" Number of plates < 3 ");
const QString kPictureFileName = QStringLiteral("2D-MultiPlots.jpg");
constexpr int kHelpContext = 12200;
constexpr int kBrushHelpContext = 13500;
constexpr int kPresentationHelpContext = 12100;
// The panel's colour, TColor 11206655.
const QColor kPanelColour(0xFF, 0xFF, 0xAA);

// The radio buttons in the order of the drawing types.
struct TypeButton {
    DrawType type;
    const char* name;
    const char* caption;
};
constexpr TypeButton kTypeButtons[] = {
    {DrawType::XzWires, "RadioButton2", "xz-Vertical Wires"},
    {DrawType::YzWires, "RadioButton4", "yz-Vertical Wires"},
    {DrawType::Rings, "RadioButton8", "Rings"},
    {DrawType::Cage, "RadioButton1", "Cage"},
    {DrawType::XzPlates, "RadioButton5", "xz-Vertical Plates"},
    {DrawType::YzPlates, "RadioButton9", "yz-Vertical Plates"},
    {DrawType::HorizontalPlates, "RadioButton6", "Horizontal Plates"},
    {DrawType::Tiles, "RadioButton3", "Tiles"},
    {DrawType::Contours, "RadioButton7", "Conture Lines"},
};

// Which controls a drawing type shows.
struct TypeControls {
    bool angle, plates, gray, numbers, brush;
};
TypeControls controlsOf(DrawType t) {
    switch (t) {
    case DrawType::Rings:
        return {false, true, false, false, false};
    case DrawType::XzPlates:
    case DrawType::YzPlates:
    case DrawType::Tiles:
        return {true, false, false, false, true};
    case DrawType::HorizontalPlates:
        return {false, true, true, false, true};
    case DrawType::Contours:
        return {false, true, true, true, false};
    default:
        return {true, false, false, false, false};
    }
}

} // namespace

TNKostra::TNKostra(const ModuleArgs& args, KostraOptions options)
    : m_args(args), m_options(options), m_settings(userfn::UserFunctionSettings::load()) {
    setObjectName(QStringLiteral("NKostra"));
    setWindowTitle(kCaption);
    buildControls();
}

TNKostra::~TNKostra() = default;

void TNKostra::buildControls() {
    setSizeGripEnabled(true);
    QPalette colour = palette();
    colour.setColor(QPalette::Window, kPanelColour);
    setPalette(colour);
    setAutoFillBackground(true);

    m_panel = new ControlColumn(this, kPanelColour);
    m_panel->setObjectName(QStringLiteral("Panel1"));
    QWidget* panel = m_panel->column();
    auto* side = new QVBoxLayout(panel);

    QGroupBox* instructions = formGroup(panel, "GroupBox5", QStringLiteral(" Instructions "));
    auto* il = new QVBoxLayout(instructions);
    m_instructions = new QLabel(instructions);
    m_instructions->setObjectName(QStringLiteral("Label1"));
    m_close = formButton(instructions, "BitBtn1", QStringLiteral("Close"));
    il->addWidget(m_instructions);
    il->addWidget(m_close);
    side->addWidget(instructions);

    QGroupBox* conditions = formGroup(panel, "GroupBox4", QStringLiteral(" Conditions "));
    auto* cl = new QGridLayout(conditions);
    // The drawing types two by two and the three check boxes in a row, so
    // that the panel fits a laptop's screen.
    int row = 0;
    int column = 0;
    for (const TypeButton& b : kTypeButtons) {
        auto* radio = new QRadioButton(QString::fromLatin1(b.caption), conditions);
        radio->setObjectName(QString::fromLatin1(b.name));
        m_types[int(b.type)] = radio;
        cl->addWidget(radio, row, column);
        column = 1 - column;
        if (column == 0) ++row;
        const DrawType type = b.type;
        connect(radio, &QRadioButton::toggled, this, [this, type](bool on) {
            if (on) selectDrawType(type);
        });
    }
    m_gray = new QCheckBox(QStringLiteral("Gray"), conditions);
    m_gray->setObjectName(QStringLiteral("CheckBox1"));
    m_gray->setChecked(true);
    m_numbers = new QCheckBox(QStringLiteral("Numbers"), conditions);
    m_numbers->setObjectName(QStringLiteral("CheckBox2"));
    m_interpolation = new QCheckBox(QStringLiteral("Interpolation"), conditions);
    m_interpolation->setObjectName(QStringLiteral("CheckBox3"));
    if (column != 0) ++row;
    auto* checks = new QHBoxLayout;
    for (QCheckBox* box : {m_gray, m_numbers, m_interpolation})
        checks->addWidget(box);
    checks->addStretch(1);
    cl->addLayout(checks, row++, 0, 1, 2);
    m_plateLabel = new QLabel(QStringLiteral("No of Plate"), conditions);
    m_plateLabel->setObjectName(QStringLiteral("Label9"));
    m_plates = new QSpinBox(conditions);
    m_plates->setObjectName(QStringLiteral("SpinEdit2"));
    m_plates->setRange(3, 100);
    m_plates->setValue(20);
    m_angleLabel = new QLabel(QStringLiteral("Angle"), conditions);
    m_angleLabel->setObjectName(QStringLiteral("Label8"));
    m_angle = new QSpinBox(conditions);
    m_angle->setObjectName(QStringLiteral("SpinEdit1"));
    m_angle->setRange(-180, 180);
    m_angle->setValue(30);
    // No drawing type shows both the plates and the angle: they share a row.
    cl->addWidget(m_plateLabel, row, 0);
    cl->addWidget(m_plates, row, 1);
    cl->addWidget(m_angleLabel, row, 0);
    cl->addWidget(m_angle, row++, 1);
    m_brush = formButton(conditions, "BitBtn4", QStringLiteral("BrushColor"));
    cl->addWidget(m_brush, row++, 0, 1, 2);
    // A control a drawing type hides keeps its room, so that the others, and
    // the buttons below, stay where the user found them.
    for (QWidget* w : std::initializer_list<QWidget*>{m_gray, m_numbers, m_plateLabel, m_plates, m_angleLabel,
                                                      m_angle, m_brush}) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    }
    side->addWidget(conditions);

    QGroupBox* inputGroup = formGroup(panel, "GroupBox6", QStringLiteral(" Input from xyzTable "));
    auto* inl = new QHBoxLayout(inputGroup);
    m_inputButton = formButton(inputGroup, "Button1", QStringLiteral("Input"));
    m_drawInput = formButton(inputGroup, "Button2", QStringLiteral("Draw"));
    inl->addWidget(m_inputButton);
    inl->addWidget(m_drawInput);
    side->addWidget(inputGroup);

    // Filigra's memo ends with an empty line and a line of one blank.
    QStringList memo = plot3d::defaultFormulaLines();
    memo << QString() << QStringLiteral(" ");
    m_formulaGroup = new plot3d::FormulaGroup(panel, memo, 60);
    m_drawFormula = m_formulaGroup->drawButton();
    side->addWidget(m_formulaGroup);

    QGroupBox* presentation = formGroup(panel, "GroupBox1", QStringLiteral(" Modul Presentation "));
    auto* pl = new QHBoxLayout(presentation);
    m_export = formButton(presentation, "BitBtn2", QStringLiteral("Export and run"));
    // On once a drawing recorded what it drew, until an export takes it.
    m_export->setEnabled(false);
    pl->addWidget(m_export);
    side->addWidget(presentation);
    side->addStretch(1);

    m_background = new QWidget(this);
    m_background->setObjectName(QStringLiteral("Image2"));
    QPalette white = m_background->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_background->setPalette(white);
    m_background->setAutoFillBackground(true);
    m_view = new PictureView(m_picture, this);

    setHelpContext(this, kHelpContext);
    for (QWidget* w : findChildren<QWidget*>())
        if (qobject_cast<QPushButton*>(w) || qobject_cast<QRadioButton*>(w) || qobject_cast<QCheckBox*>(w) ||
            qobject_cast<QLineEdit*>(w) || qobject_cast<QSpinBox*>(w) || qobject_cast<QPlainTextEdit*>(w))
            setHelpContext(w, kHelpContext);
    setHelpContext(m_brush, kBrushHelpContext);
    setHelpContext(presentation, kPresentationHelpContext);

    // Lower than its panel, the window scrolls the panel.
    setMinimumSize(m_panel->widthAt(0) + 200, 300);

    connect(m_close, &QPushButton::clicked, this, &QDialog::close);
    connect(m_inputButton, &QPushButton::clicked, this, [this] { input(); });
    connect(m_drawInput, &QPushButton::clicked, this, [this] { drawInput(); });
    connect(m_drawFormula, &QPushButton::clicked, this, [this] { drawFormula(); });
    connect(m_export, &QPushButton::clicked, this, [this] { exportAndRun(); });
    connect(m_brush, &QPushButton::clicked, this, [this] { chooseBrushColour(); });
    connect(m_gray, &QCheckBox::toggled, this, [this](bool on) { grayToggled(on); });
    connect(m_numbers, &QCheckBox::toggled, this, [this] {
        BusyGuard busy;
        drawShapes(true);
    });
}

void TNKostra::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    activate();
}

void TNKostra::activate() {
    if (m_activated) return;
    m_activated = true;
    layOut();
    m_compileDir = userfn::compileFolder(m_args.progDir);
    m_fillColour = plot3d::kWhite;
    m_viewAngle = 30 * std::numbers::pi / 180;
    m_drawInput->setEnabled(false);
    if (m_types[int(DrawType::Tiles)]->isChecked())
        selectDrawType(DrawType::Tiles);
    else
        m_types[int(DrawType::Tiles)]->setChecked(true);
}

void TNKostra::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (m_activated) layOut();
}

void TNKostra::layOut() {
    const int client = m_options.clientHeight > 0 ? m_options.clientHeight : height();
    const int panelHeight = std::max(client, height());
    const int panelWidth = m_panel->widthAt(panelHeight);
    m_panel->setGeometry(0, 0, panelWidth, panelHeight);
    // The drawing surface keeps its size once something was drawn on it: the
    // records are in its pixels. Until then it follows the window (a
    // maximised window gets its size after it was first shown).
    if (m_drawn) return;
    // Image2 is the white square right of the panel, Image1 the drawing
    // surface inside it: as high as the window, unless the window is too
    // narrow for that (on a 4:3 screen the panel and the square together are
    // wider than the screen).
    int s = client;
    if (m_options.clientHeight <= 0 && width() > panelWidth) s = std::min(s, width() - panelWidth);
    m_background->setGeometry(panelWidth, 0, s, s);
    const int top = roundHalfEven(0.025 * s);
    const int left = roundHalfEven(1.05 * panelWidth) + 1;
    const int w = std::max(roundHalfEven(0.95 * s), 2);
    if (m_picture.width() != w) {
        m_picture = QImage(w, w, QImage::Format_RGB32);
        m_picture.fill(Qt::white);
    }
    m_view->setGeometry(left, top, w, w);
    m_view->raise();
    m_records = plot3d::ShapeRecords{};
    m_records.xFrom = -0.05 * w;
    m_records.xTo = 1.05 * w;
    m_records.yFrom = -0.05 * w;
    m_records.yTo = 1.05 * w;
}

void TNKostra::selectDrawType(DrawType type) {
    m_drawType = type;
    const TypeControls show = controlsOf(type);
    m_angleLabel->setVisible(show.angle);
    m_angle->setVisible(show.angle);
    m_plateLabel->setVisible(show.plates);
    m_plates->setVisible(show.plates);
    m_gray->setVisible(show.gray);
    m_numbers->setVisible(show.numbers);
    updateBrushVisibility();
}

void TNKostra::updateBrushVisibility() {
    bool show = controlsOf(m_drawType).brush;
    if (m_drawType == DrawType::HorizontalPlates) show = !m_gray->isChecked();
    m_brush->setVisible(show);
}

void TNKostra::grayToggled(bool on) {
    if (on) {
        m_brush->setVisible(false);
        m_fillColour = plot3d::kWhite;
    } else {
        const DrawType t = m_drawType;
        m_brush->setVisible(t == DrawType::XzPlates || t == DrawType::YzPlates ||
                            t == DrawType::HorizontalPlates || t == DrawType::Tiles);
    }
    BusyGuard busy;
    drawShapes(true);
}

void TNKostra::chooseBrushColour() {
    if (const std::optional<std::uint32_t> c = ui().chooseColor(m_fillColour)) m_fillColour = *c;
}

void TNKostra::input() {
    const QString file = ui().openFileName(
        plot3d::xyzFileRequest(m_args, QStringLiteral("3D->2D Shapes"), QStringLiteral("3D->2D Shapes")));
    if (file.isEmpty()) return;

    std::optional<BusyGuard> busy(std::in_place);
    TextTable read, lines;
    // The reader has said what is wrong with a file it could not read.
    if (!ReadMatrixFile(file, read, lines).ok) return;
    // A table that cannot be drawn, or whose gaps are left unfilled, leaves
    // the one before as it was, under its own name.
    plot3d::ShapeInput prepared = plot3d::prepareShapeInput(read);
    if (!prepared.ok()) {
        busy.reset();
        showError(prepared.error);
        return;
    }
    if (prepared.missingData) {
        busy.reset();
        if (ui().message(kFillQuestionText, QStringLiteral("Warning"), Yes | Cancel, MsgIcon::Warning) != Yes)
            return;
        busy.emplace();
        // When the filling stops on an error, the table read stays as it is.
        plot3d::SplineFill filled = plot3d::InterpolateShape(prepared.table, m_plateCount);
        if (filled.ok()) {
            prepared.takeFilledTable(std::move(filled.table));
        } else {
            busy.reset();
            showError(QString::fromStdString(filled.message));
        }
    }
    m_input = std::move(prepared);
    m_hasTable = true;
    m_inputFileName = file;
    setWindowTitle(QStringLiteral("3D->2D Shapes, File: ") + file);
    m_drawInput->setEnabled(true);
}

void TNKostra::drawInput() {
    BusyGuard busy;
    drawShapes(true);
}

void TNKostra::drawFormula() {
    QString problem;
    const std::optional<plot3d::GridFields> fields =
        plot3d::parseGridFields(m_formulaGroup->fieldTexts(), 2, &problem);
    if (!fields) {
        showError(problem);
        return;
    }
    plot3d::FormulaSurface surface;
    {
        BusyGuard busy;
        surface = plot3d::compileAndSample(m_compileDir, m_formulaGroup->memoLines(),
                                           plot3d::shapeFormulaGrid(*fields), m_settings);
    }
    if (!surface.caution.isEmpty()) showWarning(surface.caution);
    if (!surface.ok()) {
        for (const QString& message : surface.messages)
            showError(message);
        return;
    }
    m_input = plot3d::shapeInputFromFormula(std::move(surface.table));
    m_hasTable = true;
    BusyGuard busy;
    drawShapes(false);
}

void TNKostra::drawShapes(bool interpolationAllowed) {
    // Gray or Numbers before any table: there is nothing to draw.
    if (!m_hasTable) return;
    if (!m_activated) activate();
    const QString angleText = m_angle->cleanText();
    if (!angleText.isEmpty() && angleText != QStringLiteral("-"))
        m_viewAngle = m_angle->value() * std::numbers::pi / 180;
    // The drawn table: the input, or its interpolation on the grid of the
    // last slicing (the input itself when the interpolation fails).
    plot3d::XyzTable interpolated;
    if (m_interpolation->isChecked() && interpolationAllowed) {
        plot3d::SplineFill filled = plot3d::InterpolateShape(m_input.table, m_plateCount);
        if (filled.ok())
            interpolated = std::move(filled.table);
        else
            showError(QString::fromStdString(filled.message));
    }
    const plot3d::XyzTable& table = interpolated.isEmpty() ? m_input.table : interpolated;
    if (table.isEmpty() || table.presentCount() < table.nx() * table.ny()) {
        // An empty cell stops the drawing, as a cell that is no number would.
        showError(conversionErrorText(QString()));
        return;
    }
    plot3d::DrawOptions options;
    options.type = m_drawType;
    options.viewAngle = m_viewAngle;
    options.fillColour = m_fillColour;
    options.gray = m_gray->isChecked();
    options.numbers = m_numbers->isChecked();
    options.frame = m_input.frame;
    if (plot3d::slicesLevels(m_drawType)) {
        if (m_plates->cleanText().isEmpty() || m_plates->value() < 3) {
            showError(kPlatesText);
            options.plateCount = 0;
        } else {
            options.plateCount = m_plates->value();
            m_plateCount = options.plateCount;
        }
    }
    ImageShapeCanvas canvas(m_picture);
    m_records = plot3d::DrawShapes(table, options, canvas);
    m_drawn = true;
    setRecorded(true);
    m_view->update();
}

void TNKostra::setRecorded(bool recorded) {
    m_recorded = recorded;
    m_export->setEnabled(recorded);
}

QString TNKostra::presentPath() const {
    return asFolder(joinPath(m_args.progDir, QStringLiteral("Data"), m_args.presentDir));
}

void TNKostra::exportAndRun() {
    // Nothing drawn since the last export: the picture would be empty and
    // replace the working one.
    if (!m_recorded) {
        showError(QStringLiteral("Nothing is plotted: draw the shapes first"));
        return;
    }
    if (!plot2d::mayExportOverWorkingPicture(m_args.progDir, m_args.presentDir)) return;
    std::optional<BusyGuard> busy(std::in_place);
    HandoffChannel::instance().put(presentation::kNoPictureMarker);
    ShapesExportInput in;
    in.inputFileName = m_inputFileName;
    in.contour = m_drawType == DrawType::Contours;
    in.surfaceWidth = m_picture.width();
    in.records = m_records;
    in.frame = m_input.frame;
    const QString error = writeShapesExport(presentPath() + presentation::kPictureFileName, in);
    if (!error.isEmpty()) {
        busy.reset();
        showError(error);
        return;
    }
    // The picture holds no bitmap objects.
    plot2d::editThenCompose(m_args.helpFile, m_args.progDir, m_args.resultsDir, m_args.presentDir,
                            m_args.canPrint, false);
    // The export hands the recorded objects on: without a new drawing there
    // is nothing left to export.
    setRecorded(false);
    m_records.lineCount = 0;
    m_records.linePoints.clear();
    m_records.shapes.clear();
    m_records.texts.clear();
}

void TNKostra::done(int result) {
    if (!m_closed) {
        m_closed = true;
        // Before anything was drawn there is no picture to keep.
        if (m_drawn) {
            const QString error =
                presentation::saveImageFile(m_args.resultsPath() + kPictureFileName, m_picture);
            if (!error.isEmpty()) showError(error);
        }
    }
    QDialog::done(result);
}

} // namespace tabulo::filigra
