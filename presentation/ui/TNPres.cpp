/*
 * Builds the picture editor dialog and turns what the user does in its panels into edits of one
 * document, m_doc, which is rendered into m_picture and shown by the canvas. A typical handler
 * reads its control, writes the header or a table of m_doc and calls redrawPicture. Shared flags
 * steer this path: m_busy marks controls being set from data, so that their signals do not return
 * as edits, and m_noRedraw holds back drawing while a picture is reset or read. activate must fill
 * the document before it is used, and closeEditor, run once on the way out, offers to save and
 * writes the bitmap at the caller's size.
 */
#include "presentation/ui/TNPres.h"

#include "presentation/core/FontSizeMaps.h"
#include "presentation/core/PictureEdits.h"
#include "presentation/core/PictureFile.h"
#include "presentation/core/WorkingPicture.h"
#include "presentation/render/PictureFiles.h"
#include "presentation/render/RichTextBridge.h"
#include "presentation/ui/BitmapPanel.h"
#include "presentation/ui/LinesMouseBranch.h"
#include "presentation/ui/LinesPanel.h"
#include "presentation/ui/MouseEditing.h"
#include "presentation/ui/PictureCanvas.h"
#include "presentation/ui/PictureGrid.h"
#include "presentation/ui/PointsMouseBranch.h"
#include "presentation/ui/PointsPanel.h"
#include "presentation/ui/RichTextBox.h"
#include "presentation/ui/ShapesPanel.h"
#include "presentation/ui/TextMouseBranch.h"
#include "presentation/ui/WindowParts.h"
#include "shared/core/HandoffChannel.h"
#include "shared/core/NumberParse.h"
#include "shared/core/NumberText.h"
#include "shared/core/Paths.h"
#include "shared/core/SaveDataQuestion.h"
#include "shared/core/UiServices.h"
#include "shared/numerics/RoundHalfEven.h"
#include "shared/ui/FormControls.h"
#include "shared/ui/HelpRouter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

namespace tabulo::presentation {

namespace {

const QString kModifyPicture = QStringLiteral(" Modify picture or close ");

} // namespace

// Used as a block-local guard: the flag holds the given value until the enclosing brace closes, so
// the extent of the block decides which calls see it. The form with a second argument lowers a
// flag, as in Flag loaded(m_textLoaded, false).
class TNPres::Flag : public ScopedFlag {
public:
    using ScopedFlag::ScopedFlag;
};

// Takes over the request and builds the widgets only. The document is reset or read later, in
// activate, so nothing here may rely on its contents. A screenHeight of zero or less stands for
// the height of the primary screen.
TNPres::TNPres(const PictureEditorRequest& request, int screenHeight, QWidget* parent)
    : QDialog(parent), m_request(request) {
    m_progDir = request.progDir;
    m_presentPath = asFolder(joinPath(request.progDir, QStringLiteral("Data"), request.presentDir));
    // The caller's side is forced into the allowed range once, here, and finalRender then uses it
    // without a further test.
    m_pictSize = std::clamp(request.pictSize, kMinPictureSide, kMaxPictureSide);
    m_pictExists = request.pictExists;
    m_fromBmpSaved = request.fromBmpSaved;

    m_screenHeight = screenHeight > 0 ? screenHeight : primaryScreenHeight();
    // Two sides are kept apart: everything on screen is drawn at m_editorSide, which follows the
    // screen height, while m_pictSize matters only for the bitmap written at the end. m_pictSide
    // is the side in use and equals m_editorSide until finalRender switches it.
    m_editorSide = std::max(editorSideFor(m_screenHeight), kMinPictureSide);
    m_pictSide = m_editorSide;
    // Integer division, so the inset moves in whole pixels: a side of 620 gives 20, and 640 still
    // gives 20.
    m_inset = m_pictSide / 31;
    m_scale = 1.0;
    m_pictRect = QRect(0, pictureTopFor(m_screenHeight), m_editorSide, m_editorSide);

    setObjectName(QStringLiteral("NPres"));
    setWindowTitle(QStringLiteral("Preparing of presentation"));
    setHelpContext(this, 13500);
    buildWindow();
}

// A class's own members are destroyed before the QObject base deletes the child widgets, so
// without this loop the grids would for a moment outlive the tables in m_doc that they display.
TNPres::~TNPres() {
    // The grids show the document's tables: they go before the document does.
    for (PictureGrid* grid : findChildren<PictureGrid*>())
        delete grid;
}

QString TNPres::instruction() const {
    return m_instruction->text();
}

void TNPres::setInstruction(const QString& text) {
    m_instruction->setText(text);
}

// --- the window ------------------------------------------------------------

void TNPres::buildWindow() {
    auto* column = new QVBoxLayout;
    auto* info = named(new QGroupBox(this), "GroupBox1");
    auto* infoLayout = new QVBoxLayout(info);
    m_instruction = named(new QLabel(kCreatePicture, info), "Label46");
    infoLayout->addWidget(m_instruction);
    column->addWidget(info);
    column->addWidget(buildPicturePanel());
    column->addWidget(buildFramePanel());
    column->addWidget(buildSwitchPanel());
    column->addWidget(buildAxisPanel());
    column->addWidget(buildTextPanel());
    column->addWidget(buildTextArrangePanel());
    m_pointsPanel = new PointsPanel(*this, this);
    column->addWidget(m_pointsPanel->listBox());
    column->addWidget(m_pointsPanel->attributesBox());
    m_linesPanel = new LinesPanel(*this, this);
    column->addWidget(m_linesPanel->listBox());
    column->addWidget(m_linesPanel->attributesBox());
    m_bitmapPanel = new BitmapPanel(*this, this);
    m_bitmapPanel->setVisible(false);
    column->addWidget(m_bitmapPanel);
    m_shapesPanel = new ShapesPanel(*this, this);
    column->addWidget(m_shapesPanel->listBox());
    column->addWidget(m_shapesPanel->attributesBox());
    column->addStretch();

    auto* left = new QWidget(this);
    left->setLayout(column);
    auto* leftScroll = new QScrollArea(this);
    leftScroll->setWidget(left);
    leftScroll->setWidgetResizable(true);
    // The widest panel, shown or not, fits without scrolling sideways.
    int width = left->sizeHint().width();
    // A layout leaves hidden widgets out of its size hint, and these three start hidden. Their own
    // hints are therefore compared one by one, with the column's side margins added to make them
    // comparable with the hint of the whole column.
    for (const QWidget* panel :
         {static_cast<QWidget*>(m_textPanel), static_cast<QWidget*>(m_textArrangePanel),
          static_cast<QWidget*>(m_bitmapPanel)})
        width = std::max(width, panel->sizeHint().width() + column->contentsMargins().left() +
                                    column->contentsMargins().right());
    leftScroll->setMinimumWidth(width + 24);

    // Room below the picture for the position read-out of the text panel.
    const QSize canvasSize(m_editorSide, m_pictRect.top() + m_editorSide * 1113 / 1000 + 40);
    // For a side of 600 the canvas reaches 600 * 1113 / 1000 = 667 pixels below the top of the
    // picture, plus 40 more, so 707 in all. The multiplication comes first, because 1113 / 1000
    // alone would be cut to 1.
    m_canvas = new PictureCanvas(m_picture, m_pictRect.topLeft(), canvasSize, this);
    // The mouse object is handed bare pointers, so the branches must stay alive as long as it may
    // call them. The branches for texts, points and lines are owned by this window through
    // unique_ptr, those for bitmaps and shapes come from their panels, and the axis panel
    // registers none.
    m_mouse = std::make_unique<MouseEditing>(*this, *m_canvas);
    m_textMouse = std::make_unique<TextMouseBranch>();
    m_mouse->setBranch(EditorPanel::Texts, m_textMouse.get());
    m_pointsMouse = std::make_unique<PointsMouseBranch>(*m_pointsPanel);
    m_mouse->setBranch(EditorPanel::Points, m_pointsMouse.get());
    m_linesMouse = std::make_unique<LinesMouseBranch>(*m_linesPanel);
    m_mouse->setBranch(EditorPanel::Lines, m_linesMouse.get());
    m_mouse->setBranch(EditorPanel::BitMaps, m_bitmapPanel->mouseBranch());
    m_mouse->setBranch(EditorPanel::Shapes, m_shapesPanel);
    connect(m_canvas, &PictureCanvas::mousePressed, this,
            [this](Qt::MouseButton b, QPoint at) { FormMouseDown(b, at); });
    connect(m_canvas, &PictureCanvas::mouseMoved, this, [this](QPoint at) { FormMouseMove(at); });
    connect(m_canvas, &PictureCanvas::mouseReleased, this,
            [this](Qt::MouseButton b, QPoint at) { FormMouseUp(b, at); });
    auto* canvasScroll = new QScrollArea(this);
    canvasScroll->setWidget(m_canvas);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(leftScroll);
    layout->addWidget(canvasScroll, 1);

    // The whole picture and the tallest group of panels, within the screen:
    // the window's size until it is maximised on its first showing.
    const QMargins margins = layout->contentsMargins();
    const int columnHeight = tallestPanelColumn(*left) + 2 * leftScroll->frameWidth();
    m_wholeSize =
        QSize(margins.left() + leftScroll->minimumWidth() + layout->spacing() + canvasSize.width() +
                  2 * canvasScroll->frameWidth() + margins.right(),
              margins.top() + std::max(columnHeight, canvasSize.height() + 2 * canvasScroll->frameWidth()) +
                  margins.bottom());
    // primaryScreen gives null when no screen is connected, and the wanted size is then used
    // without a bound.
    const QScreen* screen = QGuiApplication::primaryScreen();
    resize(screen ? m_wholeSize.boundedTo(screen->availableGeometry().size()) : m_wholeSize);
}

// Finds the height of the tallest panel group by showing each group alone and asking the column
// for its size hint, since hidden panels would not count. The visibility found at the start is put
// back at the end, so the caller sees no change.
int TNPres::tallestPanelColumn(QWidget& column) {
    const std::vector<std::vector<QWidget*>> groups = objectPanelGroups();
    // isHidden tells whether a panel was hidden explicitly. isVisible would not do here: it is
    // false for every child while the window itself has not been shown, and the restoring loop
    // would then hide all the panels.
    std::vector<std::pair<QWidget*, bool>> hidden;
    for (const auto& group : groups)
        for (QWidget* w : group)
            hidden.emplace_back(w, w->isHidden());
    int tallest = 0;
    for (const auto& group : groups) {
        for (const auto& [w, wasHidden] : hidden)
            w->setVisible(std::find(group.begin(), group.end(), w) != group.end());
        // A layout keeps its last size hint, so it is made to calculate afresh for the group just
        // shown. The same is done after the old visibility is restored.
        column.layout()->invalidate();
        tallest = std::max(tallest, column.sizeHint().height());
    }
    for (const auto& [w, wasHidden] : hidden)
        w->setVisible(!wasHidden);
    column.layout()->invalidate();
    return tallest;
}

QGroupBox* TNPres::buildPicturePanel() {
    auto* box = named(new QGroupBox(QStringLiteral(" Input and output "), this), "GroupBox2");
    auto* grid = new QGridLayout(box);
    m_new = fieldSafeButton(QStringLiteral("A-New"), "BitBtn8", box);
    m_open = fieldSafeButton(QStringLiteral("A-Open"), "BitBtn2", box);
    m_save = fieldSafeButton(QStringLiteral("A-Save"), "BitBtn3", box);
    m_copy = fieldSafeButton(QStringLiteral("A-Copy"), "BitBtn12", box);
    m_close = fieldSafeButton(QStringLiteral("Close"), "BitBtn1", box);
    grid->addWidget(m_new, 0, 0);
    grid->addWidget(m_open, 0, 1);
    grid->addWidget(m_save, 0, 2);
    grid->addWidget(m_copy, 1, 0);
    grid->addWidget(m_close, 1, 2);
    connect(m_new, &QPushButton::clicked, this, [this] { startNewPicture(); });
    connect(m_open, &QPushButton::clicked, this, [this] { openPictureFile(); });
    connect(m_save, &QPushButton::clicked, this, [this] { savePictureFile(); });
    connect(m_copy, &QPushButton::clicked, this, [this] { copyPictureToClipboard(); });
    // accept ends in done, just as Esc does by way of reject, so both ways out pass through
    // closeEditor and its question about saving.
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    return box;
}

QGroupBox* TNPres::buildFramePanel() {
    auto* box = named(new QGroupBox(QStringLiteral(" List and basic rectangle "), this), "GroupBox3");
    auto* grid = new QGridLayout(box);
    const auto field = [&](const QString& caption, const char* name, int row, int col) {
        auto* e = named(new QLineEdit(box), name);
        // The filter lets eventFilter turn a typed comma into a decimal point in this field.
        e->installEventFilter(this);
        grid->addWidget(new QLabel(caption, box), row, col);
        grid->addWidget(e, row, col + 1);
        return e;
    };
    m_left = field(QStringLiteral("Left"), "Edit3", 0, 0);
    m_right = field(QStringLiteral("Right"), "Edit4", 0, 2);
    m_top = field(QStringLiteral("Top"), "Edit7", 1, 0);
    m_bottom = field(QStringLiteral("Bottom"), "Edit8", 1, 2);
    m_pen = field(QStringLiteral("PenPts"), "Edit9", 2, 0);
    m_background = fieldSafeButton(QStringLiteral("BkGrd"), "BitBtn4", box);
    m_plotColour = fieldSafeButton(QStringLiteral("Rect"), "BitBtn5", box);
    m_frameColour = fieldSafeButton(QStringLiteral("Bord"), "BitBtn6", box);
    grid->addWidget(m_background, 3, 0, 1, 2);
    grid->addWidget(m_plotColour, 3, 2);
    grid->addWidget(m_frameColour, 3, 3);

    // One handler serves all four percent fields, and the member pointer tells it which header
    // value is meant. The percents are taken on Return, whereas the pen width below is taken at
    // each change of its text.
    connect(m_left, &QLineEdit::returnPressed, this,
            [this] { framePercentEntered(m_left, &PictureHeader::frameLeftPercent); });
    connect(m_right, &QLineEdit::returnPressed, this,
            [this] { framePercentEntered(m_right, &PictureHeader::frameRightPercent); });
    connect(m_top, &QLineEdit::returnPressed, this,
            [this] { framePercentEntered(m_top, &PictureHeader::frameTopPercent); });
    connect(m_bottom, &QLineEdit::returnPressed, this,
            [this] { framePercentEntered(m_bottom, &PictureHeader::frameBottomPercent); });
    connect(m_pen, &QLineEdit::textChanged, this,
            [this] { integerFieldChanged(m_pen, &PictureHeader::framePenWidth); });
    connect(m_background, &QPushButton::clicked, this,
            [this] { chooseColour(&PictureHeader::backgroundColour); });
    connect(m_plotColour, &QPushButton::clicked, this, [this] { chooseColour(&PictureHeader::plotColour); });
    connect(m_frameColour, &QPushButton::clicked, this,
            [this] { chooseColour(&PictureHeader::frameColour); });
    return box;
}

QGroupBox* TNPres::buildSwitchPanel() {
    auto* box = named(new QGroupBox(QStringLiteral(" Moduls "), this), "GroupBox4");
    auto* grid = new QGridLayout(box);
    static const char* const kCaptions[] = {"Axis", "Shapes", "Lines", "Points", "Texts", "BitMaps"};
    static const char* const kNames[] = {"RadioButton1", "RadioButton2", "RadioButton3",
                                         "RadioButton4", "RadioButton5", "RadioButton6"};
    // The index is also the panel number that chosenPanel casts to EditorPanel, so the order of
    // the captions must agree with that enum. Index 4, "Texts", lands in row 1, column 1 and gets
    // help context 13600 + 400 = 14000, the same one the text panels use.
    for (int i = 0; i < 6; ++i) {
        m_panels[i] = named(new QRadioButton(QString::fromLatin1(kCaptions[i]), box), kNames[i]);
        setHelpContext(m_panels[i], 13600 + 100 * i);
        grid->addWidget(m_panels[i], i / 3, i % 3);
    }
    // Checked before its signal is connected: the panels are built after this group, so a call of
    // showAxisPanel from here would reach widgets that do not exist yet.
    m_panels[0]->setChecked(true);
    // This handler does not test m_busy, so when showAxisPanel checks the button itself, the
    // method is entered a second time. The inner call finds the button checked already, so there
    // is no further signal, and it returns before drawing because m_busy is still raised by the
    // outer call.
    connect(m_panels[0], &QRadioButton::toggled, this, [this](bool on) {
        if (on) showAxisPanel();
    });
    connect(m_panels[4], &QRadioButton::toggled, this, [this](bool on) {
        if (on && !m_busy) showTextPanel();
    });
    connect(m_panels[3], &QRadioButton::toggled, this, [this](bool on) {
        if (on && !m_busy) showPointsPanel();
    });
    connect(m_panels[2], &QRadioButton::toggled, this, [this](bool on) {
        if (on && !m_busy) showLinesPanel();
    });
    // Another switch hides the bitmap panels.
    connect(m_panels[5], &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            showBitmapPanel();
        else
            m_bitmapPanel->setVisible(false);
    });
    connect(m_panels[1], &QRadioButton::toggled, this, [this](bool on) {
        if (on && !m_busy) showShapesPanel();
    });
    return box;
}

QGroupBox* TNPres::buildAxisPanel() {
    m_axisPanel = named(new QGroupBox(QStringLiteral(" Axis "), this), "GroupBox5");
    setHelpContext(m_axisPanel, 13600);
    auto* grid = new QGridLayout(m_axisPanel);
    const auto field = [&](const QString& caption, const char* name, int row, int col) {
        auto* e = named(new QLineEdit(m_axisPanel), name);
        e->installEventFilter(this);
        grid->addWidget(new QLabel(caption, m_axisPanel), row, col);
        grid->addWidget(e, row, col + 1);
        return e;
    };
    const auto labelled = [&](QWidget* w, const QString& caption, int row, int col) {
        grid->addWidget(new QLabel(caption, m_axisPanel), row, col);
        grid->addWidget(w, row, col + 1);
    };
    m_xMin = field(QStringLiteral("Xmin"), "Edit1", 0, 0);
    m_xMax = field(QStringLiteral("Xmax"), "Edit2", 0, 2);
    m_yMin = field(QStringLiteral("Ymin"), "Edit5", 1, 0);
    m_yMax = field(QStringLiteral("Ymax"), "Edit6", 1, 2);
    m_xDivisions = spin(1, 20, "SpinEdit1", m_axisPanel);
    m_yDivisions = spin(1, 20, "SpinEdit2", m_axisPanel);
    labelled(m_xDivisions, QStringLiteral("Divide X by"), 2, 0);
    labelled(m_yDivisions, QStringLiteral("Divide Y by"), 2, 2);
    m_xInter = named(new QCheckBox(QStringLiteral("InterMark X"), m_axisPanel), "CheckBox1");
    m_yInter = named(new QCheckBox(QStringLiteral("Intermark Y"), m_axisPanel), "CheckBox2");
    m_xInterLabel = named(new QLabel(QStringLiteral("Divide by"), m_axisPanel), "Label13");
    m_yInterLabel = named(new QLabel(QStringLiteral("Divide by"), m_axisPanel), "Label14");
    m_xInterCount = spin(kMinInterMarks, kMaxInterMarks, "SpinEdit3", m_axisPanel);
    m_yInterCount = spin(kMinInterMarks, kMaxInterMarks, "SpinEdit4", m_axisPanel);
    grid->addWidget(m_xInter, 3, 0);
    grid->addWidget(m_xInterLabel, 3, 1);
    grid->addWidget(m_xInterCount, 3, 2);
    grid->addWidget(m_yInter, 4, 0);
    grid->addWidget(m_yInterLabel, 4, 1);
    grid->addWidget(m_yInterCount, 4, 2);
    m_xDigits = spin(-5, 5, "SpinEdit5", m_axisPanel);
    m_yDigits = spin(-5, 5, "SpinEdit6", m_axisPanel);
    labelled(m_xDigits, QStringLiteral("Digits X"), 5, 0);
    labelled(m_yDigits, QStringLiteral("Digits Y"), 5, 2);
    m_xExponent = named(new QCheckBox(QStringLiteral("Exponent X"), m_axisPanel), "CheckBox5");
    m_yExponent = named(new QCheckBox(QStringLiteral("Exponent Y"), m_axisPanel), "CheckBox6");
    grid->addWidget(m_xExponent, 6, 0, 1, 2);
    grid->addWidget(m_yExponent, 6, 2, 1, 2);
    m_fontSize = field(QStringLiteral("Font Size"), "Edit14", 7, 0);
    m_axisFont = fieldSafeButton(QStringLiteral("Font Dialog"), "BitBtn14", m_axisPanel);
    grid->addWidget(m_axisFont, 7, 2, 1, 2);
    m_boxMode = named(new QCheckBox(QStringLiteral("Box/Axis"), m_axisPanel), "CheckBox8");
    m_marksCross = named(new QCheckBox(QStringLiteral("Marks In/Out"), m_axisPanel), "CheckBox9");
    m_endMarks = named(new QCheckBox(QStringLiteral("Least Mark Yes/No"), m_axisPanel), "CheckBox10");
    grid->addWidget(m_boxMode, 8, 0, 1, 2);
    grid->addWidget(m_marksCross, 8, 2, 1, 2);
    grid->addWidget(m_endMarks, 9, 0, 1, 2);
    m_saveDefault = fieldSafeButton(QStringLiteral("Save as Default Axis"), "Button1", m_axisPanel);
    m_loadDefault = fieldSafeButton(QStringLiteral("Set Default Axis"), "Button2", m_axisPanel);
    grid->addWidget(m_saveDefault, 10, 0, 1, 2);
    grid->addWidget(m_loadDefault, 10, 2, 1, 2);

    // The limits are taken on Return only, so a half-typed number such as "-" or "1." does not
    // move the axis. The font size below is taken at each change instead.
    connect(m_xMin, &QLineEdit::returnPressed, this,
            [this] { axisLimitEntered(m_xMin, &PictureHeader::xMin); });
    connect(m_xMax, &QLineEdit::returnPressed, this,
            [this] { axisLimitEntered(m_xMax, &PictureHeader::xMax); });
    connect(m_yMin, &QLineEdit::returnPressed, this,
            [this] { axisLimitEntered(m_yMin, &PictureHeader::yMin); });
    connect(m_yMax, &QLineEdit::returnPressed, this,
            [this] { axisLimitEntered(m_yMax, &PictureHeader::yMax); });
    connect(m_fontSize, &QLineEdit::textChanged, this,
            [this] { integerFieldChanged(m_fontSize, &PictureHeader::axisFontSize); });
    // One handler serves all six spin boxes. It reads every one of them back into the header, so
    // it does not need to know which of them changed.
    for (QSpinBox* s : {m_xDivisions, m_yDivisions, m_xInterCount, m_yInterCount, m_xDigits, m_yDigits})
        connect(s, &QSpinBox::valueChanged, this, [this] { spinChanged(); });
    connect(m_xInter, &QCheckBox::toggled, this, [this] { interMarksToggled(true); });
    connect(m_yInter, &QCheckBox::toggled, this, [this] { interMarksToggled(false); });
    for (QCheckBox* c : {m_boxMode, m_marksCross, m_endMarks})
        connect(c, &QCheckBox::toggled, this, [this] { axisOptionToggled(); });
    for (QCheckBox* c : {m_xExponent, m_yExponent})
        connect(c, &QCheckBox::toggled, this, [this] { exponentToggled(); });
    connect(m_axisFont, &QPushButton::clicked, this, [this] { chooseAxisFont(); });
    connect(m_saveDefault, &QPushButton::clicked, this, [this] { saveDefaultAxis(); });
    connect(m_loadDefault, &QPushButton::clicked, this, [this] { setDefaultAxis(); });
    return m_axisPanel;
}

bool TNPres::eventFilter(QObject* watched, QEvent* event) {
    // A comma typed into a number field enters the decimal point.
    if (event->type() == QEvent::KeyPress) {
        // The filter is also installed on the rich-text box, for which this cast gives null.
        // Commas typed into a picture text therefore pass through unchanged.
        auto* edit = qobject_cast<QLineEdit*>(watched);
        const auto* key = static_cast<QKeyEvent*>(event);
        if (edit && key->text() == QLatin1String(",")) {
            // insert replaces a selection just as typing would. Returning true afterwards stops
            // the key event, otherwise the comma would follow the point into the field.
            edit->insert(QStringLiteral("."));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// --- the object panels ------------------------------------------------------------

std::vector<std::vector<QWidget*>> TNPres::objectPanelGroups() const {
    // Panels in one inner list are shown together. hideObjectPanels and tallestPanelColumn both
    // walk these lists, so a panel left out would neither be hidden on a switch nor be counted in
    // the window's height.
    return {{m_axisPanel},
            {m_textPanel, m_textArrangePanel},
            {m_pointsPanel->listBox(), m_pointsPanel->attributesBox()},
            {m_linesPanel->listBox(), m_linesPanel->attributesBox()},
            {m_shapesPanel->listBox(), m_shapesPanel->attributesBox()},
            {m_bitmapPanel}};
}

void TNPres::hideObjectPanels() {
    for (const auto& group : objectPanelGroups())
        for (QWidget* w : group)
            w->setVisible(false);
    // The default-axis buttons sit in the axis panel; only its own switch
    // shows them again.
    m_saveDefault->setVisible(false);
    m_loadDefault->setVisible(false);
}

// Must run after m_doc has been replaced, as resetPicture and readPictureFile do, so that these
// panels look at the new tables. The bitmap panel is not told here, because the same two callers
// inform it through reset and pictureRead.
void TNPres::panelsFollowPicture() {
    m_pointsPanel->pictureReplaced();
    m_linesPanel->pictureReplaced();
    m_shapesPanel->pictureReplaced();
}

// Can be reached from the switch or called directly, so it checks its own button. m_busy is raised
// for that, which keeps the button's handler from calling back in. The block closes before the
// last test, so only a flag raised by the caller can hold back the drawing. The points and lines
// panels follow the same pattern.
void TNPres::showShapesPanel() {
    UserAction action(*this);
    {
        Flag busy(m_busy);
        m_panels[1]->setChecked(true);
        hideObjectPanels();
    }
    m_shapesPanel->showPanel();
    setInstruction(kModifyPicture);
    if (!m_busy) redrawPicture();
}

void TNPres::showPointsPanel() {
    UserAction action(*this);
    {
        Flag busy(m_busy);
        m_panels[3]->setChecked(true);
        hideObjectPanels();
    }
    // When the panel declines to be shown, the instruction and the picture stay as they were,
    // although the other panels have already been hidden.
    if (!m_pointsPanel->showPanel()) return;
    setInstruction(kModifyPicture);
    if (!m_busy) redrawPicture();
}

void TNPres::showLinesPanel() {
    UserAction action(*this);
    {
        Flag busy(m_busy);
        m_panels[2]->setChecked(true);
        hideObjectPanels();
        // The point grid keeps the complete points and the new-point row.
        m_doc.edit(PictureTable::Points).setRowCount(m_doc.pointCount + 2);
        // The row count was changed directly in the document, so the grid's model has to be told,
        // or the view would go on showing the old number of rows. With 5 points the table is set
        // to 7 rows.
        m_pointsPanel->grid()->tableModel()->tableChanged();
    }
    m_linesPanel->showPanel();
    m_mouse->state().lineSelect = true;
    setInstruction(kModifyPicture);
    if (!m_busy) redrawPicture();
}

// --- life cycle --------------------------------------------------------------

void TNPres::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A window can receive more than one show event in its life. Maximising and activating belong
    // to the first only, since activate resets the document and a second run would discard the
    // user's edits.
    if (!m_activated) {
        maximizeWindow(*this);
        activate();
    }
}

// Brings the document into its starting state: it is always reset first and then, if the caller
// reports an existing picture, read from the files. It does not depend on the window being
// visible, and closeEditor calls it for a dialog that ends without having been shown.
void TNPres::activate() {
    if (m_activated) return;
    m_activated = true;
    UserAction action(*this);
    {
        Flag busy(m_busy), noRedraw(m_noRedraw);
        m_doc.reversedX = false;
        resetPicture();
        if (m_pictExists) {
            setInstruction(kModifyPicture);
            readPictureFile(!m_fromBmpSaved);
            const int text = m_textNumber->value();
            if (!m_doc.table(PictureTable::Texts).cell(4, text).trimmed().isEmpty()) loadText(text);
        } else {
            setInstruction(kCreatePicture);
        }
        m_loadDefault->setEnabled(
            QFileInfo::exists(resolveCaseInsensitive(m_presentPath + kDefaultAxisFileName)));
    }
    // Drawing comes after the block above has closed, because redrawPicture returns at once while
    // m_noRedraw is raised. The many control changes of loading thus lead to a single drawing.
    if (m_pictExists) {
        redrawPicture(true);
    } else {
        // A new picture shows only its background and frame.
        RenderSettings s{m_pictSide, m_editorSide, m_drawAxis, m_mask, std::nullopt};
        m_renderer.renderFrame(m_doc, m_images, s, m_picture);
        m_canvas->update();
    }
}

// The editor is closed before the base class hides the dialog and ends its event loop, so the
// final bitmap has been written, or its error shown, by the time the caller continues.
void TNPres::done(int result) {
    closeEditor();
    QDialog::done(result);
}

void TNPres::closeEditor() {
    // Set below before the question is asked, so a further call of done, even one that comes while
    // the question is open, neither asks nor writes again.
    if (m_closed) return;
    // A dialog closed without having been shown has no document yet. activate supplies one, so the
    // final rendering has something to draw.
    if (!m_activated) activate();
    m_closed = true;
    // A drag still in progress is ended first, so the document is not written while the mouse
    // object holds an unfinished change.
    m_mouse->endDrags();
    UserAction action(*this);
    BusyGuard wait;
    m_fromBmpSaved = false;
    // The flag reports success only when the user agreed and the write worked. A failed write has
    // already shown its message, and closing goes on in that case too.
    if (askSaveData(Yes | No) == Yes && writePictureFile(true)) m_fromBmpSaved = true;
    finalRender();
}

void TNPres::finalRender() {
    // The picture at the caller's side, whatever the answer was.
    m_pictSide = m_pictSize;
    // From here on the on-screen measures no longer hold, so this has to be the editor's last
    // drawing. An output side of 900 made from an editor side of 600 gives a scale of 1.5 and an
    // inset of 900 / 31 = 29. The cast keeps the quotient from being cut to a whole number.
    m_scale = static_cast<double>(m_pictSize) / m_editorSide;
    m_inset = m_pictSize / 31;
    RenderSettings s{m_pictSide, m_editorSide, m_drawAxis, m_mask, std::nullopt};
    QImage final;
    m_renderer.render(m_doc, m_images, s, final);
    const QString error = saveImageFile(m_presentPath + kPictureBitmapFileName, final);
    if (!error.isEmpty()) showError(error);
}

// --- the picture file --------------------------------------------------------

void TNPres::resetPicture() {
    // Setting the slider, the fields and the panels below sends change signals. The two flags keep
    // those signals from writing to the new document or drawing it before it is complete.
    Flag busy(m_busy), noRedraw(m_noRedraw);
    // No picture is waiting to be pasted.
    HandoffChannel::instance().put(kNoPictureMarker);
    m_doc = presentation::newPicture();
    m_images.clear();
    m_renderer.startPicture();
    m_drawAxis = true;
    m_mask = false;
    m_bitmapReady = false;
    m_mouse->endDrags();
    m_rtfSync = true;
    m_textLoaded = true;
    m_textSize->setValue(100);
    m_bitmapPanel->reset();
    showHeaderValues();
    // Comes last, when the document, the images and the header controls already belong to the new
    // picture.
    panelsFollowPicture();
}

// The document is replaced only after the load has succeeded, so a failed read leaves the picture
// and its controls as they were. A load can also succeed with a message about missing files, in
// which case the picture is taken and the message shown.
bool TNPres::readPictureFile(bool fromJpeg) {
    Flag busy(m_busy), noRedraw(m_noRedraw);
    BusyGuard wait;
    LoadedPicture loaded = loadPicture(m_presentPath, m_doc.header, fromJpeg, m_editorSide);
    if (!loaded.ok()) {
        showError(loaded.error);
        return false;
    }
    // However many files are missing, one message says so.
    if (!loaded.message.isEmpty()) showError(loaded.message);
    m_doc = std::move(loaded.document);
    m_images = std::move(loaded.images);
    m_drawAxis = loaded.drawAxis;
    m_renderer.startPicture();
    // Ends up true only when bitmaps were loaded and nothing was reported. If one of two bitmaps
    // is missing, the first line sets the flag and the second clears it again. With nothing loaded
    // and no message the flag keeps its earlier value.
    if (!loaded.loaded.empty()) m_bitmapReady = true;
    if (!loaded.message.isEmpty()) m_bitmapReady = false;
    m_bitmapPanel->pictureRead();
    showHeaderValues();
    panelsFollowPicture();
    return true;
}

bool TNPres::writePictureFile(bool withJpeg) {
    Flag busy(m_busy);
    BusyGuard wait;
    // Every row written says "Axis", rows the panel added for a next object too.
    setAxisCells(m_doc.edit(PictureTable::Bitmaps), m_drawAxis);
    const PictureSaveResult saved = savePicture(m_presentPath, m_doc, m_images, withJpeg);
    // The description can be on disk although another part of the save failed, so whether a
    // picture exists is decided by this member and not by ok(). Such a partial save still shows
    // its error and returns false.
    if (saved.descriptionWritten) {
        m_pictExists = true;
        noteEditedPicture(m_presentPath); // no package holds it yet
    }
    if (!saved.ok()) showError(saved.error);
    return saved.ok();
}

// Copies the header into the controls and never the other way. It must run whenever the header is
// replaced as a whole, because spinChanged and axisOptionToggled read several controls at once and
// would otherwise write stale values back.
void TNPres::showHeaderValues() {
    Flag busy(m_busy);
    const PictureHeader& h = m_doc.header;
    m_xMin->setText(FloatToStr(h.xMin));
    m_xMax->setText(FloatToStr(h.xMax));
    m_yMin->setText(FloatToStr(h.yMin));
    m_yMax->setText(FloatToStr(h.yMax));
    m_left->setText(QString::number(h.frameLeftPercent));
    m_right->setText(QString::number(h.frameRightPercent));
    m_top->setText(QString::number(h.frameTopPercent));
    m_bottom->setText(QString::number(h.frameBottomPercent));
    m_pen->setText(QString::number(h.framePenWidth));
    m_fontSize->setText(QString::number(h.axisFontSize));
    // The spin boxes hold 1 to 20, so a header value of 25 is shown as 20. redrawPicture copies
    // the two division spins into the header, which makes 20 the value in use from the next
    // drawing on.
    m_xDivisions->setValue(h.xDivisions);
    m_yDivisions->setValue(h.yDivisions);
    m_xInterCount->setValue(h.xInterCount);
    m_yInterCount->setValue(h.yInterCount);
    // The header keeps the digits one higher than the spin box shows them: a stored 3 appears as
    // 2, and spinChanged adds the 1 again. Both places must change together, or the value would
    // drift with each edit.
    m_xDigits->setValue(h.xDigits - 1);
    m_yDigits->setValue(h.yDigits - 1);
    m_xExponent->setChecked(h.xExponent);
    m_yExponent->setChecked(h.yExponent);
    m_boxMode->setChecked(h.boxMode);
    m_marksCross->setChecked(h.marksCross);
    m_endMarks->setChecked(h.endMarks);
    m_endMarks->setVisible(!h.boxMode);
    // Only the slider's position is limited. A header value of 50 is shown as 100 but stays 50 in
    // the document until the user moves the slider.
    m_textSize->setValue(std::clamp(h.textSizePercent, 100, 500));
    applyInsertedMarks();
}

// The inserted-mark boxes and their counts as the header says.
void TNPres::applyInsertedMarks() {
    Flag busy(m_busy);
    const PictureHeader& h = m_doc.header;
    m_xInter->setChecked(h.xInterMarks);
    m_yInter->setChecked(h.yInterMarks);
    m_xInterCount->setVisible(h.xInterMarks);
    m_xInterLabel->setVisible(h.xInterMarks);
    m_yInterCount->setVisible(h.yInterMarks);
    m_yInterLabel->setVisible(h.yInterMarks);
}

void TNPres::startNewPicture() {
    UserAction action(*this);
    resetPicture();
    showAxisPanel(); // and the drawing
}

void TNPres::openPictureFile() {
    UserAction action(*this);
    BusyGuard wait;
    // Without a picture file the command ends quietly and the current picture stays. After a read
    // that fails, the redraw below simply shows the unchanged document again.
    if (!QFileInfo::exists(resolveCaseInsensitive(m_presentPath + kPictureFileName))) return;
    if (readPictureFile(false)) setInstruction(kModifyPicture);
    redrawPicture();
}

bool TNPres::savePictureFile() {
    UserAction action(*this);
    return writePictureFile(false);
}

// Copies the image as last drawn at the editor's side, not at the size that finalRender writes.
void TNPres::copyPictureToClipboard() {
    ui().setClipboardImage(m_picture);
}

bool TNPres::saveDefaultAxis() {
    UserAction action(*this);
    Flag busy(m_busy);
    BusyGuard wait;
    const QString error = writeDefaultAxisFile(m_presentPath + kDefaultAxisFileName, m_doc.header);
    if (!error.isEmpty()) {
        showError(error);
        return false;
    }
    // activate leaves this button disabled when there is no default file. Now that one has been
    // written, it can be loaded.
    m_loadDefault->setEnabled(true);
    return true;
}

void TNPres::setDefaultAxis() {
    UserAction action(*this);
    {
        Flag busy(m_busy), noRedraw(m_noRedraw);
        BusyGuard wait;
        const QString error =
            readDefaultAxisFile(resolveCaseInsensitive(m_presentPath + kDefaultAxisFileName), m_doc.header);
        if (!error.isEmpty()) {
            showError(error);
            return;
        }
        // The file's values are in the header only, so the controls must follow before the drawing
        // below, which takes the main divisions from the spin boxes and would otherwise put the
        // old ones back.
        showHeaderValues();
    }
    redrawPicture();
}

// --- drawing -------------------------------------------------------------------

void TNPres::redrawPicture(bool show) {
    if (m_noRedraw) return;
    // The exponent boxes are set further down. Without the flag exponentToggled would take that
    // for a click and start another drawing from inside this one.
    Flag busy(m_busy);
    BusyGuard wait;
    // The main divisions are the spins' values at every drawing.
    m_doc.header.xDivisions = m_xDivisions->value();
    m_doc.header.yDivisions = m_yDivisions->value();
    const RenderSettings s{m_pictSide, m_editorSide, m_drawAxis, m_mask, std::nullopt};
    const RenderOutcome outcome = m_renderer.render(m_doc, m_images, s, m_picture);
    // The renderer offers and ticks the exponent boxes; that is no change of
    // the user's.
    if (outcome.xExponentShown) m_xExponent->setVisible(*outcome.xExponentShown);
    // An unset value means that the renderer made no statement about the box, and its visibility
    // then stays as it was.
    if (outcome.yExponentShown) m_yExponent->setVisible(*outcome.yExponentShown);
    m_xExponent->setChecked(m_doc.header.xExponent);
    m_yExponent->setChecked(m_doc.header.yExponent);
    collectProblems(outcome.problems);
    if (show) m_canvas->update();
}

// One user action may draw several times and meet the same problem each time. Texts already
// waiting are skipped, so each is shown once when the action's messages come out.
void TNPres::collectProblems(const RenderProblems& problems) {
    for (const QString& m : problems.messages())
        if (!m_pendingProblems.contains(m)) m_pendingProblems << m;
    // At depth zero no enclosing action is left to show the messages later, so they are shown at
    // once.
    if (m_actionDepth == 0) showPendingProblems();
}

void TNPres::showPendingProblems() {
    // The list is emptied before the first message opens. A drawing that happens while a message
    // is on screen then adds to a fresh list instead of changing the one being walked here.
    const QStringList messages = std::exchange(m_pendingProblems, {});
    for (const QString& m : messages)
        showError(m);
}

// --- handlers ------------------------------------------------------------------

void TNPres::axisLimitEntered(QLineEdit* field, double PictureHeader::*value) {
    if (m_busy) return;
    const QString text = field->text();
    // These are the beginnings of a number, not mistakes, so they are passed over without a
    // message and the header keeps its limit.
    if (text.isEmpty() || text == QLatin1String("-") || text == QLatin1String(".") ||
        text == QLatin1String(","))
        return;
    UserAction action(*this);
    const auto v = parseNumber(text);
    if (!v) {
        showError(conversionErrorText(text));
        // The box shows the limit the picture keeps using.
        Flag busy(m_busy);
        field->setText(FloatToStr(m_doc.header.*value));
        return;
    }
    // Done before the new limit is stored: the mapping and the frame are still those of the last
    // drawing, while the four field texts already contain the new entry. Once the header changes
    // and the picture is drawn again, the old mapping is gone.
    clampTextsToFrame(m_doc.edit(PictureTable::Texts), m_renderer.mapping(), m_renderer.frame(),
                      m_pictRect.left(), m_pictRect.top(),
                      {m_xMin->text(), m_xMax->text(), m_yMin->text(), m_yMax->text()});
    m_doc.header.*value = *v;
    redrawPicture();
}

void TNPres::framePercentEntered(QLineEdit* field, int PictureHeader::*value) {
    if (m_busy || field->text().isEmpty()) return;
    UserAction action(*this);
    const auto v = parseInteger(field->text());
    if (!v) {
        showError(integerConversionErrorText(field->text()));
        Flag busy(m_busy);
        field->setText(QString::number(m_doc.header.*value));
        return;
    }
    PictureHeader& h = m_doc.header;
    h.*value = *v;
    // A frame that narrow is kept but drawn only once the pair is sound
    // (in 64 bits: the percents may be any int).
    const long long left = h.frameLeftPercent, right = h.frameRightPercent;
    const long long top = h.frameTopPercent, bottom = h.frameBottomPercent;
    // Only the test for the field just entered is applied, in whole numbers. With right at 90,
    // left must stay below 90 * 8 / 10 = 72, so 71 is drawn and 72 is not. With left at 20, right
    // must exceed 20 * 125 / 100 = 25, so 26 is the smallest that draws.
    bool sound = true;
    if (value == &PictureHeader::frameLeftPercent) sound = left < right * 8 / 10;
    if (value == &PictureHeader::frameRightPercent) sound = left * 125 / 100 < right;
    if (value == &PictureHeader::frameTopPercent) sound = top < bottom * 8 / 10;
    if (value == &PictureHeader::frameBottomPercent) sound = top * 125 / 100 < bottom;
    if (sound) redrawPicture();
}

void TNPres::integerFieldChanged(QLineEdit* field, int PictureHeader::*value) {
    // This runs at each change of the text, so a field emptied before a new number is typed must
    // not count as an error. The header keeps its last value until a digit arrives, and typing 12
    // draws once with 1 and once with 12.
    if (m_busy || field->text().isEmpty()) return;
    UserAction action(*this);
    const auto v = parseInteger(field->text());
    if (!v) {
        showError(integerConversionErrorText(field->text()));
        Flag busy(m_busy);
        field->setText(QString::number(m_doc.header.*value));
        return;
    }
    m_doc.header.*value = *v;
    redrawPicture();
}

void TNPres::chooseColour(TColor PictureHeader::*value) {
    UserAction action(*this);
    // A cancelled dialog returns nothing and leaves the colour alone. The mask keeps the three
    // colour bytes and drops anything above them, so 0x020000FF is stored as 0x0000FF.
    if (const auto c = ui().chooseColor(m_doc.header.*value)) m_doc.header.*value = *c & 0xFFFFFF;
    if (!m_busy) redrawPicture();
}

void TNPres::chooseAxisFont() {
    UserAction action(*this);
    PictureHeader& h = m_doc.header;
    FontChoice initial;
    initial.family = h.axisFontName;
    initial.pointSize = h.axisFontSize;
    initial.bold = h.axisFontStyle == 1;
    initial.italic = h.axisFontStyle == 2;
    initial.color = h.axisFontColour;
    const auto chosen = ui().chooseFont(initial);
    // After a cancelled dialog the header is left entirely as it was.
    if (!chosen || m_busy) return;
    h.axisFontColour = chosen->color & 0xFFFFFF;
    h.axisFontSize = chosen->pointSize;
    h.axisFontName = chosen->family.left(255);
    const bool other = chosen->underline || chosen->strikeOut;
    // The header knows three styles: 0 plain, 1 bold and 2 italic. Bold and italic together,
    // underline or strike-out match none of the three tests, so the earlier style then stays while
    // the family, size and colour are still taken over.
    if (!chosen->bold && !chosen->italic && !other) h.axisFontStyle = 0;
    if (chosen->bold && !chosen->italic && !other) h.axisFontStyle = 1;
    if (chosen->italic && !chosen->bold && !other) h.axisFontStyle = 2;
    {
        // Without the flag this text change would start integerFieldChanged, which would draw the
        // picture once more than needed.
        Flag busy(m_busy);
        m_fontSize->setText(QString::number(h.axisFontSize));
    }
    redrawPicture();
}

void TNPres::spinChanged() {
    if (m_busy) return;
    UserAction action(*this);
    PictureHeader& h = m_doc.header;
    h.xDivisions = m_xDivisions->value();
    h.yDivisions = m_yDivisions->value();
    h.xInterCount = m_xInterCount->value();
    h.yInterCount = m_yInterCount->value();
    h.xDigits = m_xDigits->value() + 1;
    h.yDigits = m_yDigits->value() + 1;
    redrawPicture();
}

void TNPres::interMarksToggled(bool x) {
    if (m_busy) return;
    UserAction action(*this);
    PictureHeader& h = m_doc.header;
    // The count the spin shows is the one drawn.
    if (x) {
        h.xInterMarks = m_xInter->isChecked();
        // The count is taken only when the marks are switched on. Switching them off leaves the
        // header's count in place and merely hides the spin box.
        if (h.xInterMarks) h.xInterCount = m_xInterCount->value();
    } else {
        h.yInterMarks = m_yInter->isChecked();
        if (h.yInterMarks) h.yInterCount = m_yInterCount->value();
    }
    applyInsertedMarks();
    redrawPicture();
}

void TNPres::axisOptionToggled() {
    if (m_busy) return;
    UserAction action(*this);
    PictureHeader& h = m_doc.header;
    h.boxMode = m_boxMode->isChecked();
    h.marksCross = m_marksCross->isChecked();
    h.endMarks = m_endMarks->isChecked();
    m_endMarks->setVisible(!h.boxMode);
    redrawPicture();
}

void TNPres::exponentToggled() {
    if (m_busy) return;
    UserAction action(*this);
    m_doc.header.xExponent = m_xExponent->isChecked();
    m_doc.header.yExponent = m_yExponent->isChecked();
    redrawPicture();
}

void TNPres::showBitmapPanel() {
    {
        // The handler of this switch does not look at m_busy, so the signal itself is blocked.
        // Otherwise checking the button would enter this method a second time.
        const QSignalBlocker block(m_panels[5]);
        m_panels[5]->setChecked(true);
    }
    hideObjectPanels();
    m_bitmapPanel->setVisible(true);
    m_bitmapPanel->showPanel();
    setInstruction(kModifyPicture);
}

void TNPres::showAxisPanel() {
    {
        Flag busy(m_busy);
        m_panels[0]->setChecked(true);
    }
    hideObjectPanels();
    m_axisPanel->setVisible(true);
    // hideObjectPanels hides these two buttons separately from their panel, so showing the panel
    // alone would leave them out.
    m_saveDefault->setVisible(true);
    m_loadDefault->setVisible(true);
    if (m_busy) return;
    UserAction action(*this);
    redrawPicture();
}

} // namespace tabulo::presentation

// --- the text panel --------------------------------------------------------------

namespace tabulo::presentation {

QGroupBox* TNPres::buildTextPanel() {
    m_textPanel = named(new QGroupBox(QStringLiteral(" Text "), this), "GroupBox9");
    setHelpContext(m_textPanel, 14000);
    auto* layout = new QVBoxLayout(m_textPanel);
    auto* bar = new QHBoxLayout;
    m_textNumber = spin(1, 100, "SpinEdit16", m_textPanel);
    bar->addWidget(new QLabel(QStringLiteral("No."), m_textPanel));
    bar->addWidget(m_textNumber);
    m_fontNames = named(new QComboBox(m_textPanel), "ComboBox1");
    m_fontNames->setToolTip(QStringLiteral("Font name"));
    bar->addWidget(m_fontNames, 1);
    m_textFontSize = spin(4, 72, "SpinEdit21", m_textPanel);
    m_textFontSize->setToolTip(QStringLiteral("Font size"));
    bar->addWidget(m_textFontSize);
    m_textFont = fieldSafeButton(QStringLiteral("Font"), "BitBtn7", m_textPanel);
    bar->addWidget(m_textFont);
    layout->addLayout(bar);
    bar = new QHBoxLayout;
    m_subscript = toolButton(QStringLiteral("x\u2082"), "ToolButton1", true, m_textPanel);
    m_superscript = toolButton(QStringLiteral("x\u00B2"), "ToolButton3", true, m_textPanel);
    QToolButton* copy = toolButton(QStringLiteral("Copy"), "ToolButton4", false, m_textPanel);
    QToolButton* paste = toolButton(QStringLiteral("Paste"), "ToolButton2", false, m_textPanel);
    for (QToolButton* b : {m_subscript, m_superscript, copy, paste})
        bar->addWidget(b);
    layout->addLayout(bar);
    m_textBox = new RichTextBox(m_textPanel);
    m_textBox->setObjectName(QStringLiteral("RichEdit1"));
    m_textBox->setFixedHeight(m_textBox->fontMetrics().height() * 4);
    m_textBox->installEventFilter(this);
    layout->addWidget(m_textBox);

    m_fontNames->addItems(QFontDatabase::families());
    // Moves Arial to the front of the list. If the system lacks it, findText gives -1, which
    // removeItem ignores, and the name is inserted all the same. Index 0 is therefore a valid
    // fallback when showTextPanel meets a face that is not listed.
    m_fontNames->removeItem(m_fontNames->findText(QStringLiteral("Arial")));
    m_fontNames->insertItem(0, QStringLiteral("Arial"));
    m_fontNames->setCurrentIndex(0);

    connect(m_textNumber, &QSpinBox::valueChanged, this, [this] { textChosen(); });
    connect(m_textBox, &QTextEdit::textChanged, this, [this] { textBoxChanged(); });
    connect(m_textBox, &QTextEdit::selectionChanged, this, [this] { textSelectionChanged(); });
    connect(m_textBox, &QTextEdit::cursorPositionChanged, this, [this] { textSelectionChanged(); });
    // activated is sent only for a choice made by the user, so setting the list to match the
    // selection does not reformat the text. The size box next to it uses valueChanged, which fires
    // for both.
    connect(m_fontNames, &QComboBox::activated, this, [this] { textFontNameChosen(); });
    connect(m_textFontSize, &QSpinBox::valueChanged, this, [this] { textFontSizeChanged(); });
    connect(m_textFont, &QPushButton::clicked, this, [this] { chooseTextFont(); });
    connect(m_subscript, &QToolButton::clicked, this, [this] { textScriptButton(true); });
    connect(m_superscript, &QToolButton::clicked, this, [this] { textScriptButton(false); });
    connect(copy, &QToolButton::clicked, m_textBox, &RichTextBox::copySelection);
    connect(paste, &QToolButton::clicked, m_textBox, &RichTextBox::pasteClipboard);
    m_textPanel->setVisible(false);
    return m_textPanel;
}

QGroupBox* TNPres::buildTextArrangePanel() {
    m_textArrangePanel = named(new QGroupBox(QStringLiteral(" Text arrange  "), this), "GroupBox12");
    setHelpContext(m_textArrangePanel, 14000);
    auto* grid = new QGridLayout(m_textArrangePanel);
    static const char* const kTexts[] = {"—", "⌒", "◡", "○", "/", "⌒|", "◡|", "○|"};
    // The stored arrangement code is the index plus one, since codes count from 1. The button "/"
    // has index 4: it is named ToolButton56, sits in row 1, column 0 and stands for code 5, the
    // one for which showArrangement labels the field "Angle".
    for (int i = 0; i < 8; ++i) {
        auto* b = named(new QToolButton(m_textArrangePanel),
                        QByteArray("ToolButton" + QByteArray::number(52 + i)).constData());
        b->setText(QString::fromUtf8(kTexts[i]));
        b->setCheckable(true);
        b->setAutoExclusive(true);
        grid->addWidget(b, i / 4, i % 4);
        // clicked is sent for a user's click but not for setChecked, so showArrangement can mark a
        // button without storing its code again.
        connect(b, &QToolButton::clicked, this, [this, i] { arrangementChosen(i + 1); });
        m_arrangements[std::size_t(i)] = b;
    }
    grid->addWidget(new QLabel(QStringLiteral("Text size"), m_textArrangePanel), 2, 0);
    m_textSize = named(new QSlider(Qt::Horizontal, m_textArrangePanel), "TrackBar1");
    m_textSize->setRange(100, 500);
    m_textSize->setValue(100);
    grid->addWidget(m_textSize, 2, 1, 1, 3);
    m_radiusLabel = named(new QLabel(QStringLiteral("Radius X"), m_textArrangePanel), "Label48");
    m_radius = named(new QLineEdit(m_textArrangePanel), "Edit16");
    m_radius->installEventFilter(this);
    grid->addWidget(m_radiusLabel, 3, 0);
    grid->addWidget(m_radius, 3, 1, 1, 3);
    connect(m_textSize, &QSlider::valueChanged, this, [this](int v) { textSizeChanged(v); });
    connect(m_radius, &QLineEdit::returnPressed, this, [this] { radiusEntered(); });
    m_textArrangePanel->setVisible(false);
    return m_textArrangePanel;
}

int TNPres::currentText() const {
    return m_textNumber->value();
}

// Puts row `row`'s RTF into the box (an empty cell empties it).
void TNPres::loadText(int row) {
    Flag busy(m_busy);
    const QString rtf = m_doc.table(PictureTable::Texts).cell(4, row);
    if (rtf.isEmpty()) {
        // Clearing the box can also reset the format used for the next typed character. It is
        // saved and put back, so a new text starts in the font chosen last.
        const QTextCharFormat f = m_textBox->currentCharFormat();
        m_textBox->clear();
        m_textBox->setCurrentCharFormat(f);
        return;
    }
    setRichText(*m_textBox->document(), readRtf(rtf).text);
    m_textBox->moveCursor(QTextCursor::End);
}

// The box's text as RTF into column 4 of the current row, when it holds the
// current text.
void TNPres::storeText() {
    // textFontSizeChanged calls this even while m_busy is raised. It is therefore this flag that
    // keeps a box still showing the previous text from being written into the row just chosen.
    if (!m_textLoaded) return;
    m_doc.edit(PictureTable::Texts).setCell(4, currentText(), writeRtf(richTextOf(*m_textBox->document())));
}

// The arrangement's button, and the radius or angle field for codes 2 to 8.
void TNPres::showArrangement(int row) {
    // Columns of the text table as used here: 1 holds the row's number, 2 and 3 its x and y, 4 the
    // RTF, 5 the arrangement code and 6 the radius or angle. A row without a code is given "1" in
    // the document itself, not just on screen.
    TextTable& texts = m_doc.edit(PictureTable::Texts);
    if (texts.cell(5, row).isEmpty()) texts.setCell(5, row, QStringLiteral("1"));
    const int code = texts.cell(5, row).toInt();
    // The bounds protect the array of eight buttons. Text that is no number gives 0 from toInt, so
    // no button is checked then, while the radius field is still shown because the code is not 1.
    if (code >= 1 && code <= 8) m_arrangements[std::size_t(code - 1)]->setChecked(true);
    const bool radius = code != 1;
    m_radiusLabel->setVisible(radius);
    m_radius->setVisible(radius);
    if (radius) {
        m_radiusLabel->setText(code == 5 ? QStringLiteral("Angle") : QStringLiteral("Radius X"));
        m_radius->setText(texts.cell(6, row));
    }
}

void TNPres::showTextPanel() {
    {
        Flag busy(m_busy);
        m_panels[4]->setChecked(true);
        hideObjectPanels();
        m_textPanel->setVisible(true);
        m_textArrangePanel->setVisible(true);
        {
            Flag loaded(m_textLoaded, false);
            const QSignalBlocker block(m_textNumber);
            // The number after the last counted text is offered for a new one: with 3 texts the
            // box runs from 1 to 4. Its signal is blocked, so textChosen does not run in the
            // middle of this setup.
            m_textNumber->setMaximum(std::max(1, m_doc.header.textCount + 1));
            m_textNumber->setValue(1);
            if (!m_doc.table(PictureTable::Texts).cell(4, 1).trimmed().isEmpty()) loadText(1);
        }
        showArrangement(1);
        const RtfRun f = m_textBox->selectionRun();
        m_textFontSize->setValue(roundHalfEven(f.pointSize()));
        m_fontNames->setCurrentIndex(std::max(0, m_fontNames->findText(f.face)));
        m_textBox->setFocus();
    }
    m_scriptMode = '0';
    setInstruction(kModifyPicture);
    UserAction action(*this);
    redrawPicture();
}

void TNPres::textChosen() {
    PictureHeader& h = m_doc.header;
    const int maximum = std::max(1, h.textCount + 1);
    if (m_textNumber->maximum() != maximum) {
        const QSignalBlocker block(m_textNumber);
        m_textNumber->setMaximum(maximum);
    }
    // Read only after the maximum has been adjusted, because lowering the maximum can pull the
    // value down with it.
    const int n = m_textNumber->value();
    {
        Flag busy(m_busy);
        TextTable& texts = m_doc.edit(PictureTable::Texts);
        // Row 0 holds no text, so a highest number of 4 needs 5 rows. The row must exist before
        // showArrangement writes its default code into it.
        if (texts.rowCount() < maximum + 1) texts.setRowCount(maximum + 1);
        Flag loaded(m_textLoaded, false);
        loadText(n);
        showArrangement(n);
    }
}

void TNPres::textBoxChanged() {
    if (m_busy) return;
    UserAction action(*this);
    const bool wasLoaded = m_textLoaded;
    TextTable& texts = m_doc.edit(PictureTable::Texts);
    const int row = currentText();
    // The question is asked only when the box has just become empty while its row still holds a
    // text. Answering no keeps the row: the empty text is stored in it below, and its place and
    // arrangement stay for the new words.
    if (m_textLoaded && m_textBox->document()->isEmpty() && m_panels[4]->isChecked() &&
        !texts.cell(4, row).isEmpty()) {
        if (askYesNo(QStringLiteral("Remove this text ?"), QStringLiteral("Confirm"))) {
            removeCurrentText();
            return;
        }
        showMessage(QStringLiteral("Type new text"));
    }
    m_textLoaded = wasLoaded;
    // Lowered while chooseTextFont or textScriptButton works on the box. Those methods store the
    // result themselves once the change is complete.
    if (m_rtfSync) {
        if (texts.rowCount() <= row) texts.setRowCount(row + 1);
        texts.setCell(1, row, QString::number(row));
        storeText();
    }
    redrawPicture();
}

void TNPres::removeCurrentText() {
    TextTable& texts = m_doc.edit(PictureTable::Texts);
    const int row = currentText();
    for (int c = 0; c <= 4; ++c)
        texts.setCell(c, row, QString());
    // The rows below move up by one with all their columns, so places and arrangements stay with
    // their texts. Removing row 2 of 4 puts row 3 into 2 and row 4 into 3, and the last row, now a
    // duplicate, is emptied afterwards.
    for (int r = row; r + 1 < texts.rowCount(); ++r)
        for (int c = 0; c < texts.colCount(); ++c)
            texts.setCell(c, r, texts.cell(c, r + 1));
    for (int c = 0; c < texts.colCount(); ++c)
        texts.setCell(c, texts.rowCount() - 1, QString());
    // The highest row placed (x and y), as a placement counts: a placed text
    // below an unplaced one is still drawn and saved.
    int count = 0;
    // The count is a row number, not a tally: with rows 1 and 3 placed and row 2 unplaced it
    // becomes 3.
    for (int r = 1; r < texts.rowCount(); ++r)
        if (!texts.cell(2, r).isEmpty() && !texts.cell(3, r).isEmpty()) count = r;
    m_doc.header.textCount = count;
    textCountChanged();
    {
        Flag busy(m_busy);
        Flag loaded(m_textLoaded, false);
        // textCountChanged may have lowered the maximum, and with it the current number, while
        // signals were blocked. The box is therefore filled here explicitly and from
        // currentText(), since `row` may no longer be the chosen one.
        loadText(currentText());
        showArrangement(currentText());
    }
    redrawPicture();
}

void TNPres::textSelectionChanged() {
    if (m_busy) return;
    const RtfRun f = m_textBox->selectionRun();
    // The sign of the offset from the baseline decides: below zero is subscript, above zero
    // superscript, and at zero both buttons are up.
    m_subscript->setChecked(f.offsetTwips < 0);
    m_superscript->setChecked(f.offsetTwips > 0);
    // Showing the size applies the size list to the selection, as its change does.
    m_textFontSize->setValue(roundHalfEven(f.pointSize()));
    const int face = m_fontNames->findText(f.face);
    // A face that is not in the list leaves the list at its earlier entry instead of clearing it.
    if (face >= 0) m_fontNames->setCurrentIndex(face);
}

void TNPres::textFontNameChosen() {
    QTextCharFormat f;
    f.setFontFamilies({m_fontNames->currentText()});
    // Merging sets the family alone and leaves the size, weight and offset of the selected text as
    // they are. Without a selection it applies to what is typed next.
    m_textBox->mergeCurrentCharFormat(f);
    m_textBox->setFocus();
}

void TNPres::textFontSizeChanged() {
    if (m_textFontSize->text().trimmed().isEmpty()) return;
    const int size = RoundFontSize(m_textFontSize->value());
    const RtfRun now = m_textBox->selectionRun();
    // A selection that already has the size is left alone. Without a selection the size is always
    // merged, so that the next typed characters take it.
    if (roundHalfEven(now.pointSize()) != size || !m_textBox->textCursor().hasSelection()) {
        QTextCharFormat f;
        f.setFontPointSize(size);
        m_textBox->mergeCurrentCharFormat(f);
    }
    m_rtfSync = true;
    storeText();
    if (!m_busy) {
        UserAction action(*this);
        redrawPicture();
    }
}

void TNPres::chooseTextFont() {
    UserAction action(*this);
    {
        // While this is lowered, textBoxChanged does not store, so the changes made by the font
        // dialog are not written from there. The storeText after the block writes the finished
        // text.
        Flag sync(m_rtfSync, false);
        m_textBox->chooseSelectionFont();
        const RtfRun after = m_textBox->selectionRun();
        m_textFontSize->setValue(roundHalfEven(after.pointSize()));
        const int face = m_fontNames->findText(after.face);
        if (face >= 0) m_fontNames->setCurrentIndex(face);
    }
    storeText();
    m_textBox->setFocus();
    redrawPicture();
}

void TNPres::textScriptButton(bool subscript) {
    {
        Flag sync(m_rtfSync, false);
        Flag busy(m_busy); // the box's change handler must not store half a change
        m_scriptMode = subscript ? m_textBox->scriptButtonClicked(m_subscript, m_superscript, true)
                                 : m_textBox->scriptButtonClicked(m_superscript, m_subscript, false);
    }
    storeText();
    if (!subscript || !m_busy) {
        UserAction action(*this);
        redrawPicture();
    }
}

void TNPres::textSizeChanged(int percent) {
    if (m_busy) return;
    UserAction action(*this);
    m_doc.header.textSizePercent = percent;
    redrawPicture();
    m_textBox->setFocus();
}

void TNPres::arrangementChosen(int code) {
    UserAction action(*this);
    m_doc.edit(PictureTable::Texts).setCell(5, currentText(), QString::number(code));
    showArrangement(currentText());
    // The arrangements other than 1 work with a radius or an angle, so the cursor goes straight to
    // that field.
    if (code != 1) m_radius->setFocus();
    redrawPicture();
}

void TNPres::radiusEntered() {
    UserAction action(*this);
    TextTable& texts = m_doc.edit(PictureTable::Texts);
    const int row = currentText();
    texts.setCell(6, row, m_radius->text());
    // The entry is stored in any case, as typed. A text without both x and y has no place in the
    // picture yet, so its new radius calls for no drawing.
    if (!texts.cell(2, row).isEmpty() && !texts.cell(3, row).isEmpty()) redrawPicture();
    m_textBox->setFocus();
}

void TNPres::chooseText(int n) {
    // setValue alone would cut n down to the old maximum. Raising the limit is kept silent, so
    // that textChosen is started only by setValue, and only if the number really changes.
    if (m_textNumber->maximum() < n) {
        const QSignalBlocker block(m_textNumber);
        m_textNumber->setMaximum(n);
    }
    m_textNumber->setValue(n);
}

void TNPres::textCountChanged() {
    TextTable& texts = m_doc.edit(PictureTable::Texts);
    const int count = m_doc.header.textCount;
    {
        const QSignalBlocker block(m_textNumber);
        m_textNumber->setMaximum(count + 1);
    }
    // Looks for the last row with anything in any column, including the arrangement code that
    // showArrangement fills in. With a count of 3 and row 6 still in use, the table gets max(5, 7)
    // = 7 rows, numbered 0 to 6, and nothing typed is cut off.
    int used = 0;
    for (int r = 1; r < texts.rowCount(); ++r)
        for (int c = 0; c < texts.colCount(); ++c)
            if (!texts.cell(c, r).isEmpty()) used = r;
    // Room for a new text; rows of texts typed but not placed stay.
    texts.setRowCount(std::max(count + 2, used + 1));
}

} // namespace tabulo::presentation

// --- mouse editing -------------------------------------------------------------

namespace tabulo::presentation {

// Relies on the switches standing in the order of EditorPanel. Axis is the answer when none of
// them is checked.
EditorPanel TNPres::chosenPanel() const {
    for (int i = 0; i < kEditorPanelCount; ++i)
        if (m_panels[i]->isChecked()) return EditorPanel(i);
    return EditorPanel::Axis;
}

// The action spans the whole event, so problems from the drawings it causes are gathered rather
// than interrupting the mouse handling with a message. Moving and releasing work alike.
void TNPres::FormMouseDown(Qt::MouseButton button, QPoint at) {
    UserAction action(*this);
    m_mouse->press(button, at);
}

// A move carries no button, so whether something is being dragged has to come from what the mouse
// object remembered at the press.
void TNPres::FormMouseMove(QPoint at) {
    UserAction action(*this);
    m_mouse->move(at);
}

void TNPres::FormMouseUp(Qt::MouseButton button, QPoint at) {
    UserAction action(*this);
    m_mouse->release(button, at);
}

} // namespace tabulo::presentation
