/*
 * Drives a plot window from column picks to screen, paper and file. The controls feed
 * m_interaction, which holds the model, and redrawPlot copies the options into that model and has
 * m_renderer paint the plot and both label strips. A derived window must call buildControls before
 * the first show, because activate uses the widgets made there. The first show loads the file, one
 * click in the column list picks X and the next is handed to pickY. Print, copy and export start
 * from the same model, and handBack returns its matrix.
 */
#include "plot2d/window/PlotWindowBase.h"

#include "plot2d/window/PlotImageView.h"
#include "plot2d/window/PresentationLink.h"
#include "presentation/core/PictureFile.h"
#include "presentation/render/BitmapObjects.h"
#include "shared/core/HandoffChannel.h"
#include "shared/core/MatrixFile.h"
#include "shared/core/MatrixHandoff.h"
#include "shared/core/NumberText.h"
#include "shared/core/Paths.h"
#include "shared/core/TextHelpers.h"
#include "shared/core/UiServices.h"
#include "shared/numerics/RoundHalfEven.h"
#include "shared/ui/FormControls.h"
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
#include <QPagedPaintDevice>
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
const QString kCopyFileName = QStringLiteral("2D-PlotsTemp.jpg");

QPushButton* makeButton(QWidget* parent, const QString& caption, const char* name, const QString& hint) {
    auto* b = PlotWindowBase::named(new QPushButton(caption, parent), name, hint);
    b->setAutoDefault(false); // Enter in a field must not press a button
    return b;
}

// With auto-repeat a held arrow keeps sending clicked, so one long press runs the zoom or shift
// handler many times. Each of those steps can be refused on its own.
QToolButton* makeArrow(QWidget* parent, Qt::ArrowType arrow, const char* name, const QString& hint) {
    auto* b = PlotWindowBase::named(new QToolButton(parent), name, hint);
    b->setArrowType(arrow);
    b->setAutoRepeat(true);
    return b;
}

} // namespace

// Callers append a file name straight to this result without a separator, so the folder form made
// by asFolder is needed here and in presentPath.
QString PlotWindowArgs::resultsPath() const {
    return asFolder(joinPath(progDir, QStringLiteral("Data"), resultsDir));
}

QString PlotWindowArgs::presentPath() const {
    return asFolder(joinPath(progDir, QStringLiteral("Data"), presentDir));
}

// Only sizes, fonts and window looks are set here. The widgets wait for buildControls, which calls
// hooks such as addOwnControls; a virtual call made in this constructor would not reach a derived
// window's override.
PlotWindowBase::PlotWindowBase(const PlotWindowArgs& args, int screenHeight, QWidget* parent)
    : HandBackDialog(parent), m_args(args), m_fileName(args.fileName), m_renderer(m_interaction.model()) {
    // A positive argument replaces the real screen height; zero or less asks for that of the
    // primary screen.
    m_screenHeight = screenHeight > 0 ? screenHeight : primaryScreenHeight();
    // The plot is a square whose side is 80.3 percent of the screen height, cut to whole pixels:
    // 1080 gives 867240 / 1000 = 867. The strips, margins and canvas are all derived from this
    // side.
    m_plotSide = m_screenHeight * 803 / 1000;
    m_interaction.setPoint(args.pointRow, args.pointCol);
    m_plotFont = QFont(QStringLiteral("Arial"), 8);
    m_stripFont = QFont(QStringLiteral("Arial"));
    // The label font grows with the screen and is at least 1 point, as Qt rejects a size of zero.
    // A height of 1080 gives 10.8, so 11 points; 650 gives 6.5, which rounds to the even 6.
    m_stripFont.setPointSize(std::max(1, roundHalfEven(m_screenHeight * 6 / 600.0)));

    setWindowTitle(QStringLiteral("2D-Inspector, 2D-Plots"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    maximizeWindow(*this);
    setFont(QFont(QStringLiteral("Arial"), 8));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor::fromRgb(kFormColour));
    setPalette(pal);
    setAutoFillBackground(true);
    setHelpContext(this, kHelpContext);
}

PlotWindowBase::~PlotWindowBase() = default;

// Valid only once buildControls has made the image view. The reference is to the live image, so
// later drawing shows through it.
const QImage& PlotWindowBase::plotImage() const {
    return m_image->image();
}

QString PlotWindowBase::instruction() const {
    return m_instruction->text();
}

void PlotWindowBase::setInstruction(const QString& text) {
    m_instruction->setText(text);
}

QGroupBox* PlotWindowBase::makeGroupBox(QWidget* parent, const QString& caption, const char* name,
                                        const QString& hint) {
    return named(new QGroupBox(caption, parent), name, hint);
}

QString PlotWindowBase::yShiftHint() const {
    return QStringLiteral("Přepínač, posune obrázek nahoru nebo dolu");
}

// These are the arrows showColumns enables after a load. The two Y shift arrows are not among
// them, so their state is left as it was.
std::vector<QToolButton*> PlotWindowBase::zoomArrows() const {
    return {m_zoomIn, m_zoomOut, m_shiftXLower, m_shiftXUpper};
}

// Builds the panel from top to bottom, then the plot area, and connects the signals last. Initial
// values set on the way therefore start no handler, which could otherwise reach for a widget that
// is still to be made.
void PlotWindowBase::buildControls() {
    auto* root = new QHBoxLayout(this);

    // Panel1: the tools, top to bottom.
    auto* panel = named(new QWidget(this), "Panel1");
    panel->setMinimumWidth(240);
    auto* left = new QVBoxLayout(panel);
    left->setContentsMargins(4, 4, 4, 4);

    auto* g1 =
        makeGroupBox(panel, QStringLiteral(" Instruction "), "GroupBox1", QStringLiteral("Zobrazuje pokyny"));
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

    auto* g3 = makeGroupBox(panel, QStringLiteral(" Input, Copy and Print Box "), "GroupBox3",
                            QStringLiteral("Vstupní a výstupní modul dat"));
    auto* g3l = new QGridLayout(g3);
    m_input = makeButton(g3, QStringLiteral("Input"), "BitBtn4", QStringLiteral("Načtení dat"));
    m_copy = makeButton(g3, QStringLiteral("Copy"), "BitBtn5", QString());
    m_print = makeButton(g3, QStringLiteral("Print"), "BitBtn3", QStringLiteral("Tisk"));
    // Stays off until activate has read a file and found that printing is allowed and a printer is
    // there.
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

    auto* g4 = makeGroupBox(panel, QStringLiteral(" Mark "), "GroupBox4",
                            QStringLiteral("Značky k zobrazení polohy"));
    auto* g4l = new QGridLayout(g4);
    m_number = named(new QRadioButton(QStringLiteral("Number"), g4), "RadioButton1",
                     QStringLiteral("K zobrazení polohy použít pořadové číslo"));
    m_circle = named(new QRadioButton(QStringLiteral("Circle"), g4), "RadioButton2",
                     QStringLiteral("K zobrazení polohy použít kruh"));
    m_cross = named(new QCheckBox(QStringLiteral("Cross"), g4), "CheckBox3",
                    QStringLiteral("Zobrazí zaměřovací kříž"));
    // Checked before toggled is connected, so onMarkCircle does not run here; it would clear
    // strips that do not exist yet.
    m_circle->setChecked(true);
    g4l->addWidget(m_number, 0, 0);
    g4l->addWidget(m_circle, 0, 1);
    g4l->addWidget(m_cross, 0, 2);
    left->addWidget(g4);

    auto* options = new QVBoxLayout;
    options->setContentsMargins(0, 0, 0, 0);
    left->addLayout(options);
    // The mark grid already uses row 0, columns 0 to 2, and the input grid rows 0 to 2, so added
    // controls need other cells. The column list, the image tools and the plot views are made
    // after this call, and an override must not touch them.
    addOwnControls(options, g4l, g3l);

    m_columns = named(new QListWidget(panel), "ListBox1",
                      QStringLiteral("Názvy sloupců datové matice, položku ke zpracování vyberte kliknutím v "
                                     "pořadí podle pokynů"));
    left->addWidget(m_columns, 1);

    auto* g6 = makeGroupBox(panel, QStringLiteral(" Image Tools "), "GroupBox6",
                            QStringLiteral("Nástroje pro úpravu obrázku"));
    auto* g6l = new QGridLayout(g6);
    m_zoomBand =
        makeButton(g6, QStringLiteral("#"), "Button5",
                   QStringLiteral("Zvětší předem vybranou část obrázku na celou plochu, podrobnosti viz "
                                  "nápověda F1"));
    QFont boldButton = m_zoomBand->font();
    boldButton.setBold(true);
    m_zoomBand->setFont(boldButton);
    // There is nothing to zoom to until plotMouseUp has finished a band.
    m_zoomBand->setEnabled(false);
    const QString zoomHint = QStringLiteral("Přepínač, zvětší nebo zmenší obrázek (zoom)");
    const QString shiftXHint = QStringLiteral("Přepínač, posune obrázek vlevo nebo vpravo");
    m_zoomIn = makeArrow(g6, Qt::UpArrow, "SpinButton1Up", zoomHint);
    m_zoomOut = makeArrow(g6, Qt::DownArrow, "SpinButton1Down", zoomHint);
    m_shiftXUpper = makeArrow(g6, Qt::UpArrow, "SpinButton2Up", shiftXHint);
    m_shiftXLower = makeArrow(g6, Qt::DownArrow, "SpinButton2Down", shiftXHint);
    m_shiftYUpper = makeArrow(g6, Qt::UpArrow, "SpinButton3Up", yShiftHint());
    m_shiftYLower = makeArrow(g6, Qt::DownArrow, "SpinButton3Down", yShiftHint());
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

    auto* g2 = makeGroupBox(panel, QStringLiteral(" Modul Presentation "), "GroupBox2",
                            QStringLiteral("Modul exportu do programu Dioram, podrobnosti viz nápověda F1"));
    auto* g2l = new QHBoxLayout(g2);
    m_export = makeButton(g2, QStringLiteral("Export and run"), "BitBtn2",
                          QStringLiteral("Export do modulu Presentation"));
    m_export->setEnabled(false); // with Circle marks after a load
    g2l->addWidget(m_export);
    left->addWidget(g2);
    root->addWidget(panel);

    // The plot with its label strips: y labels on the left, x labels under it.
    auto* plotArea = new QWidget(this);
    auto* grid = new QGridLayout(plotArea);
    // The top margin follows the plot side: 867 * 0.023 = 19.9, so 20 pixels.
    grid->setContentsMargins(0, roundHalfEven(m_plotSide * 0.023), 0, 0);
    grid->setVerticalSpacing(0);
    grid->setHorizontalSpacing(m_plotSide * 7 / 1000);
    const QColor stripColour = QColor::fromRgb(kFormColour);
    m_yStrip = named(new PlotImageView(plotArea), "Image3");
    // Each strip is as long as the plot and a tenth as deep, so label positions along the axis
    // match plot pixels. For a side of 867 the y strip is 86 wide and 867 high, the x strip 867
    // wide and 86 high.
    m_yStrip->resetImage(QSize(m_plotSide * 10 / 100, m_plotSide), stripColour);
    m_image = named(new PlotImageView(plotArea), "Image1");
    m_image->resetImage(QSize(m_plotSide, m_plotSide), Qt::white);
    m_image->setCursor(Qt::CrossCursor);
    // Without tracking, Qt reports moves only while a button is down, and the cross could not
    // follow a free pointer.
    m_image->setMouseTracking(true);
    m_xStrip = named(new PlotImageView(plotArea), "Image2");
    m_xStrip->resetImage(QSize(m_plotSide, m_plotSide * 10 / 100), stripColour);
    // Both strips stay hidden until showColumns has a file to label.
    m_yStrip->hide();
    m_xStrip->hide();
    grid->addWidget(m_yStrip, 0, 0, Qt::AlignTop);
    grid->addWidget(m_image, 0, 1, Qt::AlignTop | Qt::AlignLeft);
    grid->addWidget(m_xStrip, 1, 1, Qt::AlignTop | Qt::AlignLeft);
    // The empty third row and column take up the spare space, which keeps the plot and its strips
    // together in the top left corner.
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(2, 1);
    root->addWidget(plotArea, 1);

    // The label is a child of the image view, so showInspectorLabel can place it directly in image
    // pixels.
    m_inspector = named(new QLineEdit(QStringLiteral("12345678901234567890"), m_image), "Edit3");
    m_inspector->setFrame(false);
    m_inspector->setReadOnly(true);
    m_inspector->setFocusPolicy(Qt::NoFocus);
    // Presses and moves over the label go to the image beneath it.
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
    // Nothing is stored here, because redrawPlot reads the box through syncOptions.
    connect(m_cross, &QCheckBox::toggled, this, [this] {
        BusyGuard busy;
        redrawPlot();
    });
    // The size is taken over on Enter alone, whereas editingFinished on the next line also comes
    // when the printer field loses the focus.
    connect(m_size, &QLineEdit::returnPressed, this, [this] { onSizeEntered(); });
    connect(m_printerDpiEdit, &QLineEdit::editingFinished, this, [this] { onPrinterDpiEntered(); });
    connect(m_input, &QPushButton::clicked, this, [this] { onInput(); });
    connect(m_print, &QPushButton::clicked, this, [this] { print(); });
    connect(m_copy, &QPushButton::clicked, this, [this] { copy(); });
    connect(m_export, &QPushButton::clicked, this, [this] { exportAndRun(); });
    // itemClicked also comes for a row that is already selected, so one column can be clicked for
    // X and again for Y.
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

// Qt sends this on later showings too; activate makes sure that the loading happens once.
void PlotWindowBase::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    activate();
}

// The flag is set before the load, so a first file that fails to read is not tried again on the
// next show. The window then stays open without columns, and Input can still bring in another file
// where m_args allows it.
void PlotWindowBase::activate() {
    if (m_activated) return;
    m_activated = true;
    m_columns->clear();
    // Cleared before the cross box is changed: if that sends toggled, redrawPlot finds nothing
    // plotted and returns.
    m_interaction.model().plotted = false;
    m_cross->setChecked(false);
    m_interaction.model().colourCode = kBlackColourCode;
    m_input->setEnabled(m_args.allowInput);
    beforeFirstLoad();

    const Canvas canvas{0, 0, m_plotSide, m_plotSide};
    const PlotReadResult read = m_interaction.load(m_fileName, canvas, m_reader);
    if (!read.ok) return; // the reader has told the user

    showColumns();
    const bool canPrint = m_args.canPrint && ui().printerAvailable();
    m_print->setEnabled(canPrint);
    if (canPrint) {
        // The default printer's resolution is the starting value of the printer field. Without a
        // printer m_printerDpi keeps the value it had, and copy relies on that through
        // printerDpiForOutput.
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

// Brings the window to its state just after a successful load, both for the first file and for one
// chosen with Input. Picks start again at X, so only the frame is drawn and the strips are blank.
void PlotWindowBase::showColumns() {
    PlotModel& m = m_interaction.model();
    // A new file may have the same problem as the last one, and the user should hear of it again.
    m_reportedProblems.clear();
    beginShowColumns();
    m_zoomBand->setEnabled(true);
    for (QToolButton* b : zoomArrows())
        b->setEnabled(true);
    setWindowTitle(kCaption + m_fileName);

    m_columns->clear();
    m_columns->addItems(m_interaction.columnNames());
    m_columns->setFocus();

    // A size entered for Number marks applies to m_plotFont, so the font goes back to 8 points for
    // each new file.
    m_plotFont = QFont(QStringLiteral("Arial"), 8);
    clearImage();

    for (QWidget* w : std::initializer_list<QWidget*>{m_close, m_input, m_print, m_number, m_circle,
                                                      m_columns, m_sizeLabel, m_size})
        w->show();
    // If Number was checked, this runs onMarkCircle at once. If Circle was already checked no
    // signal comes, so the export button and the size text are set again below.
    m_circle->setChecked(true);
    m_export->setEnabled(true); // as Circle leaves it
    // The model holds the mark size as a fraction and the field shows thousandths: 0.01 appears as
    // 10. onSizeEntered divides by the same factor.
    m_size->setText(FloatToStr(m.markSize * 1000));
    m_zoomBand->setEnabled(false);

    m_xStrip->show();
    m_yStrip->show();
    clearAxisStrips();

    m_instruction->setText(kSelectX);
    resetOwnControls();
    refreshViews();
}

// The controls are the source of these options and the model gets a copy just before drawing,
// printing or copying. Handlers therefore need not write the options themselves, and a derived
// window overrides this for its own controls.
void PlotWindowBase::syncOptions() {
    PlotOptions& o = m_interaction.model().options;
    o.mark = m_number->isChecked() ? MarkKind::Number : MarkKind::Circle;
    o.cross = m_cross->isChecked();
}

// Leaves a white square with a black one-pixel frame and no data. Height serves for both
// directions because the image is built square.
void PlotWindowBase::clearImage() {
    QImage& img = m_image->image();
    QPainter p(&img);
    p.fillRect(img.rect(), Qt::white);
    p.setPen(QPen(Qt::black, 0));
    // drawRect puts the far edge at start plus size, so one is taken off: for a side of 867 the
    // last line falls on pixel 866, still inside the image.
    p.drawRect(0, 0, img.height() - 1, img.height() - 1);
    m_image->update();
}

// Fills in only the strip fields of ScreenSurfaces, leaving the plot image alone. Used where the
// old axis labels must go even if no redraw follows, as after picking a new X column.
void PlotWindowBase::clearAxisStrips() {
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

// The one way to bring the screen up to date with the model. It returns without painting when
// nothing is plotted, so handlers may call it at any time, but they must clear the strips or the
// image themselves if old content has to go.
void PlotWindowBase::redrawPlot() {
    // A pick whose ranges could not be fitted stays undrawn.
    if (!m_interaction.model().plotted || !m_interaction.model().fitProblem.isEmpty()) return;
    syncOptions();
    RenderStatus status;
    {
        // The painters live only in this block. They must have ended before a message from
        // reportRenderProblems lets Qt paint the views from the same images.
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
        status = renderScreen(s);
    }
    refreshViews();
    reportRenderProblems(status);
}

// Shows each distinct problem once until showColumns or pickColumn empties the list. With the
// cross on, every mouse move redraws, and without the list the same message would come up each
// time.
void PlotWindowBase::reportRenderProblems(const RenderStatus& status) {
    for (const RenderProblem& p : status.problems) {
        if (std::find(m_reportedProblems.begin(), m_reportedProblems.end(), p) != m_reportedProblems.end())
            continue;
        // Noted before it is shown: the message may let events through that cause another redraw,
        // which would otherwise report the problem a second time.
        m_reportedProblems.push_back(p);
        showError(p.message);
    }
}

void PlotWindowBase::refreshViews() {
    m_image->update();
    m_xStrip->update();
    m_yStrip->update();
}

// A click means X or Y depending on m_interaction.pickX(). The X click wipes the old drawing and
// asks for Y; the Y click goes to the derived window, which decides what to plot.
void PlotWindowBase::pickColumn(int item) {
    // QListWidget::row gives -1 for an item that is not in the list.
    if (item < 0 || item >= m_columns->count()) return;
    BusyGuard busy;
    m_reportedProblems.clear(); // other columns: their problems are news
    if (m_interaction.pickX()) {
        clearImage();
        clearAxisStrips();
        m_interaction.pickColumn(item, multiPlots());
        m_instruction->setText(kSelectY);
        return;
    }
    pickY(item);
}

// The size field changes its meaning with the mark: here it shows the font size in points, under
// Circle the circle size in thousandths. Export is switched off, as it belongs to Circle marks.
void PlotWindowBase::onMarkNumber() {
    BusyGuard busy;
    clearAxisStrips();
    m_export->setEnabled(false);
    m_sizeLabel->show();
    m_size->show();
    m_size->setText(QString::number(m_plotFont.pointSize()));
    // The next click in the column list counts as a new X, even if the window was waiting for a Y.
    // onMarkCircle and onSizeEntered restart the picks in the same way.
    m_interaction.setPickX(true);
    redrawPlot();
}

// The counterpart of onMarkNumber: export comes back on and the field shows the circle size again.
void PlotWindowBase::onMarkCircle() {
    BusyGuard busy;
    clearAxisStrips();
    m_export->setEnabled(true);
    m_sizeLabel->show();
    m_size->show();
    m_size->setText(FloatToStr(m_interaction.model().markSize * 1000));
    m_interaction.setPickX(true);
    redrawPlot();
}

// The checked mark decides how the text is read. A rejected entry returns before the picks or the
// drawing are touched, and an empty one changes no size but still restarts the picks and redraws.
void PlotWindowBase::onSizeEntered() {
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
            // Turns thousandths back into the model's fraction, the reverse of what onMarkCircle
            // shows.
            m_interaction.model().markSize = *size / 1000;
        }
    }
    m_interaction.setPickX(true);
    if (m_interaction.model().plotted) {
        clearAxisStrips();
        redrawPlot();
    }
}

void PlotWindowBase::onPrinterDpiEntered() {
    const QString text = m_printerDpiEdit->text();
    // A disabled field is empty and would be reported as a bad number. Unchanged text needs no
    // parsing, and this test also ends the second call described below.
    if (!m_printerDpiEdit->isEnabled() || text == QString::number(m_printerDpi)) return;
    QString error;
    const auto dpi = parsePrinterDpiEntry(text, &error);
    if (!dpi) {
        // The message takes the focus from the field, which can send editingFinished again. With
        // the last good value already back in place, that call returns at the test above and the
        // user sees one error, not two.
        m_printerDpiEdit->setText(QString::number(m_printerDpi)); // before the box takes the focus
        showError(error);
        return;
    }
    m_printerDpi = *dpi;
}

void PlotWindowBase::onInput() {
    // Takes the cross off the shown plot before the dialog opens. This and the effect of
    // beforeInput remain if the user then cancels.
    m_cross->setChecked(false);
    FileDialogRequest request;
    request.title = QStringLiteral("New Plots");
    request.filters = {QStringLiteral("Vexa Plots (*.plt)"), QStringLiteral("Vexa Data (*.dat)"),
                       QStringLiteral("All (*.*)")};
    request.filterIndex = 0;
    request.folder = QFileInfo(m_fileName).absolutePath();
    request.defaultSuffix = QStringLiteral("plt");
    beforeInput();
    const QString chosen = ui().openFileName(request);
    if (chosen.isEmpty()) return;

    BusyGuard busy;
    // A file that fails to read leaves the shown file, its picks and its
    // matrix as they were.
    if (!m_interaction.load(chosen, Canvas{0, 0, m_plotSide, m_plotSide}, m_reader).ok) return;
    // Set only after a successful load, so the title, the print header and the export name the
    // file that is really shown.
    m_fileName = chosen;
    showColumns();
}

// The left button inspects a point or, where curveDragOn says so, starts on the curve and shows no
// label. The right button starts a zoom band, and does so even when nothing is plotted.
void PlotWindowBase::plotMouseDown(Qt::MouseButton button, QPoint at) {
    if (button == Qt::LeftButton) {
        if (!m_interaction.model().plotted) return;
        const bool curve = curveDragOn();
        const PlotInteraction::Inspection found =
            m_interaction.inspect(at.x(), at.y(), m_image->image().height(), curve);
        if (!curve && showsInspectorLabel()) showInspectorLabel(found.label, at);
        return;
    }
    if (button == Qt::RightButton) {
        // An earlier band's outline is painted into the image itself, so the image has to be wiped
        // and drawn again before a new band starts. Without a plot just the empty frame comes
        // back.
        clearImage();
        redrawPlot();
        m_interaction.beginBand(at.x(), at.y());
        // A rectangle from a point to itself is one pixel in size and not null, so the view shows
        // the band from the press on.
        m_image->setBand(QRect(at, at));
    }
}

// Cross and curve drag share one flag, so a move that changes both redraws once. The band needs no
// redraw, since the view lays it over the image.
void PlotWindowBase::plotMouseMove(Qt::MouseButtons, QPoint at) {
    bool redraw = false;
    if (m_cross->isChecked()) {
        m_interaction.setCross(at.x(), at.y());
        redraw = true;
    }
    // dragTo is called only during a drag, and its result tells whether the picture changed.
    if (m_interaction.dragActive() && m_interaction.dragTo(at.y())) redraw = true;
    if (redraw) redrawPlot();
    if (m_interaction.bandActive() &&
        (at.x() != m_interaction.bandX2() || at.y() != m_interaction.bandY2())) {
        m_interaction.moveBand(at.x(), at.y());
        // The first corner stays where the press was. Moving left or up gives negative sizes,
        // which the view puts in order when it paints.
        m_image->setBand(QRect(QPoint(m_interaction.bandX1(), m_interaction.bandY1()), at));
    }
}

void PlotWindowBase::plotMouseUp(Qt::MouseButton button, QPoint) {
    if (button == Qt::LeftButton) {
        // Runs for every left release, whether or not the press showed a label or began a drag.
        m_inspector->hide();
        m_interaction.endDrag();
        return;
    }
    if (button == Qt::RightButton && m_interaction.bandActive()) {
        // Ending the band must leave its corners in m_interaction: they are read just below, and
        // zoomToBand takes no corners from here either.
        m_interaction.endBand();
        m_image->setBand(QRect());
        const int x1 = m_interaction.bandX1(), y1 = m_interaction.bandY1();
        const int x2 = m_interaction.bandX2(), y2 = m_interaction.bandY2();
        {
            // The dotted band of the view is replaced by a solid outline in the image, which stays
            // visible while the user goes to the zoom button. The painter ends with this block,
            // before the view is asked to repaint.
            QPainter p(&m_image->image());
            p.setPen(QPen(Qt::black, 0));
            // The first corner is repeated as the fifth point to close the rectangle.
            const QPoint outline[] = {{x1, y1}, {x1, y2}, {x2, y2}, {x2, y1}, {x1, y1}};
            p.drawPolyline(outline, 5);
        }
        m_image->update();
        m_zoomBand->setEnabled(true);
    }
}

void PlotWindowBase::showInspectorLabel(const QString& label, QPoint at) {
    const PlotModel& m = m_interaction.model();
    const QFontMetrics fm(m_plotFont);
    // The extra blanks on both sides make the box wider than the label, so the text has room
    // around it.
    const int width = fm.horizontalAdvance(QStringLiteral("  ") + label + QString(27, QLatin1Char(' ')));
    const int imageWidth = m_image->image().width();
    // The gap keeps the label clear of the mark and grows with it: a markSize of 0.01 gives 15
    // pixels.
    const long double gap = 1500.0L * m.markSize;
    // In the right half the label goes to the left of the pointer, otherwise to its right, so that
    // it tends to stay on the plot. With a width of 867, a gap of 15 and a label of 200, x = 600
    // gives 600 - 200 - 1 - 15 = 384, and x = 100 gives 115.
    const long double left = at.x() > imageWidth / 2 ? at.x() - width - 1 - gap : gap + at.x();
    // Raised by one and a half mark sizes in plot pixels; if MapY yields no value the label starts
    // at the pointer's height.
    const int top = at.y() - MapY(m.plotRect, 1.5 * m.markSize).value_or(0);
    m_inspector->setFont(m_plotFont);
    m_inspector->setText(label);
    m_inspector->setGeometry(static_cast<int>(std::nearbyintl(left)), top, width, fm.height() + 2);
    m_inspector->show();
    m_inspector->raise();
}

// Outcomes other than these two show nothing, so onZoomToBand can pass its result on without
// testing it.
void PlotWindowBase::reportZoomRefusal(ZoomOutcome outcome) {
    if (outcome == ZoomOutcome::BandTooSmall)
        showMessage(QStringLiteral("The zoom band must be at least 2 x 2 pixels."));
    else if (outcome == ZoomOutcome::RangeVanishes)
        showMessage(QStringLiteral("The plot cannot be zoomed or shifted further."));
}

// viewChanged comes before the redraw, so whatever a derived window recomputes for the new range
// is already in the picture. A refused change skips it, because the range is still the old one.
void PlotWindowBase::afterViewChange(ZoomOutcome outcome) {
    clearAxisStrips();
    if (outcome == ZoomOutcome::Done) viewChanged();
    redrawPlot();
}

void PlotWindowBase::onZoomToBand() {
    BusyGuard busy;
    const ZoomOutcome outcome = m_interaction.zoomToBand(m_image->image().width(), m_image->image().height());
    // A band serves for one try, refused or not; the next right-button drag enables the button
    // again.
    m_zoomBand->setEnabled(false);
    afterViewChange(outcome);
    reportZoomRefusal(outcome);
}

// A refusal returns before anything is cleared, so the picture stays as it is. The shifts in X and
// Y work in the same way.
void PlotWindowBase::onZoom(SpinArrow arrow) {
    const ZoomOutcome outcome = m_interaction.zoom(arrow);
    if (outcome != ZoomOutcome::Done) return reportZoomRefusal(outcome);
    afterViewChange(outcome);
}

void PlotWindowBase::onShiftX(SpinArrow arrow) {
    const ZoomOutcome outcome = m_interaction.shiftX(arrow);
    if (outcome != ZoomOutcome::Done) return reportZoomRefusal(outcome);
    afterViewChange(outcome);
}

void PlotWindowBase::onShiftY(SpinArrow arrow) {
    // Starts as Done, so a spinY call that does not write the outcome counts as not refused. The
    // return value says separately whether there is anything to redraw, and a refusal is reported
    // first.
    ZoomOutcome outcome = ZoomOutcome::Done;
    const bool redraw = m_interaction.spinY(arrow, &outcome);
    if (outcome != ZoomOutcome::Done) return reportZoomRefusal(outcome);
    if (!redraw) return;
    afterViewChange(outcome);
}

QString PlotWindowBase::closingJpegPath() const {
    return m_args.resultsPath() + plotJpegName(m_interaction.fileName());
}

void PlotWindowBase::handBack() {
    // Only a file that was read leaves its picture and goes back, and always
    // with its own values.
    if (!m_interaction.readOk()) return;
    // A picture that cannot be saved is reported, but the matrix is still handed back below.
    if (const QString error = presentation::saveImageFile(closingJpegPath(), m_image->image());
        !error.isEmpty())
        showError(error);
    PutMatrix(m_args.progDir, m_interaction.fileName(), m_interaction.handBackMatrix());
}

// Row 0 of the table holds the column headings, which become the axis titles. A derived window can
// override this to supply its own input.
PlotPaperInput PlotWindowBase::paperInput() const {
    const PlotModel& m = m_interaction.model();
    const TextTable& d = m.file.data;
    PlotPaperInput in;
    in.plotFont = m_plotFont;
    // Despite the field's name this is the height of the plot image, not of the monitor.
    in.screenHeight = m_image->image().height();
    in.yTitle = StripBlanks(d.cell(m.yColumn, 0));
    in.xTitle = StripBlanks(d.cell(m.xColumn, 0));
    return in;
}

// Reads the field afresh, so a value typed but not yet confirmed counts as well. An empty result
// means the error has already been shown and the caller has only to stop.
std::optional<int> PlotWindowBase::printerDpiForOutput(bool required) {
    // Copy needs no printer: without one the field is empty and off.
    if (!required && !m_printerDpiEdit->isEnabled()) return m_printerDpi;
    QString error;
    const auto dpi = parsePrinterDpiEntry(m_printerDpiEdit->text(), &error);
    if (!dpi) {
        showError(error);
        return std::nullopt;
    }
    m_printerDpi = *dpi;
    return dpi;
}

// The whole page is first rendered to an image and then sent as a single picture, so the print job
// is opened only when the page is complete.
void PlotWindowBase::print() {
    BusyGuard busy;
    const auto dpi = printerDpiForOutput(true);
    if (!dpi) return;
    syncOptions();
    // Taken once for both texts, so the date and time cannot fall on different sides of midnight.
    const QDateTime now = ui().now();
    PrintHeader header;
    header.printerDpi = *dpi;
    header.date = reportDateText(now.date());
    header.time = reportTimeText(now.time());
    header.dataFileName = m_fileName;
    RenderStatus status;
    const QImage page = printPage(m_renderer, paperInput(), header, &status);

    // The plot window's job is called "Vexa"; the implicit-curve window's
    // keeps the printer's default name.
    const QString job = windowKind() == PlotWindowKind::Plot ? QStringLiteral("Vexa") : QString();
    const PrintStart printer = ui().beginPrint(job, false);
    bool printed = false;
    if (QPagedPaintDevice* device = printer.device.get()) {
        // The device may be some other paged device, and duplex exists only on a QPrinter.
        if (auto* p = dynamic_cast<QPrinter*>(device)) p->setDuplex(QPrinter::DuplexNone);
        // The page size has to be set before the painter begins, or it would not apply to this
        // first page.
        if (device->setPageSize(QPageSize(QPageSize::A4))) {
            QPainter painter;
            if (painter.begin(device)) {
                painter.drawImage(printTargetRect(*dpi), page);
                // True only if the page size, begin and end all succeeded; any earlier failure
                // leaves it false.
                printed = painter.end();
            }
        }
    }
    redrawPlot();
    // Problems that redrawPlot has just reported are in the list already and do not appear twice.
    reportRenderProblems(status);
    const QString notStarted = QStringLiteral("Could Not Initialize TDeviceMode Structure");
    // A job that could not be started is left to reportPrintStart, which gets the printer's own
    // result. One that started but failed at the page size, begin or end shows the text directly.
    if (!printer)
        reportPrintStart(printer, notStarted);
    else if (!printed)
        showError(notStarted);
}

void PlotWindowBase::copy() {
    BusyGuard busy;
    // Only the presence of a value is tested: a bad entry stops the copy, while a missing printer
    // does not.
    if (!printerDpiForOutput(false)) return;
    syncOptions();
    RenderStatus status;
    const QImage page = copyPage(m_renderer, paperInput(), &status);
    // The clipboard is filled before the file is written, so a failed save still leaves the page
    // ready to paste.
    ui().setClipboardImage(page);
    reportRenderProblems(status);
    if (const QString error = presentation::saveImageFile(m_args.resultsPath() + kCopyFileName, page);
        !error.isEmpty())
        showError(error);
}

// Returns an empty text on success and otherwise the reason, which the caller shows.
QString PlotWindowBase::exportPicture(const QString& path) {
    PlotModel& m = m_interaction.model();
    // The picture describes what the window shows: nothing to show, nothing
    // written.
    if (const QString reason = nothingPlottedReason(m); !reason.isEmpty()) return reason;
    // A fresh screen drawing rebuilds the display list, so a second export
    // holds the window's rows once.
    redrawPlot();
    // Must follow the redraw, which rebuilds the display list and would drop rows added before it.
    addExportRows();
    // With a single Y column its heading becomes the name. With several, or none, m_yName keeps
    // the value it already had.
    if (m.yColumns.size() == 1) m_yName = StripTrailingBlanks(m.file.data.cell(m.yColumns.front(), 0));
    PlotExportInput in;
    in.window = windowKind();
    in.dataFileName = m_fileName;
    in.axes = m.axes;
    in.plotSide = m_plotSide;
    in.split = splitOn();
    in.xName = m.file.data.cell(m.xColumn, 0);
    in.yName = m_yName;
    return writePlotExport(path, in, m.display);
}

// Runs in a fixed order: check that something is plotted, ask about the working picture, write the
// file, leave the marker, open the presentation. A failure or a refusal ends it there, so the
// presentation never starts after a failed write.
void PlotWindowBase::exportAndRun() {
    // Tested here as well as in exportPicture, so the user is not asked about replacing a picture
    // when there is nothing to export.
    if (const QString reason = nothingPlottedReason(m_interaction.model()); !reason.isEmpty()) {
        showError(reason);
        return;
    }
    if (!mayExportOverWorkingPicture(m_args.progDir, m_args.presentDir)) return;
    BusyGuard busy;
    const QString path = m_args.presentPath() + presentation::kPictureFileName;
    if (const QString error = exportPicture(path); !error.isEmpty()) {
        showError(error);
        return;
    }
    // The presentation takes this text as "the clipboard holds no picture";
    // it travels on the hand-off channel, the user's clipboard stays as it is.
    HandoffChannel::instance().put(presentation::kNoPictureMarker);
    // Comes last because the picture file and the marker both have to be in place when the
    // presentation starts.
    editThenCompose(m_args.helpFile, m_args.progDir, m_args.resultsDir, m_args.presentDir, m_args.canPrint);
}

} // namespace tabulo::plot2d
