/*
 * Runs the dialog that turns the picture of a plot into a table of x and y values. Loading a
 * picture resets the sliders and the table; zoom, turn and pan then change m_plot, and after each
 * change the view is redrawn and the axis markers are put back on their marks. A released pixel
 * goes through convert, which reads it against the four marks and their typed values, and lands in
 * the current table row. The marks in m_marks are tied to the picture, not to the screen. Picking
 * waits until the four values and a row name are filled in.
 */
#include "digitizer/ui/TNFromPlot.h"

#include "digitizer/core/Digitising.h"
#include "digitizer/ui/PictureView.h"
#include "digitizer/ui/PointTableModel.h"
#include "shared/core/Paths.h"
#include "shared/core/SaveDataQuestion.h"
#include "shared/core/TextHelpers.h"
#include "shared/core/UiServices.h"
#include "shared/ui/FormControls.h"
#include "shared/ui/HelpRouter.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tabulo::digitizer {

namespace {

const QColor kFormColour(0xC0, 0xFF, 0xFF);  // TColor 16777152
const QColor kPanelColour(0xAA, 0xFA, 0xFA); // TColor 16448170
const QColor kEyeColour(0xFF, 0x00, 0x00);

template <typename W> W* named(W* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

void placeBox(QWidget* widget, const Box& box) {
    widget->setGeometry(box.left, box.top, box.width, box.height);
}

// Qt fills a plain child widget with its Window colour only when autofill is on, so setting the
// palette alone would not show.
void paint(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

QLabel* makeArrow(QWidget* parent, const QString& glyph, const char* name, int side) {
    auto* label = named(new QLabel(glyph, parent), name);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    // Three quarters of the side, but at least 6 pixels: a side of 20 gives 15, while a side of 6
    // would give 4 and is raised to 6.
    font.setPixelSize(std::max(6, side * 3 / 4));
    label->setFont(font);
    return label;
}

QPushButton* makeButton(const QString& caption, const char* name, QWidget* parent) {
    auto* button = named(new QPushButton(caption, parent), name);
    button->setAutoDefault(false); // Enter in a box must not press a button
    return button;
}

bool isBlank(const QLineEdit* edit) {
    return StripBlanks(edit->text()).isEmpty();
}

} // namespace

// m_plot and m_marks are built from m_layout, and members are initialised in the order the class
// declares them, so m_layout must be declared before both. A screenHeight of 0 or less takes the
// height of the primary screen.
TNFromPlot::TNFromPlot(const ModuleArgs& args, int screenHeight, QWidget* parent)
    : QDialog(parent), m_args(args),
      m_layout(layoutDigitiser(screenHeight > 0 ? screenHeight : primaryScreenHeight())), m_plot(m_layout.p),
      m_marks(marksOnPicture(initialMarks(m_layout), identityTransform(m_layout.p))) {
    const QString dataFolder = asFolder(joinPath(m_args.progDir, QStringLiteral("Data")));
    // Until a file has been chosen, both hold a pattern instead of a name, and the dialogs are
    // opened with it as their file name.
    m_lastPicture = dataFolder + QStringLiteral("*.bmp");
    m_lastSave = dataFolder + QStringLiteral("*.dat");

    setWindowTitle(QStringLiteral("Data from Plot"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setHelpContext(this, kHelpContext);
    QFont font(QStringLiteral("Arial"));
    // The font grows with the screen: 8 points at a height of 600, 16 points at 1200.
    font.setPointSizeF(8.0 * m_layout.screenHeight / 600);
    setFont(font);
    paint(this, kFormColour);
    maximizeWindow(*this);

    buildPanel();
    buildTools();
    // Needs the panel and the tools already built, since it places both and measures the grid's
    // header.
    placeTools();
    setInstruction(QStringLiteral("Load PlotPict"));
    redrawPlotView();
}

TNFromPlot::~TNFromPlot() {
    // The grid and the view show members of this window, which are gone
    // before QDialog hides the children.
    delete m_grid;
    // Deleted after the grid that reads from it. Qt takes a deleted child out of its parent's
    // list, so neither is deleted a second time later.
    delete m_model;
    m_view->setImage(nullptr);
}

// Markers, guides and sliders are children of the panel and use its coordinates, while the eye's
// parts are children of the view. That is why a mouse position from the view can go to placeEye
// unchanged, but a marker's has to be mapped to the panel first.
void TNFromPlot::buildPanel() {
    const DigitiserLayout& l = m_layout;
    m_panel = named(new QFrame(this), "Panel1");
    paint(m_panel, kPanelColour);
    m_panel->resize(l.d, l.d);

    m_view = named(new PictureView(m_panel), "Image1");
    placeBox(m_view, l.view);
    m_view->onPress = [this](Qt::MouseButton b, QPoint p) { viewPress(b, p); };
    m_view->onMove = [this](Qt::MouseButtons, QPoint p) { viewMove(p); };
    m_view->onRelease = [this](Qt::MouseButton b, QPoint p) { viewRelease(b, p); };

    // The eye: a square hole and four arms to the view's edges.
    m_eyeHole = named(new QFrame(m_view), "OkoBevelDira");
    m_eyeHole->setFrameShape(QFrame::Box);
    QPalette eyePalette = m_eyeHole->palette();
    eyePalette.setColor(QPalette::WindowText, kEyeColour);
    m_eyeHole->setPalette(eyePalette);
    const char* armNames[4] = {"OkoLevyBevel", "OkoPravyBevel", "OkoHorniBevel", "OkoDolniBevel"};
    for (int i = 0; i < 4; ++i) {
        m_eyeArms[i] = named(new QFrame(m_view), armNames[i]);
        paint(m_eyeArms[i], kEyeColour);
    }
    for (QFrame* part : {m_eyeHole, m_eyeArms[0], m_eyeArms[1], m_eyeArms[2], m_eyeArms[3]}) {
        // The eye lies over the view right where the pointer is, so its parts let mouse events
        // through to the view.
        part->setAttribute(Qt::WA_TransparentForMouseEvents);
        part->hide();
    }

    // Has the same box as the view and hides it until a picture is loaded; redrawPlotView switches
    // it.
    m_blackout = named(new QFrame(m_panel), "Panel4");
    paint(m_blackout, Qt::black);
    placeBox(m_blackout, l.view);

    m_horizontalGuide = named(new QFrame(m_panel), "Bevel1");
    m_horizontalGuide->setFrameShape(QFrame::HLine);
    m_horizontalGuide->setFrameShadow(QFrame::Sunken);
    // Spans the view's width. putMarker later changes only the y of this guide and only the x of
    // the vertical one.
    m_horizontalGuide->setGeometry(l.view.left, 0, l.p, l.guide);
    m_verticalGuide = named(new QFrame(m_panel), "Bevel2");
    m_verticalGuide->setFrameShape(QFrame::VLine);
    m_verticalGuide->setFrameShadow(QFrame::Sunken);
    m_verticalGuide->setGeometry(0, l.view.top, l.guide, l.p);
    for (QFrame* guide : {m_horizontalGuide, m_verticalGuide}) {
        guide->setAttribute(Qt::WA_TransparentForMouseEvents);
        guide->hide();
    }

    m_xValue = named(new QLabel(m_panel), "Label5");
    m_xValue->setGeometry(l.view.left, l.coordinateTop, l.coordinateShift,
                          l.turnSlider.top - l.coordinateTop);
    m_yValue = named(new QLabel(m_panel), "Label6");
    m_yValue->setGeometry(l.view.left + l.coordinateShift, l.coordinateTop, l.coordinateShift,
                          l.turnSlider.top - l.coordinateTop);

    // The arrays here share one index, which is also used as a MarkerId: top, bottom, left, right.
    // A new order in one of them has to be made in all the others and in the enum.
    const Box markerBoxes[4] = {l.topMarker, l.bottomMarker, l.leftMarker, l.rightMarker};
    const Box editBoxes[4] = {l.topEdit, l.bottomEdit, l.leftEdit, l.rightEdit};
    const char* markerNames[4] = {"TopLabel", "BottomLabel", "LeftLabel", "RightLabel"};
    const char* editNames[4] = {"TopEdit", "BottomEdit", "LeftEdit", "RightEdit"};
    // With a pointer to its own field of AxisMarks, each marker can read or set its mark inside a
    // plain loop, without a switch over the four names.
    double AxisMarks::*marks[4] = {&AxisMarks::vT, &AxisMarks::vB, &AxisMarks::uL, &AxisMarks::uR};
    const QString instructions[4] = {QStringLiteral("Set high y-Mark"), QStringLiteral("Set low y-Mark"),
                                     QStringLiteral("Set left x-Mark"), QStringLiteral("Set right x-Mark")};
    for (int i = 0; i < 4; ++i) {
        Marker& m = m_markers[i];
        m.onXAxis = i >= LeftMarker;
        m.mark = marks[i];
        m.instruction = instructions[i];
        m.label = makeArrow(m_panel, m.onXAxis ? QStringLiteral("\u25B2") : QStringLiteral("\u25B6"),
                            markerNames[i], markerBoxes[i].width);
        placeBox(m.label, markerBoxes[i]);
        m.label->setCursor(m.onXAxis ? Qt::SizeHorCursor : Qt::SizeVerCursor);
        // QLabel has no signals for press and drag, so eventFilter picks these events up.
        m.label->installEventFilter(this);
        m.label->hide();
        m.edit = named(new QLineEdit(m_panel), editNames[i]);
        placeBox(m.edit, editBoxes[i]);
        m.edit->hide();
        // Each edit checks the boxes again, so emptying a value stops picking at once, not only at
        // the next Enter. The index is captured by value because i changes with the loop.
        connect(m.edit, &QLineEdit::textChanged, this, [this, i] {
            setInstruction(m_markers[i].instruction);
            checkMarksReady();
        });
        connect(m.edit, &QLineEdit::returnPressed, this, &TNFromPlot::nextInstruction);
    }

    // Zoom slider: arrow, "Z", "o", "o", "m", arrow, stacked with a gap after
    // the first and before the last label.
    m_zoomSlider = named(new QFrame(m_panel), "Panel2");
    m_zoomSlider->setFrameShape(QFrame::Panel);
    m_zoomSlider->setFrameShadow(QFrame::Raised);
    placeBox(m_zoomSlider, l.zoomSlider);
    const QString zoomTexts[6] = {QStringLiteral("\u25B2"), QStringLiteral("Z"), QStringLiteral("o"),
                                  QStringLiteral("o"),      QStringLiteral("m"), QStringLiteral("\u25BC")};
    const char* zoomNames[6] = {"ZoomLabel1", "ZoomLabel2", "ZoomLabel3",
                                "ZoomLabel4", "ZoomLabel5", "ZoomLabel6"};
    // Holds the top of the next label. With a label height of 20, the second label starts at 20
    // plus the first gap, the fifth at 80 plus that gap, and the sixth at 100 plus both gaps.
    int y = 0;
    for (int i = 0; i < 6; ++i) {
        m_zoomLabels[i] = makeArrow(m_zoomSlider, zoomTexts[i], zoomNames[i], l.zoomLabelHeight);
        m_zoomLabels[i]->setGeometry(0, y, l.zoomSlider.width, l.zoomLabelHeight);
        m_zoomLabels[i]->setCursor(Qt::SizeVerCursor);
        m_zoomLabels[i]->installEventFilter(this);
        y += l.zoomLabelHeight + (i == 0 ? DigitiserLayout::kZoomGapAfterFirst
                                         : (i == 4 ? DigitiserLayout::kZoomGapBeforeLast : 0));
    }
    m_zoomSlider->hide();

    // Turn slider: arrow, "   R o t a t e  ", arrow side by side.
    m_turnSlider = named(new QFrame(m_panel), "Panel3");
    m_turnSlider->setFrameShape(QFrame::Panel);
    m_turnSlider->setFrameShadow(QFrame::Raised);
    placeBox(m_turnSlider, l.turnSlider);
    auto* leftArrow = makeArrow(m_turnSlider, QStringLiteral("\u25C0"), "RotateLabel1", l.turnSlider.height);
    leftArrow->setGeometry(0, 0, l.turnArrowWidth, l.turnSlider.height);
    m_turnLabel = named(new QLabel(QStringLiteral("   R o t a t e  "), m_turnSlider), "RotateLabel2");
    QFont small = m_turnLabel->font();
    small.setPixelSize(std::max(6, l.turnSlider.height * 3 / 4));
    m_turnLabel->setFont(small);
    m_turnLabel->setAlignment(Qt::AlignCenter);
    m_turnLabel->setGeometry(l.turnArrowWidth, 0, l.turnLabelWidth, l.turnSlider.height);
    m_turnLabel->setCursor(Qt::SizeHorCursor);
    // Only this middle label is watched for drags; the two arrows get no event filter.
    m_turnLabel->installEventFilter(this);
    auto* rightArrow = makeArrow(m_turnSlider, QStringLiteral("\u25B6"), "RotateLabel3", l.turnSlider.height);
    rightArrow->setGeometry(l.turnArrowWidth + l.turnLabelWidth, 0, l.turnArrowWidth, l.turnSlider.height);
    m_turnSlider->hide();
}

void TNFromPlot::buildTools() {
    m_tools = new QWidget(this);
    auto* column = new QVBoxLayout(m_tools);
    column->setContentsMargins(0, 0, 0, 0);

    auto* instructionBox = named(new QGroupBox(QStringLiteral(" Instruction "), m_tools), "GroupBox1");
    auto* instructionLayout = new QVBoxLayout(instructionBox);
    m_instruction = named(new QLabel(instructionBox), "Label4");
    QFont bold = m_instruction->font();
    bold.setBold(true);
    m_instruction->setFont(bold);
    m_instruction->setWordWrap(true);
    instructionLayout->addWidget(m_instruction);
    m_close = makeButton(QStringLiteral("Close"), "BitBtn1", instructionBox);
    connect(m_close, &QPushButton::clicked, this, &QDialog::close);
    instructionLayout->addWidget(m_close, 0, Qt::AlignRight);
    column->addWidget(instructionBox);

    auto* filesBox = named(new QGroupBox(QStringLiteral(" Intput/Output "), m_tools), "GroupBox2");
    auto* filesLayout = new QHBoxLayout(filesBox);
    m_load = makeButton(QStringLiteral("Load PlotPict"), "BitBtn2", filesBox);
    m_save = makeButton(QStringLiteral("Save Data"), "BitBtn3", filesBox);
    m_save->setEnabled(false);
    connect(m_load, &QPushButton::clicked, this, &TNFromPlot::loadPlotPicture);
    connect(m_save, &QPushButton::clicked, this, &TNFromPlot::saveData);
    filesLayout->addWidget(m_load);
    filesLayout->addWidget(m_save);
    column->addWidget(filesBox);

    m_description = named(new QGroupBox(QStringLiteral(" Description "), m_tools), "GroupBox3");
    auto* names = new QGridLayout(m_description);
    m_xName = named(new QLineEdit(QStringLiteral("x-Axis"), m_description), "Edit1");
    m_yName = named(new QLineEdit(QStringLiteral("y-Axis"), m_description), "Edit2");
    m_rowName = named(new QLineEdit(m_description), "Edit3");
    names->addWidget(named(new QLabel(QStringLiteral("x-ColName"), m_description), "Label1"), 0, 0);
    names->addWidget(m_xName, 0, 1);
    names->addWidget(named(new QLabel(QStringLiteral("y-ColName"), m_description), "Label2"), 1, 0);
    names->addWidget(m_yName, 1, 1);
    names->addWidget(named(new QLabel(QStringLiteral("RowName"), m_description), "Label3"), 2, 0);
    names->addWidget(m_rowName, 2, 1);
    // Column 0 of the table holds the row names, so x and y are columns 1 and 2. The same two
    // numbers serve as steps in columnNameEntered.
    for (int column : {1, 2}) {
        QLineEdit* name = column == 1 ? m_xName : m_yName;
        connect(name, &QLineEdit::textChanged, this, [this, column] { columnNameChanged(column); });
        connect(name, &QLineEdit::returnPressed, this, [this, column] { columnNameEntered(column); });
    }
    connect(m_rowName, &QLineEdit::textChanged, this, &TNFromPlot::rowNameChanged);
    connect(m_rowName, &QLineEdit::returnPressed, this, &TNFromPlot::rowNameEntered);
    m_description->hide();
    column->addWidget(m_description);

    m_model = new PointTableModel(m_table, this);
    // "Save Data" comes on with the first row that holds x and y, picked or
    // typed into the grid.
    connect(m_model, &QAbstractItemModel::dataChanged, this, [this] {
        // A reset through changeAll emits no dataChanged, so clearing or deleting rows does not
        // come through here and never switches the button off. For that reason saveData asks
        // hasAnyPoint again.
        if (m_table.hasAnyPoint()) m_save->setEnabled(true);
    });
    m_grid = named(new QTableView(m_tools), "StringGrid1");
    m_grid->setModel(m_model);
    m_grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_grid->verticalHeader()->setSectionsMovable(true);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 4);
    // An item view receives its mouse events on the viewport, so the filter has to sit there and
    // not on the grid.
    m_grid->viewport()->installEventFilter(this);
    // Must follow setModel, which creates the selection model that is connected here.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TNFromPlot::gridCurrentChanged);
    // A click on the cell that is already current does not emit currentChanged; this connection
    // still brings the row's name into the box.
    connect(m_grid, &QTableView::clicked, this, &TNFromPlot::gridCurrentChanged);
    connect(m_grid->verticalHeader(), &QHeaderView::sectionMoved, this,
            [this](int, int oldVisual, int newVisual) { gridRowMoved(oldVisual, newVisual); });
    m_grid->hide();
    column->addWidget(m_grid, 1);
    column->addStretch(0);
    setCurrentRow(1);
}

// Lays out again for the present window width but takes over only the panel and the tool column.
// The parts inside the panel keep the boxes they were built with, and so do the limits that the
// sliders and markers read from m_layout.
void TNFromPlot::placeTools() {
    const DigitiserLayout placed = layoutDigitiser(m_layout.screenHeight, width());
    m_layout.panel = placed.panel;
    m_layout.toolColumn = placed.toolColumn;
    placeBox(m_panel, m_layout.panel);
    placeBox(m_tools, m_layout.toolColumn);
    m_tools->layout()->activate();
    // Two equal value columns; the name column takes the rest.
    const int gridWidth = m_layout.toolColumn.width - m_grid->verticalHeader()->sizeHint().width();
    // With a tool column of 523 and a header of 23, gridWidth is 500: each value column gets (500
    // - 120) / 2 = 190 and the names get 500 - 380 - 23 = 97. In a very narrow window no column
    // falls below 20.
    const int valueWidth = std::max((gridWidth - 120) / 2, 20);
    m_grid->setColumnWidth(1, valueWidth);
    m_grid->setColumnWidth(2, valueWidth);
    m_grid->setColumnWidth(0, std::max(gridWidth - 2 * valueWidth - 23, 20));
}

QString TNFromPlot::instruction() const {
    return m_instruction->text();
}

void TNFromPlot::setInstruction(const QString& text) {
    m_instruction->setText(text);
}

// Turns the grid's current cell into a table row, so model row 2 gives 3. Without a current cell
// the answer is 1, the first row below the names.
int TNFromPlot::currentRow() const {
    const QModelIndex current = m_grid->currentIndex();
    return current.isValid() ? current.row() + 1 : 1;
}

// For changes that alter the number or order of rows. The reset drops the grid's current cell, so
// the caller names the row to go to afterwards. An argument such as currentRow() is worked out
// before the reset and still gives the old position.
template <typename Change> void TNFromPlot::changeTable(Change&& change, int currentAfter) {
    // The grid loses its current cell while the model resets; that is no
    // click on a row.
    m_settingCurrent = true;
    m_model->changeAll(std::forward<Change>(change));
    m_settingCurrent = false;
    setCurrentRow(currentAfter);
}

// Selects the x cell of the row. While the flag is set gridCurrentChanged does nothing, so the
// name box keeps its text; this lets recordPoint step down a row without loading that row's name.
void TNFromPlot::setCurrentRow(int tableRow) {
    m_settingCurrent = true;
    const QModelIndex index = m_model->index(tableRow - 1, 1);
    m_grid->setCurrentIndex(index);
    m_grid->scrollTo(index);
    m_settingCurrent = false;
}

// ---- Loading and the view ------------------------------------------------

void TNFromPlot::loadPlotPicture() {
    // A new picture starts an empty table.
    if (!mayGiveUpPicks()) return;
    // The dialog opens with the last picture's name, or with the pattern from the constructor the
    // first time. A cancelled dialog returns before anything is changed.
    FileDialogRequest request;
    request.title = QStringLiteral("Loading of plot");
    request.filters = pictureDialogFilters();
    request.folder = asFolder(joinPath(m_args.progDir, QStringLiteral("Data")));
    request.fileName = m_lastPicture;
    request.defaultSuffix = QStringLiteral("bmp");
    const QString path = ui().openFileName(request);
    if (path.isEmpty()) return;
    m_lastPicture = path;

    PictureRead read;
    {
        // The guard ends with this block, before showError can put up a message.
        BusyGuard busy;
        read = readPlotPicture(path, m_layout.p);
    }
    // An unreadable file leaves the picture, its view and the table alone.
    if (read.square.isNull()) {
        showError(read.error);
        return;
    }

    BusyGuard busy;
    m_grid->show();
    m_description->show();
    setCurrentRow(1);
    showPictureTools();
    // Emptying and refilling the boxes fires their textChanged handlers, which set instructions of
    // their own. The instruction meant for the user is therefore set only after all of this.
    for (Marker& m : m_markers)
        m.edit->clear();
    m_xName->setText(QStringLiteral("x-Axis"));
    m_yName->setText(QStringLiteral("y-Axis"));
    m_rowName->clear();
    // setText emits textChanged only when the text differs. Writing both names here brings them
    // into the table even when the boxes already held them.
    m_table.setCell(1, 0, m_xName->text());
    m_table.setCell(2, 0, m_yName->text());
    m_model->namesChanged();
    m_xValue->hide();
    m_yValue->hide();
    m_xValue->clear();
    m_yValue->clear();

    // The marks stay where they are shown, now on the new picture.
    const AxisMarks shown = marks();
    // The marks were read just above, while m_plot still described the old view. They are tied to
    // the picture again only after the new source is set and redrawn; otherwise the old view's
    // transform would be used for the new picture.
    m_plot.setSource(read.square);
    // Sums up the pans finished so far, and a new picture begins with none.
    m_panBase = QPoint();
    m_panning = false;
    resetSliders();
    redrawPlotView();
    m_marks = marksOnPicture(shown, viewTransform());

    setInstruction(QStringLiteral("Set x-ColName"));
    m_xName->setFocus();
    m_pickingAllowed = false;
    m_rowNameEcho = true;
    // Comes after the name box was emptied, because that can report a changed row while the old
    // points are still in the table, which switches "Save Data" on. The button is therefore
    // disabled last.
    changeTable([](PointTable& t) { t.clearPoints(PointTable::kRowsAfterLoad); }, 1);
    // The table is empty again: nothing to save until a point is picked.
    m_save->setEnabled(false);
}

void TNFromPlot::showPictureTools() {
    m_zoomSlider->show();
    m_turnSlider->show();
    for (Marker& m : m_markers) {
        m.label->show();
        m.edit->show();
    }
}

// Puts the sliders back in their first places and ends a drag in progress. It does not itself
// touch the zoom or angle of m_plot.
void TNFromPlot::resetSliders() {
    m_zoomSlider->move(m_layout.zoomSlider.left, m_layout.zoomSlider.top);
    m_turnSlider->move(m_layout.turnSlider.left, m_layout.turnSlider.top);
    m_zoomDragging = false;
    m_turnDragging = false;
}

void TNFromPlot::redrawPlotView() {
    if (!m_plot.isLoaded()) {
        m_blackout->show();
        m_blackout->raise();
        m_view->setImage(nullptr);
        return;
    }
    m_blackout->hide();
    m_plot.redraw();
    // The view keeps just a pointer to the buffer, which belongs to m_plot. Setting it again after
    // each redraw also calls update, and that brings the new pixels to the screen.
    m_view->setImage(&m_plot.buffer());
}

void TNFromPlot::zoomPress(int offset) {
    // At the ends of their travel the sliders may meet: the one dragged
    // stays on top.
    m_zoomSlider->raise();
    // The offset is measured inside the pressed label, not inside the whole slider. A press only
    // moves the slider; the zoom follows with the first move.
    m_zoomSlider->move(m_zoomSlider->x(), zoomSliderTopAfterPress(m_zoomSlider->y(), offset, m_layout));
    m_zoomDragging = true;
}

// The order matters: the slider's new top gives the zoom, the plot is redrawn with it, and the
// markers come last because viewTransform reads the state of m_plot.
void TNFromPlot::zoomMove(int offset) {
    if (!m_zoomDragging) return;
    const int top = zoomSliderTopAfterDrag(m_zoomSlider->y(), offset, m_layout);
    m_zoomSlider->move(m_zoomSlider->x(), top);
    m_plot.setZoom(zoomForSliderTop(top, m_layout));
    redrawPlotView();
    placeMarkers();
}

void TNFromPlot::turnPress(int offset) {
    m_turnSlider->raise();
    m_turnSlider->move(turnSliderLeftAfterPress(m_turnSlider->x(), offset, m_layout), m_turnSlider->y());
    m_turnDragging = true;
}

// Works as zoomMove does, with the slider's left edge giving the angle. The markers wait for the
// redraw here too, since viewTransform also takes the width of the turned picture from m_plot.
void TNFromPlot::turnMove(int offset) {
    if (!m_turnDragging) return;
    const int left = turnSliderLeftAfterDrag(m_turnSlider->x(), offset, m_layout);
    m_turnSlider->move(left, m_turnSlider->y());
    m_plot.setAngle(angleForSliderLeft(left, m_layout));
    redrawPlotView();
    placeMarkers();
}

// ---- The view's mouse: picking (left) and panning (right) -----------------

void TNFromPlot::viewPress(Qt::MouseButton button, QPoint pos) {
    // Panning needs neither marks nor names, so it is handled before the test for picking.
    if (button == Qt::RightButton) {
        m_panning = true;
        m_panStart = pos;
        m_view->setCursor(Qt::SizeAllCursor);
        return;
    }
    if (button != Qt::LeftButton || !m_pickingAllowed) return;
    // Positions from 0 to p are taken, both ends included, and viewMove has the same limits.
    if (pos.x() < 0 || pos.y() < 0 || pos.x() > m_layout.p || pos.y() > m_layout.p) return;
    placeEye(pos);
    showEye(true);
    m_view->setCursor(Qt::BlankCursor);
}

void TNFromPlot::viewMove(QPoint pos) {
    if (m_panning) {
        // The shift of earlier pans plus the way since the press. With a base of (10, 0), a press
        // at (100, 50) and the pointer now at (130, 45), the pan is (40, -5).
        m_plot.setPan(pos + m_panBase - m_panStart);
        redrawPlotView();
        placeMarkers();
        return;
    }
    // The eye is shown only by a left press that passed the checks in viewPress, so moving without
    // such a press neither aims nor shows values.
    if (!m_eyeShown || !m_pickingAllowed) return;
    if (pos.x() < 0 || pos.y() < 0 || pos.x() > m_layout.p || pos.y() > m_layout.p) return;
    placeEye(pos);
    showCoordinates(pos);
}

void TNFromPlot::viewRelease(Qt::MouseButton button, QPoint pos) {
    if (button == Qt::RightButton && m_panning) {
        m_panning = false;
        // Adds the finished drag to the base, so the next pan goes on from here and does not jump
        // back to the start.
        m_panBase += pos - m_panStart;
        m_view->unsetCursor();
        return;
    }
    // m_eyeShown says that aiming has begun; a left release without it records nothing.
    if (button != Qt::LeftButton || !m_eyeShown) return;
    // The eye is hidden and the cursor brought back first, because recordPoint may put up an error
    // message.
    showEye(false);
    m_view->unsetCursor();
    recordPoint(pos);
}

void TNFromPlot::placeEye(QPoint pos) {
    const EyeGeometry eye = eyeGeometry(pos.x(), pos.y(), m_layout.r, m_layout.p);
    placeBox(m_eyeHole, eye.hole);
    const Box arms[4] = {eye.left, eye.right, eye.up, eye.down};
    for (int i = 0; i < 4; ++i)
        placeBox(m_eyeArms[i], arms[i]);
}

void TNFromPlot::showEye(bool shown) {
    m_eyeShown = shown;
    m_eyeHole->setVisible(shown);
    for (QFrame* arm : m_eyeArms)
        arm->setVisible(shown);
}

// Used both while aiming and on release, so the values shown and the values recorded come from the
// same calculation.
PixelConversion TNFromPlot::convert(QPoint pos) const {
    // Read in the view the marks were set in: the same point of the picture
    // gives the same values at any turn, zoom and shift.
    const MarkFrame frame = inMarkFrame(pos.x(), pos.y(), m_marks, viewTransform());
    // The values go in as typed, in the order top, bottom, left, right. When they cannot be used,
    // the result holds no point and recordPoint shows its error text.
    return convertPixel(frame.u, frame.v, frame.marks,
                        {m_markers[TopMarker].edit->text(), m_markers[BottomMarker].edit->text(),
                         m_markers[LeftMarker].edit->text(), m_markers[RightMarker].edit->text()});
}

void TNFromPlot::showCoordinates(QPoint pos) {
    const PixelConversion c = convert(pos);
    // A box that is no number, or an axis without a scale, shows no value
    // while aiming; the release says why.
    m_xValue->setText(QStringLiteral("x = ") + (c.point ? coordinateText(c.point->x) : QString()));
    m_yValue->setText(QStringLiteral("y = ") + (c.point ? coordinateText(c.point->y) : QString()));
}

void TNFromPlot::recordPoint(QPoint pos) {
    const PixelConversion c = convert(pos);
    // Without a point the table, the name box and the current row stay as they were, so the user
    // can correct a value and aim again.
    if (!c.point) {
        showError(c.error);
        return;
    }
    const int row = currentRow();
    m_table.record(row, m_rowName->text(), *c.point);
    // Refreshes the grid, and through dataChanged also enables "Save Data".
    m_model->rowChanged(row);
    m_xValue->clear();
    m_yValue->clear();
    // The row keeps its name: the box is emptied without the echo.
    m_rowNameEcho = false;
    // Clearing the box fires rowNameChanged, which with the echo on would write an empty name over
    // the row just recorded. The handler still calls checkMarksReady, so picking stops until the
    // next name is typed.
    m_rowName->clear();
    m_rowNameEcho = true;
    m_rowName->setFocus();
    // Recording in the last row calls for another one below it. With 5 table rows, names included,
    // and a pick in row 4, 5 - 1 equals 4 and the table is extended before the step down to row 5.
    if (m_table.rowCount() - 1 == row) changeTable([row](PointTable& t) { t.ensureRowAfter(row); }, row);
    setCurrentRow(row + 1);
}

// ---- Axis markers ----------------------------------------------------------

void TNFromPlot::putMarker(MarkerId id, int centre) {
    // Moves the label, its box and the guide together along one axis; centre is in panel
    // coordinates. With a centre of 100 and a guide of 2, the vertical guide goes to x = 98 and
    // the horizontal one to y = 97.
    Marker& m = m_markers[id];
    if (m.onXAxis) {
        m.label->move(centre - m.label->width() / 2, m.label->y());
        m.edit->move(centre - m.edit->width() / 2, m.edit->y());
        m_verticalGuide->move(centre - m_layout.guide, m_verticalGuide->y());
    } else {
        m.label->move(m.label->x(), centre - m.label->height() / 2);
        m.edit->move(m.edit->x(), centre - m.edit->height() / 2);
        m_horizontalGuide->move(m_horizontalGuide->x(), centre - m_layout.guide - 1);
    }
}

void TNFromPlot::markerPress(MarkerId id, QPoint panelPos) {
    const Marker& m = m_markers[id];
    const Box& v = m_layout.view;
    const int pos = m.onXAxis ? panelPos.x() : panelPos.y();
    const int start = m.onXAxis ? v.left : v.top;
    const int end = m.onXAxis ? v.right() : v.bottom();
    // A press at or beyond an end of the view still places the marker and starts the drag, but
    // shows no guide and leaves the focus where it is.
    putMarker(id, markerCentreForPress(pos, start, end));
    if (pos > start && pos < end) {
        QFrame* guide = m.onXAxis ? m_verticalGuide : m_horizontalGuide;
        guide->show();
        guide->raise();
        m.edit->setFocus();
    }
    m_draggedMarker = id;
}

void TNFromPlot::markerMove(MarkerId id, QPoint panelPos) {
    if (m_draggedMarker != id) return;
    const Marker& m = m_markers[id];
    const Box& v = m_layout.view;
    const int pos = m.onXAxis ? panelPos.x() : panelPos.y();
    // With the pointer at or past an end of the view, the marker stays at its last place inside.
    if (pos <= (m.onXAxis ? v.left : v.top) || pos >= (m.onXAxis ? v.right() : v.bottom())) return;
    putMarker(id, pos);
    QFrame* guide = m.onXAxis ? m_verticalGuide : m_horizontalGuide;
    guide->show();
    guide->raise();
}

void TNFromPlot::markerRelease(MarkerId id) {
    if (m_draggedMarker != id) return;
    m_draggedMarker.reset();
    m_horizontalGuide->hide();
    m_verticalGuide->hide();
    // The other marks stay where they are shown; all four now run along the
    // view's columns and rows as it is turned now.
    AxisMarks shown = marks();
    // Only the dragged mark is read back from its label. Reading the other three the same way
    // would bring in the rounding and clamping done by placeMarkers, and they would drift a little
    // with each drag.
    shown.*m_markers[id].mark = markedByMarkers().*m_markers[id].mark;
    m_marks = marksOnPicture(shown, viewTransform());
}

AxisMarks TNFromPlot::markedByMarkers() const {
    AxisMarks marked;
    for (const Marker& m : m_markers) {
        const QRect g = m.label->geometry();
        // Halves the size with the same integer division as putMarker, so the centre comes back
        // exactly: a label 15 wide put at 100 has its left edge at 93, and 93 + 7 is 100 again.
        marked.*m.mark = m.onXAxis
                             ? xMarkForCentre(g.x() + g.width() / 2, m_layout.view.left, m_layout.guide)
                             : yMarkForCentre(g.y() + g.height() / 2, m_layout.view.top, m_layout.guide);
    }
    return marked;
}

// Gives the marks as they lie in the view now, after turn, zoom and pan. m_marks itself changes
// only when a picture is loaded or a marker is released.
AxisMarks TNFromPlot::marks() const {
    return marksInView(m_marks, viewTransform());
}

ViewTransform TNFromPlot::viewTransform() const {
    const int p = m_layout.p;
    // Without a picture this is the same transform the constructor used for m_marks, so both agree
    // before the first load.
    if (!m_plot.isLoaded()) return identityTransform(p);
    const QPoint pan = m_plot.pan();
    // As long as there is no turned picture, its width is taken as p.
    const int turned = m_plot.turned().isNull() ? p : m_plot.turned().width();
    return ViewTransform{p, m_plot.angle(), turned,
                         viewTargetRect(p, p, p, p, m_plot.zoom(), pan.x(), pan.y())};
}

void TNFromPlot::placeMarkers() {
    const AxisMarks shown = marks();
    const Box& v = m_layout.view;
    for (int i = 0; i < 4; ++i) {
        const Marker& m = m_markers[i];
        // With a mark of 50.6, a view.left of 30 and a guide of 2, the x centre is 51 + 30 + 2 =
        // 83. putMarker then lays the guide at 83 - 2 = 81, which is column 51 of the view. The
        // extra 1 for y cancels the extra 1 there.
        const double mark = shown.*m.mark;
        // The inverse of the mark a released marker sets (xMarkForCentre,
        // yMarkForCentre), held on the view's extent.
        const int centre = m.onXAxis ? int(std::lround(mark)) + v.left + m_layout.guide
                                     : int(std::lround(mark)) + v.top + m_layout.guide + 1;
        // The clamp affects only where the label is drawn. m_marks keeps the real position, so a
        // marker held at the edge returns to its mark once that is back in view.
        putMarker(MarkerId(i),
                  m.onXAxis ? std::clamp(centre, v.left, v.right()) : std::clamp(centre, v.top, v.bottom()));
    }
}

// ---- Names, instructions and the table ------------------------------------

void TNFromPlot::checkMarksReady() {
    // Tests only that the boxes hold some text. Whether the four values are usable numbers comes
    // out in convert, when a pixel is read.
    m_pickingAllowed = !isBlank(m_markers[TopMarker].edit) && !isBlank(m_markers[BottomMarker].edit) &&
                       !isBlank(m_markers[LeftMarker].edit) && !isBlank(m_markers[RightMarker].edit) &&
                       !isBlank(m_rowName);
    m_xValue->setVisible(m_pickingAllowed);
    m_yValue->setVisible(m_pickingAllowed);
}

void TNFromPlot::nextInstruction() {
    checkMarksReady();
    if (m_pickingAllowed) setInstruction(QStringLiteral("Select and focus point"));
    // The last missing box found wins: the top mark's value comes first.
    const std::pair<QLineEdit*, QString> boxes[] = {
        {m_rowName, QStringLiteral("Set RowName")},
        {m_markers[RightMarker].edit, m_markers[RightMarker].instruction},
        {m_markers[LeftMarker].edit, m_markers[LeftMarker].instruction},
        {m_markers[BottomMarker].edit, m_markers[BottomMarker].instruction},
        {m_markers[TopMarker].edit, m_markers[TopMarker].instruction},
    };
    // The loop goes on after a hit, so each further empty box takes over the instruction and the
    // focus. With RowName and the low y value both missing, it ends in the low y box.
    for (const auto& [box, text] : boxes) {
        if (!isBlank(box)) continue;
        setInstruction(text);
        box->setFocus();
    }
}

// Every change of a column name goes into the table; the instruction and
// the focus move on only with Enter, so a name can be typed whole.
void TNFromPlot::columnNameChanged(int column) {
    // Row 0 of the table holds the column names, which the grid shows as its header; hence
    // namesChanged and not rowChanged.
    m_table.setCell(column, 0, (column == 1 ? m_xName : m_yName)->text());
    m_model->namesChanged();
}

// Enter in the x name (step 1) or the y name (step 2) box leads on to the
// next input; any later Enter there ends the chain of steps.
void TNFromPlot::columnNameEntered(int column) {
    columnNameChanged(column);
    // Starting from step 1, Enter in the x box gives 2 and Enter in the y box then gives 3. After
    // that, or when the boxes are entered out of turn, the step becomes 0, which matches neither
    // column, and the instruction is emptied. The focus moves on in either case.
    if (m_step == column) {
        setInstruction(column == 1 ? QStringLiteral("Set y-ColName")
                                   : QStringLiteral("Arrange plot and set high y-Mark"));
        m_step = column + 1;
    } else {
        m_step = 0;
        setInstruction(QString());
    }
    (column == 1 ? m_yName : m_markers[TopMarker].edit)->setFocus();
}

void TNFromPlot::rowNameChanged() {
    // The name goes into the current row with each keystroke. recordPoint turns the echo off while
    // it empties the box.
    if (m_rowNameEcho) {
        m_table.setCell(0, currentRow(), m_rowName->text());
        m_model->rowChanged(currentRow());
    }
    setInstruction(QStringLiteral("Set RowName"));
    checkMarksReady();
}

void TNFromPlot::rowNameEntered() {
    // Typing has already written the name, but the current row may have changed since without the
    // box being reloaded, as after a deletion. Enter writes the name into the row that is current
    // now.
    if (m_rowNameEcho) {
        m_table.setCell(0, currentRow(), m_rowName->text());
        m_model->rowChanged(currentRow());
    }
    nextInstruction();
}

void TNFromPlot::gridCurrentChanged() {
    // Moves made by setCurrentRow or a reset are left out, so only the user's own change of cell
    // loads a name. The setText below fires rowNameChanged, which writes that name back into the
    // row it came from.
    if (m_settingCurrent) return;
    // The row's name comes into the name box, where it can be edited.
    m_rowName->setText(m_table.cell(0, currentRow()));
}

void TNFromPlot::gridRowMoved(int oldVisual, int newVisual) {
    // Moving the section back emits sectionMoved again; the flag stops that second call from
    // moving the row once more.
    if (m_movingSection) return;
    // The header only showed the move: put its sections back and move the
    // row's cells instead, so the table order is the order shown.
    m_movingSection = true;
    // For a row dragged from position 1 to 4, the header section goes back from 4 to 1, and then
    // table row 2 is moved to row 5. As the header is always put back, its positions keep matching
    // the model's rows.
    m_grid->verticalHeader()->moveSection(newVisual, oldVisual);
    m_movingSection = false;
    changeTable([&](PointTable& t) { t.moveRow(oldVisual + 1, newVisual + 1); }, currentRow());
}

void TNFromPlot::deleteGridRow(int tableRow) {
    // currentRow() is read before the row goes, so the grid returns to the same row number,
    // whichever row stands there now.
    changeTable([tableRow](PointTable& t) { t.removeRow(tableRow); }, currentRow());
}

// ---- Saving ----------------------------------------------------------------

bool TNFromPlot::unsavedPicks() const {
    // m_saved is empty until a save has succeeded. After that the matrices are compared, so an
    // edit that was undone by hand does not count as unsaved, and a table without any point has
    // nothing to lose.
    return m_table.hasAnyPoint() && (!m_saved || m_table.savedMatrix() != *m_saved);
}

bool TNFromPlot::mayGiveUpPicks() {
    // The question comes up only when there are unsaved picks. It gets saveData as its way to
    // save, whose false result means that the picks were not handed over.
    return !unsavedPicks() || mayGiveUpUnsaved([this] { return saveData(); });
}

bool TNFromPlot::saveData() {
    // Without a row that holds x and y there is nothing to hand over: the
    // main program keeps its matrix.
    if (!m_table.hasAnyPoint()) {
        showError(kNothingToSaveText);
        return false;
    }
    FileDialogRequest request;
    request.title = QStringLiteral("Save Data from Plot");
    request.filters = {QStringLiteral("Vexa Data (*.dat)")};
    request.filterIndex = 0;
    request.folder = asFolder(joinPath(m_args.progDir, QStringLiteral("Data")));
    request.fileName = m_lastSave;
    request.defaultSuffix = QStringLiteral("dat");
    const QString name = ui().saveFileName(request);
    if (name.isEmpty()) return false;
    SaveResult saved;
    {
        BusyGuard busy;
        // Set before the outcome is known, so after a failed save the next dialog still starts
        // from the chosen name.
        m_lastSave = name;
        saved = saveDigitisedData(m_args.progDir, name, m_table);
        setWindowTitle(QStringLiteral("FromPlot, File: ") + name);
    }
    // An error takes the place of a notice; at most one message is shown.
    if (!saved.error.isEmpty())
        showError(saved.error);
    else if (!saved.notice.isEmpty())
        ui().message(saved.notice, QStringLiteral("Information"), Ok, MsgIcon::Information);
    // A notice alone does not count against the save, but an error or a missing handover does.
    // m_saved then keeps its old value, and closing the window asks about the picks again.
    const bool kept = saved.handedOver && saved.error.isEmpty();
    if (kept) m_saved = m_table.savedMatrix();
    return kept;
}

// ---- Events ----------------------------------------------------------------

void TNFromPlot::done(int result) {
    // Picks that were not handed over are asked about; Cancel, or a save
    // that did not happen, keeps the window open.
    if (!mayGiveUpPicks()) return;
    // The point indices always come back as 1, 1; only "Save Data" hands a
    // table over.
    m_args.pointRow = 1;
    m_args.pointCol = 1;
    // QDialog leads reject, and with it the closing of a visible dialog, through done. Only this
    // call ends the dialog, so the early return above leaves it open.
    QDialog::done(result);
}

void TNFromPlot::keyPressEvent(QKeyEvent* event) {
    // QDialog takes Escape as reject. Accepting the event here keeps the key from closing the
    // window and from travelling on to the parent.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TNFromPlot::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // width() already has the new size when the event arrives, so the panel and the tool column
    // can be placed from it.
    placeTools();
}

// Handles the drags of markers and sliders and the right button in the grid. Returning true keeps
// an event from its widget; events of other types, double clicks among them, go on to QDialog.
bool TNFromPlot::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return QDialog::eventFilter(watched, event);
    // The test of the type above makes this cast valid.
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint local = mouse->position().toPoint();

    if (watched == m_grid->viewport()) {
        // The right button deletes the row under the pointer on release and
        // never moves the current cell.
        if (mouse->button() != Qt::RightButton) return false;
        if (type == QEvent::MouseButtonRelease) {
            // The position is relative to the viewport, as indexAt expects. Below the last row the
            // index is invalid and nothing is deleted.
            const QModelIndex index = m_grid->indexAt(local);
            if (index.isValid()) deleteGridRow(index.row() + 1);
        }
        return true;
    }

    // A move event has no button of its own, so the held buttons are asked instead.
    const bool left = type == QEvent::MouseMove ? (mouse->buttons() & Qt::LeftButton) != 0
                                                : mouse->button() == Qt::LeftButton;
    for (int i = 0; i < 4; ++i) {
        if (watched != m_markers[i].label) continue;
        // The label moves along with the drag, so a position inside it would shift under the
        // pointer. The panel stays still and gives a steady measure.
        const QPoint panelPos = m_markers[i].label->mapTo(m_panel, local);
        if (type == QEvent::MouseButtonPress && left) markerPress(MarkerId(i), panelPos);
        if (type == QEvent::MouseMove) markerMove(MarkerId(i), panelPos);
        if (type == QEvent::MouseButtonRelease && left) markerRelease(MarkerId(i));
        return true;
    }
    for (QLabel* label : m_zoomLabels) {
        if (watched != label) continue;
        if (type == QEvent::MouseButtonPress && left) zoomPress(local.y());
        // Measured inside the label, which travels with the slider, so each move brings only the
        // distance not yet followed. Moves without a press are dropped in zoomMove.
        if (type == QEvent::MouseMove) zoomMove(local.y());
        if (type == QEvent::MouseButtonRelease && left) m_zoomDragging = false;
        return true;
    }
    if (watched == m_turnLabel) {
        if (type == QEvent::MouseButtonPress && left) turnPress(local.x());
        if (type == QEvent::MouseMove) turnMove(local.x());
        if (type == QEvent::MouseButtonRelease && left) m_turnDragging = false;
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace tabulo::digitizer
