/*
 * Edits shapes whose table rows share a shape number: the head row carries centre, kind and
 * border, further rows carry offsets. The selector names the shape and moves the grid to its head,
 * or to a free row where the next press in the picture creates it. Dragging then turns, moves or
 * reshapes it, as the radio buttons say. Grid, fields and mouse write into the same table, then
 * refresh the grid's model and redraw. The busy flag and signal blockers keep values shown by code
 * from being stored as edits.
 */
#include "presentation/ui/ShapesPanel.h"

#include "presentation/core/ShapeTableEdits.h"
#include "presentation/ui/CodeButtons.h"
#include "presentation/ui/PictureGrid.h"
#include "presentation/ui/TNPres.h"
#include "presentation/ui/WindowParts.h"
#include "shared/core/NumberParse.h"
#include "shared/core/UiServices.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

namespace tabulo::presentation {

namespace {

// Codes as the button bars use them and as the table stores them, colours in column 4 and fills in
// column 5.
constexpr int kRed = 3;
constexpr int kBlack = 8;
constexpr int kSolid = 1;
// The turn of one move in rotation mode: 2 degrees.
constexpr double kRotationStep = 0.03490658503988659;

std::vector<CodeButton> fillButtons() {
    return {{QStringLiteral("ToolButton43"), QStringLiteral("\u25A0"), QStringLiteral("Plná plocha")},
            {QStringLiteral("ToolButton44"), QStringLiteral("\u25A1"), QStringLiteral("Plná plocha")},
            {QStringLiteral("ToolButton45"), QStringLiteral("///"), QStringLiteral("Šikmé šrafování")},
            {QStringLiteral("ToolButton46"), QStringLiteral("\\\\\\"), QStringLiteral("Šikmé šrafování")},
            {QStringLiteral("ToolButton47"), QStringLiteral("+"), QStringLiteral("Mřížka")},
            {QStringLiteral("ToolButton48"), QStringLiteral("\u00D7"), QStringLiteral("Šikmá mřížka")},
            {QStringLiteral("ToolButton49"), QStringLiteral("\u2261"), QStringLiteral("Vodorovné šrafování")},
            {QStringLiteral("ToolButton50"), QStringLiteral("|||"), QStringLiteral("Svislé šrafování")}};
}

// Cells holding nothing but spaces count as blank, so a stray space does not pass for a centre or
// an attribute.
bool blank(const TextTable& t, int col, int row) {
    return t.cell(col, row).trimmed().isEmpty();
}

// Shows a value without running the handler connected to the spin box.
void setSpin(QSpinBox* spin, int value) {
    const QSignalBlocker block(spin);
    spin->setValue(value);
}

} // namespace

// Starting values are set before the signals are connected, so they reach no handler. Angle and
// size have no handler at all: they are read when a shape is created or zoomed.
ShapesPanel::ShapesPanel(TNPres& editor, QWidget* parent) : QObject(parent), m_editor(editor) {
    PictureDocument& doc = editor.document();
    m_listBox = named(new QGroupBox(QStringLiteral(" Shapes "), parent), "GroupBox6");
    auto* list = new QVBoxLayout(m_listBox);
    auto* bar = new QHBoxLayout;
    // Adds to the layout that `bar` points to at the time of the call, so the calls must come
    // before `bar` is set to the second line of controls.
    const auto spin = [&](const char* name, const QString& caption, int min, int max, int value) {
        auto* s = named(new QSpinBox(m_listBox), name);
        s->setRange(min, max);
        s->setValue(value);
        bar->addWidget(new QLabel(caption, m_listBox));
        bar->addWidget(s);
        return s;
    };
    m_number = spin("SpinEdit12", QStringLiteral("No."), 1, 100, 1);
    m_kind = spin("SpinEdit13", QStringLiteral("-gon"), 0, 1000, 0);
    m_angle = spin("SpinEdit14", QStringLiteral("Angle"), 0, 90, 0);
    m_delete = fieldSafeButton(QStringLiteral("Del"), "Button9", m_listBox);
    bar->addWidget(m_delete);
    list->addLayout(bar);
    bar = new QHBoxLayout;
    m_modify = named(new QRadioButton(QStringLiteral("Modif."), m_listBox), "RadioButton9");
    m_rotation = named(new QRadioButton(QStringLiteral("Rotation"), m_listBox), "RadioButton39");
    m_translation = named(new QRadioButton(QStringLiteral("Translation"), m_listBox), "RadioButton56");
    m_translation->setChecked(true);
    m_border = named(new QCheckBox(QStringLiteral("Border, Pen"), m_listBox), "CheckBox7");
    m_borderPen = named(new QSpinBox(m_listBox), "SpinEdit22");
    m_borderPen->setRange(1, 5);
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_modify, m_rotation, m_translation, m_border, m_borderPen})
        bar->addWidget(w);
    list->addLayout(bar);
    // Two fixed columns: name and shape number are set through the panel, not typed in the grid.
    m_grid = named(new PictureGrid(doc, PictureTable::Shapes, 2, m_listBox), "StringGrid6");
    list->addWidget(m_grid, 1);

    m_attributesBox = named(new QGroupBox(QStringLiteral(" Shapes "), parent), "GroupBox17");
    auto* grid = new QGridLayout(m_attributesBox);
    m_name = named(new QLineEdit(m_attributesBox), "Edit15");
    // The size has no limits: it is a percentage for "Zoom" and the size of a
    // new shape.
    m_size = named(new QSpinBox(m_attributesBox), "SpinEdit15");
    // The lowest int is left out because it has no positive counterpart, and leftPress takes the
    // absolute value of the size.
    m_size->setRange(std::numeric_limits<int>::min() + 1, std::numeric_limits<int>::max());
    m_size->setValue(100);
    m_zoom = fieldSafeButton(QStringLiteral("Zoom"), "Button10", m_attributesBox);
    grid->addWidget(new QLabel(QStringLiteral("Name"), m_attributesBox), 0, 0);
    grid->addWidget(m_name, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Size"), m_attributesBox), 1, 0);
    grid->addWidget(m_size, 1, 1);
    grid->addWidget(m_zoom, 1, 2);
    m_colours = new CodeButtons("ToolBar7", colourCodeButtons(35), m_attributesBox);
    m_colourDialog = toolButton(QStringLiteral("..."), "ToolButton60", false, m_attributesBox);
    // Inserted before the first action, so the dialog button stands ahead of the colour buttons.
    m_colours->insertWidget(m_colours->actions().value(0), m_colourDialog);
    m_fills = new CodeButtons("ToolBar8", fillButtons(), m_attributesBox);
    grid->addWidget(new QLabel(QStringLiteral("Color"), m_attributesBox), 2, 0);
    grid->addWidget(m_colours, 2, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("PlaneStyle"), m_attributesBox), 3, 0);
    grid->addWidget(m_fills, 3, 1, 1, 2);
    m_colours->setPressed(kRed);
    m_fills->setPressed(kSolid);

    connect(m_grid, &PictureGrid::escapePressed, &editor, &QDialog::reject);
    connect(m_grid, &PictureGrid::keyReleased, this, [this](int key) { gridKeyUp(key); });
    connect(m_grid, &PictureGrid::cellClicked, this, [this] { gridClicked(); });
    connect(m_number, &QSpinBox::valueChanged, this, [this] { shapeChosen(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { deleteShape(); });
    connect(m_zoom, &QPushButton::clicked, this, [this] { zoom(); });
    connect(m_colours, &CodeButtons::chosen, this, [this](int code) { colourChosen(code); });
    connect(m_colourDialog, &QToolButton::clicked, this, [this] { colourDialog(); });
    connect(m_fills, &CodeButtons::chosen, this, [this](int code) { fillChosen(code); });
    connect(m_border, &QCheckBox::toggled, this, [this](bool on) { borderToggled(on); });
    connect(m_borderPen, &QSpinBox::valueChanged, this, [this] { borderPenChanged(); });
    connect(m_kind, &QSpinBox::valueChanged, this, [this] { kindChanged(); });
    connect(m_name, &QLineEdit::textChanged, this, [this] { nameEdited(); });
    connect(m_name, &QLineEdit::returnPressed, this, [this] { nameKeyUp(); });

    m_listBox->setVisible(false);
    m_attributesBox->setVisible(false);
}

// Translation is also the answer when none of the buttons is checked.
ShapesPanel::Mode ShapesPanel::mode() const {
    if (m_rotation->isChecked()) return Mode::Rotation;
    if (m_modify->isChecked()) return Mode::Modify;
    return Mode::Translation;
}

int ShapesPanel::selectedRow() const {
    return m_grid->currentTableRow();
}

void ShapesPanel::tableChanged() {
    m_grid->tableModel()->tableChanged();
}

// writeCurrent has no such busy test, so its callers must settle that before they ask for a
// redraw.
void ShapesPanel::redraw() {
    if (!m_editor.busy()) m_editor.redrawPicture();
}

void ShapesPanel::setCaption(int n) {
    m_attributesBox->setTitle(QStringLiteral(" Attributes of shape ") + QString::number(n) +
                              QStringLiteral(" "));
}

// Makes `row` the grid's current row, keeping the column where it can.
void ShapesPanel::selectRow(int row) {
    // Columns 0 and 1 are not edited in the grid; from there the selection goes to column 2, the
    // first centre coordinate.
    const int col = m_grid->currentTableCol() >= 2 ? m_grid->currentTableCol() : 2;
    m_grid->setCurrentCell(col, row);
}

// Writes the selected row only, which suits values kept in the head row: name, kind, border and
// pen. Row 0, the headings, is left alone.
void ShapesPanel::writeCurrent(int col, const QString& text, bool redrawAfter) {
    const int row = selectedRow();
    if (row < 1) return;
    m_editor.document().edit(PictureTable::Shapes).setCell(col, row, text);
    tableChanged();
    if (redrawAfter) m_editor.redrawPicture();
}

// Goes by the number in the selector, not by the grid's current row, and writes to every row of
// that shape. Colour and fill are stored this way, so its rows agree.
void ShapesPanel::writeShape(int col, const QString& text) {
    TextTable& t = m_editor.document().edit(PictureTable::Shapes);
    for (int r = 1; r < t.rowCount(); ++r)
        if (isShapeRow(t, r, m_number->value())) t.setCell(col, r, text);
    tableChanged();
}

// The controls show the shape whose head is `row`.
void ShapesPanel::showShape(int row) {
    const TextTable& t = m_editor.document().table(PictureTable::Shapes);
    ScopedFlag busy(m_editor.busyFlag());
    const QSignalBlocker b1(m_name), b2(m_border), b3(m_borderPen), b4(m_kind);
    m_name->setText(t.cell(0, row));
    // Column 9 holds "2" for a border, as borderToggled writes it; any other text shows the box
    // unticked.
    m_border->setChecked(t.cell(9, row) == QLatin1String("2"));
    if (const auto v = t.number(10, row)) m_borderPen->setValue(static_cast<int>(*v));
    // A colour value above 8 is a colour of the dialog: no button stands for it.
    const int colour = cellCode(t, 4, row);
    m_colours->setPressed(colour >= 1 && colour <= 8 ? colour : 0);
    m_fills->setPressed(cellCode(t, 5, row));
    if (const auto v = t.number(8, row)) m_kind->setValue(static_cast<int>(*v));
}

// The busy flag silences the grid while the cell is being set, so gridClicked is called by hand
// once the flag is released, to load the name.
void ShapesPanel::showPanel() {
    {
        ScopedFlag busy(m_editor.busyFlag());
        m_translation->setChecked(true);
        TextTable& t = m_editor.document().edit(PictureTable::Shapes);
        // A table with only its headings gets nine rows to fill in.
        if (t.rowCount() <= 1) t.setRowCount(10);
        tableChanged();
        // The kind can be chosen only while row 1 has no complete centre, that is, before a shape
        // stands there.
        m_kind->setEnabled(blank(t, 2, 1) || blank(t, 3, 1));
        m_colours->setPressed(kRed);
        m_fills->setPressed(kSolid);
        m_listBox->setVisible(true);
        m_attributesBox->setVisible(true);
        m_grid->setCurrentCell(2, 1);
        // The controls take over row 1 only if its number, colour, fill, border and pen are all
        // filled.
        const bool shapeOne =
            !blank(t, 1, 1) && !blank(t, 4, 1) && !blank(t, 5, 1) && !blank(t, 9, 1) && !blank(t, 10, 1);
        if (shapeOne)
            showShape(1);
        else
            setSpin(m_number, 1);
        setCaption(m_number->value());
    }
    gridClicked();
}

void ShapesPanel::pictureReplaced() {
    tableChanged();
    ScopedFlag busy(m_editor.busyFlag());
    const QSignalBlocker b1(m_number), b2(m_kind), b3(m_angle), b4(m_size), b5(m_border);
    // One number beyond the count stays open for a new shape: with 4 shapes the selector goes up
    // to 5.
    m_number->setMaximum(m_editor.document().header.shapeCount + 1);
    m_kind->setEnabled(true);
    m_kind->setValue(0);
    m_angle->setValue(0);
    m_size->setValue(100);
    m_border->setChecked(false);
    m_translation->setChecked(true);
}

// Leads the selector's number to a row: the head of that shape if it exists, otherwise a row where
// it can be started. A new row is prepared with a colour and an open kind; the shape itself is
// made by leftPress.
void ShapesPanel::shapeChosen() {
    if (m_number->text().trimmed().isEmpty()) return;
    const int n = m_number->value();
    TextTable& t = m_editor.document().edit(PictureTable::Shapes);
    // With 10 rows the last is row 9, so choosing number 12 adds one row.
    if (n > t.rowCount() - 1) t.setRowCount(t.rowCount() + 1);
    std::optional<int> found = shapeHeadOrFreeRow(t, n);
    if (!found) {
        // When neither a head nor a free row is found, a row is added at the end, so `row` is
        // valid from here on.
        t.setRowCount(t.rowCount() + 1);
        found = t.rowCount() - 1;
    }
    const int row = *found;
    // The model must learn of added rows before one of them can become current.
    tableChanged();
    selectRow(row);
    // Only a row of this shape with colour, fill, kind, border and pen filled has enough for
    // showShape; otherwise the controls get ready for a new shape.
    const bool exists = isShapeRow(t, row, n) && !blank(t, 4, row) && !blank(t, 5, row) &&
                        !blank(t, 8, row) && !blank(t, 9, row) && !blank(t, 10, row);
    if (exists) {
        showShape(row);
        m_kind->setEnabled(false); // an existing shape keeps its kind
    } else {
        m_kind->setEnabled(true);
        setSpin(m_size, 100);
    }
    if (blank(t, 2, row) || blank(t, 3, row)) {
        // The row waits for a new shape, red unless another colour is pressed.
        m_colours->setPressed(kRed);
        t.setCell(4, row, QString::number(kRed));
        tableChanged();
        m_kind->setEnabled(true);
    }
    setCaption(n);
    m_translation->setChecked(true);
    m_grid->setFocus();
}

void ShapesPanel::deleteShape() {
    const int n = m_number->value();
    PictureDocument& doc = m_editor.document();
    TextTable& t = doc.edit(PictureTable::Shapes);
    // The qualified name is needed: without it the member of the same name would hide the free
    // function. The row it returns becomes current below.
    const int free = presentation::deleteShape(t, n);
    // The count is the largest number in use, not the number of shapes: with shapes 1, 2 and 5 it
    // is 5, and the selector reaches 6.
    doc.header.shapeCount = largestShapeNumber(t);
    {
        // A lower maximum can change the value, and shapeChosen would then run in the middle of
        // the deletion.
        const QSignalBlocker block(m_number);
        m_number->setMaximum(doc.header.shapeCount + 1);
    }
    m_kind->setEnabled(true);
    setSpin(m_size, 100);
    tableChanged();
    selectRow(free);
    m_grid->setFocus();
    setCaption(n);
    redraw();
}

void ShapesPanel::zoom() {
    if (m_editor.busy()) return;
    TextTable& t = m_editor.document().edit(PictureTable::Shapes);
    // A result means that a cell could not be converted: its error is shown, and neither grid nor
    // picture is refreshed.
    if (const auto bad = zoomShape(t, m_number->value(), m_size->value())) {
        showError(conversionErrorText(*bad));
        return;
    }
    tableChanged();
    m_editor.redrawPicture();
}

void ShapesPanel::colourChosen(int code) {
    if (m_editor.busy()) return;
    writeShape(4, QString::number(code));
    m_editor.redrawPicture();
}

void ShapesPanel::colourDialog() {
    const TextTable& t = m_editor.document().table(PictureTable::Shapes);
    const auto current = t.number(4, selectedRow());
    // Column 4 holds either a button code up to 8 or a colour value of at most 24 bits. A code
    // such as 3 is no colour value, so the dialog then opens on 0, black; 255 is passed on as it
    // stands.
    const TColor initial = current && *current > 8 && *current < 16777216 ? TColor(*current) : 0;
    if (const auto chosen = ui().chooseColor(initial)) {
        const TColor value = *chosen & 0xFFFFFF;
        // Values up to 8 would be read back as colour codes; they are all
        // black, so black's code stands for them.
        if (value <= 8) {
            writeShape(4, QString::number(kBlack));
            m_colours->setPressed(kBlack);
        } else {
            writeShape(4, QString::number(value));
            // No button stands for a colour from the dialog, so none stays pressed.
            m_colours->setPressed(0);
        }
    }
    redraw();
}

void ShapesPanel::fillChosen(int code) {
    if (m_editor.busy()) return;
    writeShape(5, QString::number(code));
    m_editor.redrawPicture();
}

void ShapesPanel::borderToggled(bool on) {
    if (m_editor.busy()) return;
    writeCurrent(9, on ? QStringLiteral("2") : QStringLiteral("1"), true);
}

void ShapesPanel::borderPenChanged() {
    if (m_editor.busy() || m_borderPen->text().isEmpty()) return;
    writeCurrent(10, QString::number(m_borderPen->value()), true);
}

// The busy flag is not tested here. Code that sets the kind must therefore block the spin box's
// signals, as showShape and pictureReplaced do; otherwise the 0 of a reset would be written into
// the current row.
void ShapesPanel::kindChanged() {
    if (m_kind->text().isEmpty()) return;
    writeCurrent(8, QString::number(m_kind->value()), false);
}

void ShapesPanel::nameEdited() {
    if (m_editor.busy()) return;
    writeCurrent(0, m_name->text(), false);
}

// A changed number runs shapeChosen, which gives the focus to the grid, so it is taken back
// afterwards. At the maximum the number stays and the same shape remains selected.
void ShapesPanel::nameKeyUp() {
    m_number->setValue(m_number->value() + 1);
    m_name->setFocus();
}

// Only the name follows the grid's current row; the other controls change when a number is chosen.
void ShapesPanel::gridClicked() {
    if (m_editor.busy()) return;
    const QSignalBlocker block(m_name);
    m_name->setText(m_editor.document().table(PictureTable::Shapes).cell(0, selectedRow()));
}

void ShapesPanel::gridKeyUp(int key) {
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return;
    // Enter walks through the centre, then the offsets row by row.
    const int col = m_grid->currentTableCol(), row = selectedRow();
    if (col == 2) m_grid->setCurrentCell(3, row);
    if (col == 3 || col == 7) m_grid->setCurrentCell(6, row + 1);
    if (col == 6) m_grid->setCurrentCell(7, row);
    m_editor.redrawPicture();
}

// --- mouse editing -------------------------------------------------------------

void ShapesPanel::leftPress(MouseEditing& m, const MousePoint& at) {
    MouseState& s = m.state();
    PictureDocument& doc = m_editor.document();
    TextTable& t = doc.edit(PictureTable::Shapes);
    const WindowMapping mapping = m.mapping();
    int row = selectedRow();
    // With no current cell the selector's number gives the row, and row 1 serves if that finds
    // none.
    if (row < 1) row = shapeHeadOrFreeRow(t, m_number->value()).value_or(1);
    // Shapes show only on the object layer: a press so far beside it (below
    // the picture, in its margins) that no part of the new shape would reach
    // it makes no shape that nobody could see.
    if (blank(t, 2, row) || blank(t, 3, row)) {
        // A fifth of the size each way, rounded up: size 100 reaches 20 pixels, 101 reaches 21.
        // The absolute value makes -100 reach 20 as well.
        const int reach = int(std::ceil(std::abs(m_size->value()) / 5.0));
        const QRect extent(at.window - QPoint(reach, reach), at.window + QPoint(reach, reach));
        if (!extent.intersects(m.layerRect())) {
            // Clearing the flag makes move ignore the rest of this drag.
            s.leftDown = false;
            return;
        }
    }
    if (mode() == Mode::Rotation) {
        // Turning needs the selected shape's centre.
        const auto centre = cellPosition(t, 2, 3, row);
        const auto pixel = centre ? mapping.toWindow(centre->x(), centre->y()) : std::nullopt;
        // A centre that cannot be read or mapped ends the press before any cell is written, so
        // rotation mode starts no new shape.
        if (!pixel) {
            s.leftDown = false;
            return;
        }
        // Kept in window pixels for the whole drag, so that move can compare it directly with
        // pointer positions.
        s.rotationCentre = *pixel;
    }
    m_kind->setEnabled(false);
    // Only a row without a centre gets a new shape, built from the panel's controls around the
    // pressed point. A press with an existing shape selected leaves its cells to the drag.
    if (blank(t, 2, row) || blank(t, 3, row)) {
        NewShape shape;
        shape.number = m_number->value();
        shape.centre = at.axis;
        shape.colourCode = m_colours->pressedCode();
        shape.fillCode = m_fills->pressedCode();
        shape.border = m_border->isChecked();
        shape.borderPen = m_borderPen->value();
        shape.kind = m_kind->value();
        shape.size = m_size->value();
        shape.angle = m_angle->value();
        createShape(t, row, shape, mapping);
    }
    nameShapeRows(t);
    // Counted after the creation, so a new shape's number is included and the selector can go one
    // further.
    doc.header.shapeCount = largestShapeNumber(t);
    {
        const QSignalBlocker block(m_number);
        m_number->setMaximum(doc.header.shapeCount + 1);
    }
    tableChanged();
    // The head is looked up again by number after the edits above; the row used so far stands in
    // if none is found.
    const int head = shapeHeadOrFreeRow(t, m_number->value()).value_or(row);
    selectRow(head);
    // The vertex nearest to the press is the one that Modify pulls during the whole drag.
    s.nearestRow = nearestShapeVertex(t, head, mapping, at.window).row();
    s.lastPos = at.window;
    m.redrawUnlessBusy();
}

void ShapesPanel::move(MouseEditing& m, const MousePoint& at) {
    MouseState& s = m.state();
    if (!s.leftDown) return;
    TextTable& t = m_editor.document().edit(PictureTable::Shapes);
    const int head = selectedRow();
    if (head < 1) return;
    const int kind = m_kind->value();
    switch (mode()) {
    case Mode::Rotation: {
        m.setCursor(Qt::SizeAllCursor);
        if (!cellPosition(t, 2, 3, head)) return;
        const QPoint c = s.rotationCentre;
        // Only the direction of the movement counts; each move turns the shape by the same fixed
        // step. With the centre at (100, 100), going from (150, 100) to (150, 110) raises the
        // angle from 0 to about 0.2, so the step is positive.
        const double now = std::atan2(at.window.y() - c.y(), at.window.x() - c.x());
        const double before = std::atan2(s.lastPos.y() - c.y(), s.lastPos.x() - c.x());
        if (!rotateShape(t, head, kind, now > before ? kRotationStep : -kRotationStep)) return;
        break;
    }
    case Mode::Translation: {
        m.setCursor(Qt::PointingHandCursor);
        // The centre follows one move behind the pointer.
        const QPointF p = m.mapping().toAxis(s.lastPos);
        // Only the head's centre is rewritten. The other rows hold offsets, so the whole shape
        // follows.
        t.setCell(2, head, coordinateText(p.x()));
        t.setCell(3, head, coordinateText(p.y()));
        break;
    }
    case Mode::Modify:
        // If the shape cannot be changed, the move ends here without refreshing the grid or the
        // picture.
        if (!reshapeShape(t, head, kind, s.nearestRow, at.axis)) return;
        break;
    }
    // Stored after the switch, because turning and moving both need the previous position.
    s.lastPos = at.window;
    tableChanged();
    m.redrawUnlessBusy();
}

} // namespace tabulo::presentation
