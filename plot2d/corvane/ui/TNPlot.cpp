#include "plot2d/corvane/ui/TNPlot.h"

#include "plot2d/corvane/ui/PlotImageView.h"
#include "shared/core/MatrixHandoff.h"
#include "shared/core/NumberText.h"
#include "shared/core/Paths.h"
#include "shared/core/UiServices.h"
#include "shared/numerics/RoundHalfEven.h"
#include "shared/ui/HelpRouter.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tabulo::plot2d {

namespace {

const QString kCaption = QStringLiteral("2D-Inspector, 2D-Plots, File: ");
const QString kSelectX = QStringLiteral(" Select X ");
const QString kSelectY = QStringLiteral(" Select Y ");

int primaryScreenHeight() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 600;
}

template <typename W> W* named(W* widget, const char* name, const QString& hint = QString()) {
    widget->setObjectName(QString::fromLatin1(name));
    if (!hint.isEmpty()) widget->setToolTip(hint);
    return widget;
}

QPushButton* makeButton(QWidget* parent, const QString& caption, const char* name, const QString& hint) {
    auto* b = named(new QPushButton(caption, parent), name, hint);
    b->setAutoDefault(false); // Enter in a field must not press a button
    return b;
}

QToolButton* makeArrow(QWidget* parent, Qt::ArrowType arrow, const char* name, const QString& hint) {
    auto* b = named(new QToolButton(parent), name, hint);
    b->setArrowType(arrow);
    b->setAutoRepeat(true);
    return b;
}

} // namespace

QString PlotyArgs::resultsPath() const {
    return asFolder(joinPath(progDir, QStringLiteral("Data"), resultsDir));
}

TNPlot::TNPlot(const PlotyArgs& args, int screenHeight, QWidget* parent)
    : HandBackDialog(parent), m_args(args), m_fileName(args.fileName), m_renderer(m_interaction.model()) {
    m_screenHeight = screenHeight > 0 ? screenHeight : primaryScreenHeight();
    m_plotSide = m_screenHeight * 803 / 1000;
    m_interaction.setPoint(args.pointRow, args.pointCol);
    m_plotFont = QFont(QStringLiteral("Arial"), 8);
    m_stripFont = QFont(QStringLiteral("Arial"));
    m_stripFont.setPointSize(std::max(1, roundHalfEven(m_screenHeight * 6 / 600.0)));

    setWindowTitle(QStringLiteral("2D-Inspector, 2D-Plots"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowState(Qt::WindowMaximized);
    setFont(QFont(QStringLiteral("Arial"), 8));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor::fromRgb(kFormColour));
    setPalette(pal);
    setAutoFillBackground(true);
    setHelpContext(this, kHelpContext);
    buildControls();
}

TNPlot::~TNPlot() {
    plotySession() = m_interaction.session();
}

const QImage& TNPlot::plotImage() const {
    return m_image->image();
}

QString TNPlot::instruction() const {
    return m_instruction->text();
}

void TNPlot::buildControls() {
    auto* root = new QHBoxLayout(this);

    // Panel1: the tools, top to bottom.
    auto* panel = named(new QWidget(this), "Panel1");
    panel->setMinimumWidth(240);
    auto* left = new QVBoxLayout(panel);
    left->setContentsMargins(4, 4, 4, 4);

    auto* g1 = named(new QGroupBox(QStringLiteral(" Instruction "), panel), "GroupBox1",
                     QStringLiteral("Zobrazuje pokyny"));
    auto* g1l = new QHBoxLayout(g1);
    m_instruction = named(new QLabel(kSelectX, g1), "Label1", QStringLiteral("Pokyn nebo informace"));
    QFont bold = m_instruction->font();
    bold.setBold(true);
    m_instruction->setFont(bold);
    g1l->addWidget(m_instruction, 1);
    m_close = makeButton(g1, QStringLiteral("Close"), "BitBtn1", QStringLiteral("Zavře okno"));
    connect(m_close, &QPushButton::clicked, this, &QDialog::close);
    g1l->addWidget(m_close);
    left->addWidget(g1);

    auto* g3 = named(new QGroupBox(QStringLiteral(" Input, Copy and Print Box "), panel), "GroupBox3",
                     QStringLiteral("Vstupní a výstupní modul dat"));
    auto* g3l = new QGridLayout(g3);
    m_input = makeButton(g3, QStringLiteral("Input"), "BitBtn4", QStringLiteral("Načtení dat"));
    m_copy = makeButton(g3, QStringLiteral("Copy"), "BitBtn5", QString());
    m_print = makeButton(g3, QStringLiteral("Print"), "BitBtn3", QStringLiteral("Tisk"));
    // Copy and Print come with the picture output; until then they stay off.
    m_copy->setEnabled(false);
    m_print->setEnabled(false);
    m_sizeLabel = named(new QLabel(QStringLiteral("Size"), g3), "Label2");
    m_size = named(new QLineEdit(g3), "Edit1", QStringLiteral("Velikost textových znaků v pixelech"));
    auto* dpiLabel = named(new QLabel(QStringLiteral("PrnBpi"), g3), "Label3");
    m_printerDpiEdit =
        named(new QLineEdit(g3), "Edit2",
              QStringLiteral("Nastavená hustota tisku připojené tiskárny v pixelech na palec"));
    m_size->setMaximumWidth(60);
    m_printerDpiEdit->setMaximumWidth(60);
    g3l->addWidget(m_input, 0, 0);
    g3l->addWidget(m_copy, 0, 1);
    g3l->addWidget(m_print, 0, 2);
    g3l->addWidget(m_sizeLabel, 1, 0);
    g3l->addWidget(m_size, 1, 1);
    g3l->addWidget(dpiLabel, 2, 0);
    g3l->addWidget(m_printerDpiEdit, 2, 1);
    left->addWidget(g3);

    auto* g4 = named(new QGroupBox(QStringLiteral(" Mark "), panel), "GroupBox4",
                     QStringLiteral("Značky k zobrazení polohy"));
    auto* g4l = new QGridLayout(g4);
    m_number = named(new QRadioButton(QStringLiteral("Number"), g4), "RadioButton1",
                     QStringLiteral("K zobrazení polohy použít pořadové číslo"));
    m_circle = named(new QRadioButton(QStringLiteral("Circle"), g4), "RadioButton2",
                     QStringLiteral("K zobrazení polohy použít kruh"));
    m_point = named(new QRadioButton(QStringLiteral("Point"), g4), "RadioButton3",
                    QStringLiteral("K zobrazení polohy použít tečku"));
    m_cross = named(new QCheckBox(QStringLiteral("Cross"), g4), "CheckBox3",
                    QStringLiteral("Zobrazí zaměřovací kříž"));
    m_circle->setChecked(true);
    g4l->addWidget(m_number, 0, 0);
    g4l->addWidget(m_circle, 0, 1);
    g4l->addWidget(m_point, 1, 0);
    g4l->addWidget(m_cross, 1, 1);
    left->addWidget(g4);

    auto* g5 = named(new QGroupBox(QStringLiteral(" Connecting / Smoothing "), panel), "GroupBox5",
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
    m_line->setChecked(true);
    g5l->addWidget(m_connect, 0, 0);
    g5l->addWidget(m_vert, 0, 1);
    g5l->addWidget(m_line, 1, 0);
    g5l->addWidget(m_curve, 1, 1);
    left->addWidget(g5);

    auto* g7 = named(new QGroupBox(QStringLiteral(" MultiPlots "), panel), "GroupBox7",
                     QStringLiteral("Závislosti s více Y"));
    auto* g7l = new QHBoxLayout(g7);
    m_multiPlots = named(new QCheckBox(QStringLiteral("No/Yes"), g7), "CheckBox2",
                         QStringLiteral("Vypnutí/zapnutí závislosti s více Y"));
    m_split = named(new QCheckBox(QStringLiteral("Split"), g7), "CheckBox5",
                    QStringLiteral("Vypnutí/zapnutí vzájemného posunutí  závislostí s více Y"));
    m_clear = makeButton(g7, QStringLiteral("Clear"), "Button1", QStringLiteral("Vymazání a inicializace"));
    m_multiPlots->setChecked(true);
    g7l->addWidget(m_multiPlots);
    g7l->addWidget(m_split);
    g7l->addWidget(m_clear);
    left->addWidget(g7);

    m_columns = named(new QListWidget(panel), "ListBox1",
                      QStringLiteral("Názvy sloupců datové matice, položku ke zpracování vyberte kliknutím v "
                                     "pořadí podle pokynů"));
    left->addWidget(m_columns, 1);

    auto* g6 = named(new QGroupBox(QStringLiteral(" Image Tools "), panel), "GroupBox6",
                     QStringLiteral("Nástroje pro úpravu obrázku"));
    auto* g6l = new QGridLayout(g6);
    m_zoomBand =
        makeButton(g6, QStringLiteral("#"), "Button5",
                   QStringLiteral("Zvětší předem vybranou část obrázku na celou plochu, podrobnosti viz "
                                  "nápověda F1"));
    QFont boldButton = m_zoomBand->font();
    boldButton.setBold(true);
    m_zoomBand->setFont(boldButton);
    m_zoomBand->setEnabled(false);
    const QString zoomHint = QStringLiteral("Přepínač, zvětší nebo zmenší obrázek (zoom)");
    const QString shiftXHint = QStringLiteral("Přepínač, posune obrázek vlevo nebo vpravo");
    const QString shiftYHint = QStringLiteral(
        "Přepínač, posune obrázek nahoru nebo dolu, s aktivním Split posune závislosti o inkrement v Y");
    m_zoomIn = makeArrow(g6, Qt::UpArrow, "SpinButton1Up", zoomHint);
    m_zoomOut = makeArrow(g6, Qt::DownArrow, "SpinButton1Down", zoomHint);
    m_shiftXUpper = makeArrow(g6, Qt::UpArrow, "SpinButton2Up", shiftXHint);
    m_shiftXLower = makeArrow(g6, Qt::DownArrow, "SpinButton2Down", shiftXHint);
    m_shiftYUpper = makeArrow(g6, Qt::UpArrow, "SpinButton3Up", shiftYHint);
    m_shiftYLower = makeArrow(g6, Qt::DownArrow, "SpinButton3Down", shiftYHint);
    g6l->addWidget(m_zoomBand, 0, 0, 2, 1);
    g6l->addWidget(new QLabel(QStringLiteral("Zoom"), g6), 2, 1);
    g6l->addWidget(m_zoomIn, 0, 1);
    g6l->addWidget(m_zoomOut, 1, 1);
    g6l->addWidget(new QLabel(QStringLiteral("Shift"), g6), 2, 2);
    g6l->addWidget(new QLabel(QStringLiteral("in X"), g6), 3, 2);
    g6l->addWidget(m_shiftXUpper, 0, 2);
    g6l->addWidget(m_shiftXLower, 1, 2);
    g6l->addWidget(new QLabel(QStringLiteral("Shift"), g6), 2, 3);
    g6l->addWidget(new QLabel(QStringLiteral("inY"), g6), 3, 3);
    g6l->addWidget(m_shiftYUpper, 0, 3);
    g6l->addWidget(m_shiftYLower, 1, 3);
    left->addWidget(g6);

    auto* g2 = named(new QGroupBox(QStringLiteral(" Modul Presentation "), panel), "GroupBox2",
                     QStringLiteral("Modul exportu do programu Dioram, podrobnosti viz nápověda F1"));
    auto* g2l = new QHBoxLayout(g2);
    m_export = makeButton(g2, QStringLiteral("Export and run"), "BitBtn2",
                          QStringLiteral("Export do modulu Presentation"));
    m_export->setEnabled(false); // comes with the picture output
    g2l->addWidget(m_export);
    left->addWidget(g2);
    root->addWidget(panel);

    // The plot with its label strips: y labels on the left, x labels under it.
    auto* plotArea = new QWidget(this);
    auto* grid = new QGridLayout(plotArea);
    grid->setContentsMargins(0, roundHalfEven(m_plotSide * 0.023), 0, 0);
    grid->setVerticalSpacing(0);
    grid->setHorizontalSpacing(m_plotSide * 7 / 1000);
    const QColor stripColour = QColor::fromRgb(kFormColour);
    m_yStrip = named(new PlotImageView(plotArea), "Image3");
    m_yStrip->resetImage(QSize(m_plotSide * 10 / 100, m_plotSide), stripColour);
    m_image = named(new PlotImageView(plotArea), "Image1");
    m_image->resetImage(QSize(m_plotSide, m_plotSide), Qt::white);
    m_image->setCursor(Qt::CrossCursor);
    m_image->setMouseTracking(true);
    m_xStrip = named(new PlotImageView(plotArea), "Image2");
    m_xStrip->resetImage(QSize(m_plotSide, m_plotSide * 10 / 100), stripColour);
    m_yStrip->hide();
    m_xStrip->hide();
    grid->addWidget(m_yStrip, 0, 0, Qt::AlignTop);
    grid->addWidget(m_image, 0, 1, Qt::AlignTop | Qt::AlignLeft);
    grid->addWidget(m_xStrip, 1, 1, Qt::AlignTop | Qt::AlignLeft);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(2, 1);
    root->addWidget(plotArea, 1);

    m_inspector = named(new QLineEdit(QStringLiteral("12345678901234567890"), m_image), "Edit3");
    m_inspector->setFrame(false);
    m_inspector->setReadOnly(true);
    m_inspector->setFocusPolicy(Qt::NoFocus);
    m_inspector->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_inspector->hide();

    m_image->onPress = [this](Qt::MouseButton b, QPoint p) { plotMouseDown(b, p); };
    m_image->onMove = [this](Qt::MouseButtons b, QPoint p) { plotMouseMove(b, p); };
    m_image->onRelease = [this](Qt::MouseButton b, QPoint p) { plotMouseUp(b, p); };

    // A check box or radio button runs its handler only on a real change, and
    // a radio button only when it becomes checked.
    connect(m_number, &QRadioButton::toggled, this, [this](bool on) {
        if (on) onMarkNumber();
    });
    connect(m_circle, &QRadioButton::toggled, this, [this](bool on) {
        if (on) onMarkCircle();
    });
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
    connect(m_cross, &QCheckBox::toggled, this, [this] {
        BusyGuard busy;
        redrawPlot();
    });
    connect(m_multiPlots, &QCheckBox::toggled, this, [this](bool on) { m_split->setVisible(on); });
    connect(m_split, &QCheckBox::toggled, this, [this](bool on) { onSplit(on); });
    connect(m_size, &QLineEdit::returnPressed, this, [this] { onSizeEntered(); });
    connect(m_printerDpiEdit, &QLineEdit::editingFinished, this, [this] { onPrinterDpiEntered(); });
    connect(m_clear, &QPushButton::clicked, this, [this] { onClear(); });
    connect(m_input, &QPushButton::clicked, this, [this] { onInput(); });
    connect(m_columns, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { pickColumn(m_columns->row(item)); });
    connect(m_zoomBand, &QPushButton::clicked, this, [this] { onZoomToBand(); });
    connect(m_zoomOut, &QToolButton::clicked, this, [this] { onZoom(SpinArrow::Lower); });
    connect(m_zoomIn, &QToolButton::clicked, this, [this] { onZoom(SpinArrow::Upper); });
    connect(m_shiftXLower, &QToolButton::clicked, this, [this] { onShiftX(SpinArrow::Lower); });
    connect(m_shiftXUpper, &QToolButton::clicked, this, [this] { onShiftX(SpinArrow::Upper); });
    connect(m_shiftYLower, &QToolButton::clicked, this, [this] { onShiftY(SpinArrow::Lower); });
    connect(m_shiftYUpper, &QToolButton::clicked, this, [this] { onShiftY(SpinArrow::Upper); });
}

void TNPlot::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    activate();
}

void TNPlot::activate() {
    if (m_activated) return;
    m_activated = true;
    m_columns->clear();
    m_interaction.model().plotted = false;
    m_cross->setChecked(false);
    m_interaction.model().colourCode = kBlackColourCode;
    m_input->setEnabled(m_args.allowInput);
    m_multiPlots->setChecked(false);

    const Canvas canvas{0, 0, m_plotSide, m_plotSide};
    const PlotReadResult read = m_interaction.load(m_fileName, canvas);
    if (!read.ok) return; // the reader has told the user

    showColumns();
    if (m_args.canPrint && ui().printerAvailable()) {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        QPrinter printer(info, QPrinter::HighResolution);
        m_printerDpi = printer.resolution();
        m_printerDpiEdit->setEnabled(true);
        m_printerDpiEdit->setText(QString::number(m_printerDpi));
    } else {
        m_printerDpiEdit->clear();
        m_printerDpiEdit->setEnabled(false);
    }
}

void TNPlot::showColumns() {
    PlotModel& m = m_interaction.model();
    m_reportedProblems.clear();
    m_connect->setChecked(false);
    m_multiPlots->setChecked(false);
    m_split->setChecked(false);
    m_zoomBand->setEnabled(true);
    for (QToolButton* b : {m_zoomIn, m_zoomOut, m_shiftXLower, m_shiftXUpper})
        b->setEnabled(true);
    setWindowTitle(kCaption + m_fileName);

    m_columns->clear();
    m_columns->addItems(m_interaction.columnNames());
    m_columns->setFocus();

    m_plotFont = QFont(QStringLiteral("Arial"), 8);
    clearImage();

    for (QWidget* w : std::initializer_list<QWidget*>{m_close, m_input, m_print, m_number, m_circle, m_point,
                                                      m_line, m_columns, m_sizeLabel, m_size})
        w->show();
    m_circle->setChecked(true);
    m_size->setText(FloatToStr(m.markSize * 1000));
    m_line->setChecked(true);
    m_zoomBand->setEnabled(false);

    m_xStrip->show();
    m_yStrip->show();
    clearAxisStrips();

    m_instruction->setText(kSelectX);

    m_circle->setChecked(true);
    m_connect->setChecked(false);
    m_vert->setChecked(false);
    if (m.file.markerPoints) {
        m_point->setChecked(true);
        m_multiPlots->setChecked(false);
    }
    if (m.file.markerCircles) {
        m_circle->setChecked(true);
        m_connect->setChecked(true);
    }
    refreshViews();
}

void TNPlot::syncOptions() {
    PlotOptions& o = m_interaction.model().options;
    o.connect = m_connect->isChecked();
    o.curve = m_curve->isChecked();
    o.vert = m_vert->isChecked();
    o.mark = m_number->isChecked()  ? MarkKind::Number
             : m_point->isChecked() ? MarkKind::Point
                                    : MarkKind::Circle;
    o.multiPlots = m_multiPlots->isChecked();
    o.split = m_split->isChecked();
    o.cross = m_cross->isChecked();
}

void TNPlot::clearImage() {
    QImage& img = m_image->image();
    QPainter p(&img);
    p.fillRect(img.rect(), Qt::white);
    p.setPen(QPen(Qt::black, 0));
    p.drawRect(0, 0, img.height() - 1, img.height() - 1);
    m_image->update();
}

void TNPlot::clearAxisStrips() {
    QPainter px(&m_xStrip->image());
    QPainter py(&m_yStrip->image());
    ScreenSurfaces s;
    s.xStrip = &px;
    s.xStripSize = m_xStrip->image().size();
    s.yStrip = &py;
    s.yStripSize = m_yStrip->image().size();
    s.stripColour = QColor::fromRgb(kFormColour);
    m_renderer.clearAxisStrips(s);
    m_xStrip->update();
    m_yStrip->update();
}

void TNPlot::redrawPlot() {
    if (!m_interaction.model().plotted) return;
    syncOptions();
    RenderStatus status;
    {
        QPainter p(&m_image->image());
        QPainter px(&m_xStrip->image());
        QPainter py(&m_yStrip->image());
        ScreenSurfaces s;
        s.plot = &p;
        s.plotSize = m_image->image().size();
        s.xStrip = &px;
        s.xStripSize = m_xStrip->image().size();
        s.yStrip = &py;
        s.yStripSize = m_yStrip->image().size();
        s.stripColour = QColor::fromRgb(kFormColour);
        s.plotFont = m_plotFont;
        s.stripFont = m_stripFont;
        // The strips start afresh, so labels of an earlier range never stay.
        m_renderer.clearAxisStrips(s);
        status = m_renderer.redrawScreen(s);
    }
    refreshViews();
    reportRenderProblems(status);
}

void TNPlot::reportRenderProblems(const RenderStatus& status) {
    for (const RenderProblem& p : status.problems) {
        if (std::find(m_reportedProblems.begin(), m_reportedProblems.end(), p) != m_reportedProblems.end())
            continue;
        m_reportedProblems.push_back(p);
        showError(p.message);
    }
}

void TNPlot::refreshViews() {
    m_image->update();
    m_xStrip->update();
    m_yStrip->update();
}

void TNPlot::setPlotCursor() {
    // The hand says that a left click takes a curve point for dragging.
    m_image->setCursor(m_curve->isChecked() ? Qt::PointingHandCursor : Qt::CrossCursor);
}

void TNPlot::pickColumn(int item) {
    if (item < 0 || item >= m_columns->count()) return;
    BusyGuard busy;
    m_reportedProblems.clear(); // other columns: their problems are news
    if (m_interaction.pickX()) {
        clearImage();
        clearAxisStrips();
        m_interaction.pickColumn(item, m_multiPlots->isChecked());
        m_instruction->setText(kSelectY);
        return;
    }
    const bool multi = m_multiPlots->isChecked();
    const PlotInteraction::PickOutcome out = m_interaction.pickColumn(item, multi);
    if (!multi) m_instruction->setText(kSelectX);
    if (out.redraw) redrawPlot();
}

void TNPlot::onMarkNumber() {
    BusyGuard busy;
    clearAxisStrips();
    m_sizeLabel->show();
    m_size->show();
    m_size->setText(QString::number(m_plotFont.pointSize()));
    m_interaction.setPickX(true);
    redrawPlot();
}

void TNPlot::onMarkCircle() {
    BusyGuard busy;
    clearAxisStrips();
    m_sizeLabel->show();
    m_size->show();
    m_size->setText(FloatToStr(m_interaction.model().markSize * 1000));
    m_interaction.setPickX(true);
    redrawPlot();
}

void TNPlot::onMarkPoint() {
    BusyGuard busy;
    clearAxisStrips();
    m_sizeLabel->hide();
    m_size->hide();
    m_connect->setChecked(true);
    m_line->setChecked(true);
    m_interaction.setPickX(true);
    redrawPlot();
}

void TNPlot::onConnectKind() {
    BusyGuard busy;
    if (m_line->isChecked())
        m_image->setCursor(Qt::CrossCursor);
    else if (m_connect->isChecked())
        m_image->setCursor(Qt::PointingHandCursor);
    redrawPlot();
}

void TNPlot::onConnectOrVert() {
    BusyGuard busy;
    setPlotCursor();
    redrawPlot();
}

void TNPlot::onSplit(bool on) {
    const bool redraw = m_interaction.setSplit(on);
    for (QWidget* w : std::initializer_list<QWidget*>{m_zoomIn, m_zoomOut, m_shiftXLower, m_shiftXUpper})
        w->setEnabled(!on);
    if (on) {
        m_zoomBand->setEnabled(false);
        clearAxisStrips();
        redrawPlot(); // the x ticks stay; the y ticks go while the columns are apart
        return;
    }
    m_zoomBand->setEnabled(true);
    if (redraw) redrawPlot();
}

void TNPlot::onSizeEntered() {
    BusyGuard busy;
    const QString text = m_size->text();
    if (!text.isEmpty()) {
        QString error;
        if (m_number->isChecked()) {
            const auto size = parseFontSizeEntry(text, &error);
            if (!size) {
                showError(error);
                return;
            }
            m_plotFont.setPointSize(*size);
        } else if (m_circle->isChecked()) {
            const auto size = parseCircleSizeEntry(text, &error);
            if (!size) {
                showError(error);
                return;
            }
            m_interaction.model().markSize = *size / 1000;
        }
    }
    m_interaction.setPickX(true);
    if (m_interaction.model().plotted) {
        clearAxisStrips();
        redrawPlot();
    }
}

void TNPlot::onPrinterDpiEntered() {
    const QString text = m_printerDpiEdit->text();
    if (!m_printerDpiEdit->isEnabled() || text == QString::number(m_printerDpi)) return;
    QString error;
    const auto dpi = parsePrinterDpiEntry(text, &error);
    if (!dpi) {
        m_printerDpiEdit->setText(QString::number(m_printerDpi)); // before the box takes the focus
        showError(error);
        return;
    }
    m_printerDpi = *dpi;
}

void TNPlot::onClear() {
    BusyGuard busy;
    m_instruction->setText(kSelectX);
    m_interaction.clearPicks();
    m_reportedProblems.clear();
    clearImage();
    clearAxisStrips();
}

void TNPlot::onInput() {
    m_cross->setChecked(false);
    FileDialogRequest request;
    request.title = QStringLiteral("New Plots");
    request.filters = {QStringLiteral("Vexa Plots (*.plt)"), QStringLiteral("Vexa Data (*.dat)"),
                       QStringLiteral("All (*.*)")};
    request.filterIndex = 0;
    request.folder = QFileInfo(m_fileName).absolutePath();
    request.defaultSuffix = QStringLiteral("plt");
    const QString chosen = ui().openFileName(request);
    if (chosen.isEmpty()) return;

    BusyGuard busy;
    // A file that fails to read leaves the shown file, its picks and its
    // matrix as they were.
    if (!m_interaction.load(chosen, Canvas{0, 0, m_plotSide, m_plotSide}).ok) return;
    m_fileName = chosen;
    showColumns();
}

void TNPlot::plotMouseDown(Qt::MouseButton button, QPoint at) {
    if (button == Qt::LeftButton) {
        if (!m_interaction.model().plotted) return;
        const bool curve = m_curve->isChecked();
        const PlotInteraction::Inspection found =
            m_interaction.inspect(at.x(), at.y(), m_image->image().height(), curve);
        if (!curve) showInspectorLabel(found.label, at);
        return;
    }
    if (button == Qt::RightButton) {
        clearImage();
        redrawPlot();
        m_interaction.beginBand(at.x(), at.y());
        m_image->setBand(QRect(at, at));
    }
}

void TNPlot::plotMouseMove(Qt::MouseButtons, QPoint at) {
    bool redraw = false;
    if (m_cross->isChecked()) {
        m_interaction.setCross(at.x(), at.y());
        redraw = true;
    }
    if (m_interaction.dragActive() && m_interaction.dragTo(at.y())) redraw = true;
    if (redraw) redrawPlot();
    if (m_interaction.bandActive() &&
        (at.x() != m_interaction.bandX2() || at.y() != m_interaction.bandY2())) {
        m_interaction.moveBand(at.x(), at.y());
        m_image->setBand(QRect(QPoint(m_interaction.bandX1(), m_interaction.bandY1()), at));
    }
}

void TNPlot::plotMouseUp(Qt::MouseButton button, QPoint) {
    if (button == Qt::LeftButton) {
        m_inspector->hide();
        m_interaction.endDrag();
        return;
    }
    if (button == Qt::RightButton && m_interaction.bandActive()) {
        m_interaction.endBand();
        m_image->setBand(QRect());
        const int x1 = m_interaction.bandX1(), y1 = m_interaction.bandY1();
        const int x2 = m_interaction.bandX2(), y2 = m_interaction.bandY2();
        {
            QPainter p(&m_image->image());
            p.setPen(QPen(Qt::black, 0));
            const QPoint outline[] = {{x1, y1}, {x1, y2}, {x2, y2}, {x2, y1}, {x1, y1}};
            p.drawPolyline(outline, 5);
        }
        m_image->update();
        m_zoomBand->setEnabled(true);
    }
}

void TNPlot::showInspectorLabel(const QString& label, QPoint at) {
    const PlotModel& m = m_interaction.model();
    const QFontMetrics fm(m_plotFont);
    const int width = fm.horizontalAdvance(QStringLiteral("  ") + label + QString(27, QLatin1Char(' ')));
    const int imageWidth = m_image->image().width();
    const long double gap = 1500.0L * m.markSize;
    const long double left = at.x() > imageWidth / 2 ? at.x() - width - 1 - gap : gap + at.x();
    const int top = at.y() - MapY(m.plotRect, 1.5 * m.markSize).value_or(0);
    m_inspector->setFont(m_plotFont);
    m_inspector->setText(label);
    m_inspector->setGeometry(static_cast<int>(std::nearbyintl(left)), top, width, fm.height() + 2);
    m_inspector->show();
    m_inspector->raise();
}

void TNPlot::reportZoomRefusal(ZoomOutcome outcome) {
    if (outcome == ZoomOutcome::BandTooSmall)
        showMessage(QStringLiteral("The zoom band must be at least 2 x 2 pixels."));
    else if (outcome == ZoomOutcome::RangeVanishes)
        showMessage(QStringLiteral("The plot cannot be zoomed or shifted further."));
}

void TNPlot::onZoomToBand() {
    BusyGuard busy;
    const ZoomOutcome outcome = m_interaction.zoomToBand(m_image->image().width(), m_image->image().height());
    m_zoomBand->setEnabled(false);
    clearAxisStrips();
    redrawPlot();
    reportZoomRefusal(outcome);
}

void TNPlot::onZoom(SpinArrow arrow) {
    const ZoomOutcome outcome = m_interaction.zoom(arrow);
    if (outcome != ZoomOutcome::Done) return reportZoomRefusal(outcome);
    clearAxisStrips();
    redrawPlot();
}

void TNPlot::onShiftX(SpinArrow arrow) {
    const ZoomOutcome outcome = m_interaction.shiftX(arrow);
    if (outcome != ZoomOutcome::Done) return reportZoomRefusal(outcome);
    clearAxisStrips();
    redrawPlot();
}

void TNPlot::onShiftY(SpinArrow arrow) {
    ZoomOutcome outcome = ZoomOutcome::Done;
    const bool redraw = m_interaction.spinY(arrow, &outcome);
    if (outcome != ZoomOutcome::Done) return reportZoomRefusal(outcome);
    if (!redraw) return;
    clearAxisStrips();
    redrawPlot();
}

void TNPlot::handBack() {
    // Only a file that was read goes back, and always with its own values.
    if (m_interaction.readOk())
        PutMatrix(m_args.progDir, m_interaction.fileName(), m_interaction.handBackMatrix());
}

} // namespace tabulo::plot2d
