/*
 * Keeps the point table, its grid and the attribute fields in step. User input arrives through the
 * signals connected in the constructor; the handlers write into the document's table, tell the
 * grid's model about it and redraw where the picture is affected. The editor's busy flag and
 * signal blockers keep values set by code from coming back as edits. A current row of 0 means that
 * no point is selected, and the table keeps a spare row after the counted points for typing the
 * next one.
 */
#include "presentation/ui/PointsPanel.h"

#include "presentation/core/PointTableEdits.h"
#include "presentation/ui/CodeButtons.h"
#include "presentation/ui/PictureGrid.h"
#include "presentation/ui/TNPres.h"
#include "presentation/ui/WindowParts.h"
#include "shared/core/UiServices.h"

#include <QCheckBox>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tabulo::presentation {

namespace {

const QString kPointCaption = QStringLiteral(" Point  ");

std::vector<CodeButton> markerButtons() {
    return {{QStringLiteral("ToolButton5"), QStringLiteral("\u25CB"), QStringLiteral("Kružnice")},
            {QStringLiteral("ToolButton14"), QStringLiteral("\u25CF"), QStringLiteral("Kruh")},
            {QStringLiteral("ToolButton15"), QStringLiteral("\u25A1"), QStringLiteral("Prázdný čtvereček")},
            {QStringLiteral("ToolButton16"), QStringLiteral("\u25A0"), QStringLiteral("Plný čtvereček")},
            {QStringLiteral("ToolButton17"), QStringLiteral("\u25B3"), QStringLiteral("Prázdný trojúhelník")},
            {QStringLiteral("ToolButton18"), QStringLiteral("\u25B2"), QStringLiteral("Plný trojúhelník")},
            {QStringLiteral("ToolButton19"), QStringLiteral("\u2715"), QStringLiteral("Křížek")}};
}

} // namespace

// Signals are connected only after ranges and starting values are set, so building the panel
// writes nothing into the table. Both boxes stay hidden until showPanel.
PointsPanel::PointsPanel(TNPres& editor, QWidget* parent) : QObject(parent), m_editor(editor) {
    PictureDocument& doc = editor.document();
    m_listBox = named(new QGroupBox(QStringLiteral(" Points x,y-values "), parent), "GroupBox8");
    auto* list = new QVBoxLayout(m_listBox);
    auto* bar = new QHBoxLayout;
    m_number = named(new QSpinBox(m_listBox), "SpinEdit19");
    m_number->setRange(1, 1000);
    m_number->setValue(1);
    bar->addWidget(new QLabel(QStringLiteral("No."), m_listBox));
    bar->addWidget(m_number);
    bar->addStretch();
    list->addLayout(bar);
    // One fixed column: the name in column 0 is typed in the name field, the other columns can be
    // edited in the grid.
    m_grid = named(new PictureGrid(doc, PictureTable::Points, 1, m_listBox), "StringGrid3");
    m_grid->allowRowMoving();
    list->addWidget(m_grid, 1);
    m_names = named(new QCheckBox(QStringLiteral("Names of points in picture"), m_listBox), "CheckBox3");
    list->addWidget(m_names);

    m_attributesBox = named(new QGroupBox(kPointCaption, parent), "GroupBox10");
    auto* grid = new QGridLayout(m_attributesBox);
    m_name = named(new QLineEdit(m_attributesBox), "Edit10");
    m_size = named(new QSpinBox(m_attributesBox), "SpinEdit7");
    m_size->setRange(0, 50);
    m_size->setValue(5);
    m_pen = named(new QSpinBox(m_attributesBox), "SpinEdit8");
    m_pen->setRange(1, 5);
    m_pen->setValue(1);
    grid->addWidget(new QLabel(QStringLiteral("Name"), m_attributesBox), 0, 0);
    grid->addWidget(m_name, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Size"), m_attributesBox), 1, 0);
    grid->addWidget(m_size, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("PenSize"), m_attributesBox), 2, 0);
    grid->addWidget(m_pen, 2, 1);
    m_colours = new CodeButtons("ToolBar2", colourCodeButtons(6), m_attributesBox);
    m_markers = new CodeButtons("ToolBar3", markerButtons(), m_attributesBox);
    grid->addWidget(new QLabel(QStringLiteral("Color"), m_attributesBox), 3, 0);
    grid->addWidget(m_colours, 3, 1);
    grid->addWidget(new QLabel(QStringLiteral("Style"), m_attributesBox), 4, 0);
    grid->addWidget(m_markers, 4, 1);

    for (QWidget* w : std::initializer_list<QWidget*>{m_number, m_names, m_name, m_size, m_pen})
        w->installEventFilter(&editor);
    connect(m_grid, &PictureGrid::escapePressed, &editor, &QDialog::reject);
    connect(m_grid, &PictureGrid::keyReleased, this, [this](int key) { gridKeyUp(key); });
    connect(m_grid, &PictureGrid::cellClicked, this, [this] { gridClicked(); });
    connect(m_number, &QSpinBox::valueChanged, this, [this] { numberChanged(); });
    connect(m_name, &QLineEdit::textChanged, this, [this] { nameEdited(); });
    // The line edit sends this signal for the keypad's Enter as well, so one key code stands for
    // both.
    connect(m_name, &QLineEdit::returnPressed, this, [this] { nameKeyUp(Qt::Key_Return); });
    connect(m_size, &QSpinBox::valueChanged, this, [this] {
        // A cleared field has no number to store, so column 4 keeps its last size.
        if (!m_editor.busy() && !m_size->text().isEmpty())
            writeCurrent(4, QString::number(m_size->value()), true);
    });
    connect(m_pen, &QSpinBox::valueChanged, this, [this] {
        if (!m_editor.busy() && !m_pen->text().isEmpty())
            writeCurrent(6, QString::number(m_pen->value()), true);
    });
    connect(m_colours, &CodeButtons::chosen, this, [this](int code) {
        if (!m_editor.busy()) writeCurrent(5, QString::number(code), true);
    });
    // Unlike a colour, a marker code is stored even while the editor is busy; only the redraw is
    // held back.
    connect(m_markers, &CodeButtons::chosen, this,
            [this](int code) { writeCurrent(3, QString::number(code), !m_editor.busy()); });
    connect(m_names, &QCheckBox::toggled, this, [this](bool on) { namesToggled(on); });

    m_listBox->setVisible(false);
    m_attributesBox->setVisible(false);
}

int PointsPanel::currentRow() const {
    return m_grid->currentTableRow();
}

void PointsPanel::setCaption(const QString& name) {
    m_attributesBox->setTitle(QStringLiteral(" Attributes of point ") + name + QStringLiteral(" "));
}

// Without a current cell the row is 0, the headings, and nothing is written. The model is told
// after the cell is set, so that the grid shows the new text.
void PointsPanel::writeCurrent(int col, const QString& text, bool redraw) {
    const int row = currentRow();
    if (row < 1) return;
    m_editor.document().edit(PictureTable::Points).setCell(col, row, text);
    m_grid->tableModel()->tableChanged();
    if (redraw) m_editor.redrawPicture();
}

// The blockers keep the loaded values from being written back through nameEdited and the spin box
// handlers. A size or pen cell that is no number leaves its spin box as it was. The spin box also
// holds to its range: a size of 60 in the table shows as 50, and the table keeps 60.
void PointsPanel::showAttributes(int row) {
    const TextTable& t = m_editor.document().table(PictureTable::Points);
    const QSignalBlocker b1(m_name), b2(m_size), b3(m_pen);
    setCaption(t.cell(0, row));
    m_name->setText(t.cell(0, row));
    m_markers->setPressed(cellCode(t, 3, row));
    if (const auto v = t.number(4, row)) m_size->setValue(static_cast<int>(*v));
    m_colours->setPressed(cellCode(t, 5, row));
    if (const auto v = t.number(6, row)) m_pen->setValue(static_cast<int>(*v));
}

// Enter walks from x to y and on to x of the next row. From column 1 of row 3 it goes to column 2;
// from there the table grows to at least 5 rows and column 1 of row 4 becomes current. Enter and
// the arrows also fill in defaults for the row reached; any other key only brings the count, table
// length and selector up to date.
void PointsPanel::gridKeyUp(int key) {
    if (m_editor.busy()) return;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const bool arrow =
        key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Right || key == Qt::Key_Down;
    PictureDocument& doc = m_editor.document();
    {
        // Moving the current cell below raises cellClicked; the flag makes gridClicked ignore it.
        // The block ends before the redraw at the bottom.
        ScopedFlag busy(m_editor.busyFlag());
        setCaption(doc.table(PictureTable::Points).cell(0, currentRow()));
        if (enter || arrow) {
            if (enter) {
                const int row = std::max(1, currentRow());
                if (m_grid->currentTableCol() == 1) {
                    m_grid->setCurrentCell(2, row);
                } else {
                    TextTable& t = doc.edit(PictureTable::Points);
                    // Row + 1 has to exist before it can become current, and the model must know
                    // of it, hence tableChanged before setCurrentCell.
                    if (t.rowCount() < row + 2) t.setRowCount(row + 2);
                    m_grid->tableModel()->tableChanged();
                    m_grid->setCurrentCell(1, row + 1);
                }
            }
            // Read again, because Enter may have moved on: the defaults belong to the row now
            // current, not to the one just left.
            const int row = currentRow();
            if (row >= 1) {
                fillNewPointDefaults(doc.edit(PictureTable::Points), row);
                m_grid->tableModel()->tableChanged();
                showAttributes(row);
            }
        }
        TextTable& t = doc.edit(PictureTable::Points);
        doc.pointCount = countCompletePoints(t);
        // Taken before the table is cut, since removed rows can take the current cell with them.
        const int row = currentRow();
        const int col = m_grid->currentTableCol();
        // Heading, complete points and one row for the next point: 3 points give 5 rows, with row
        // 4 free.
        t.setRowCount(std::max(doc.pointCount + 2, 2));
        m_grid->tableModel()->tableChanged();
        // A cell cut off with its row moves to the last remaining row, and never into column 0,
        // which belongs to the name field.
        if (row >= t.rowCount()) m_grid->setCurrentCell(std::max(1, col), t.rowCount() - 1);
        const QSignalBlocker block(m_number);
        // One more than the points, so the selector can reach the free row. Blocked, as a changed
        // value would run numberChanged.
        m_number->setMaximum(doc.pointCount + 1);
        m_number->setValue(currentRow());
    }
    if (enter) m_editor.redrawPicture();
}

// Loads the fields only from a complete point; on a row still being typed they keep what they
// show.
void PointsPanel::gridClicked() {
    if (m_editor.busy()) return;
    const int row = currentRow();
    const TextTable& t = m_editor.document().table(PictureTable::Points);
    if (row < 1 || !isCompletePoint(t, row)) return;
    ScopedFlag busy(m_editor.busyFlag());
    showAttributes(row);
    const QSignalBlocker block(m_number);
    // The number of the last table row: 5 rows allow numbers up to 4.
    m_number->setMaximum(std::max(1, t.rowCount() - 1));
    m_number->setValue(row);
}

// The table is compacted before the number is used, so the row selected at the end is a row of the
// compacted table.
void PointsPanel::numberChanged() {
    if (m_editor.busy()) return;
    PictureDocument& doc = m_editor.document();
    const int n = compactPoints(doc.edit(PictureTable::Points));
    doc.pointCount = n;
    m_grid->tableModel()->tableChanged();
    {
        const QSignalBlocker block(m_number);
        // A lower maximum can pull the value down, which would run this handler again inside
        // itself. With 4 points and the selector at 6, the value becomes 5, and that is what the
        // caption and the row below use.
        m_number->setMaximum(n + 1);
    }
    setCaption(QString::number(m_number->value()));
    if (!m_number->text().isEmpty()) {
        m_grid->setFocus();
        // The busy flag is not set here, so a change of cell reaches gridClicked, which loads the
        // fields if the point is complete.
        m_grid->setCurrentCell(std::max(1, m_grid->currentTableCol()), m_number->value());
    }
}

void PointsPanel::nameEdited() {
    if (m_editor.busy()) return;
    writeCurrent(0, m_name->text(), false);
}

// Raising the number runs numberChanged, which moves the grid to the next row; at the maximum the
// number stays and so does the row. The name is then loaded with signals blocked, or nameEdited
// would store it again. Focus comes back last, because numberChanged gives it to the grid.
void PointsPanel::nameKeyUp(int key) {
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return;
    m_number->setValue(m_number->value() + 1);
    {
        const QSignalBlocker block(m_name);
        m_name->setText(m_editor.document().table(PictureTable::Points).cell(0, m_number->value()));
    }
    m_name->setFocus();
}

void PointsPanel::namesToggled(bool shown) {
    if (m_editor.busy()) return;
    PictureDocument& doc = m_editor.document();
    if (shown) {
        NamePlacement place{m_editor.renderer().frame(), m_editor.renderer().mapping(), m_editor.scale()};
        QFont font(QStringLiteral("Arial"));
        // Qt refuses point sizes of 0 and below, so the header's size is raised to at least 1.
        font.setPointSize(std::max(1, doc.header.axisFontSize));
        const QFontMetrics metrics(font);
        const NameMeasure measure{[&](QChar c) { return metrics.horizontalAdvance(c); },
                                  [&](const QString&) { return metrics.height(); }};
        const PointNamesResult added =
            addPointNameTexts(doc.table(PictureTable::Points), doc.edit(PictureTable::Texts),
                              doc.header.textCount, place, measure);
        if (!added.ok) {
            showError(added.error);
            // Unticking the box with its signal live would enter the removal branch. The return
            // leaves the text count and the shown flag as they were.
            const QSignalBlocker block(m_names);
            m_names->setChecked(false);
            return;
        }
        doc.header.textCount = added.textCount;
    } else {
        doc.header.textCount = removePointNameTexts(doc.edit(PictureTable::Texts));
    }
    doc.pointNamesShown = shown;
    m_editor.textCountChanged();
    m_editor.redrawPicture();
}

// Changing the cell can already load all the fields through gridClicked. Name and size are then
// set here for an incomplete point too, with signals blocked so that they are not written back.
void PointsPanel::selectPoint(int row) {
    const TextTable& t = m_editor.document().table(PictureTable::Points);
    m_grid->setCurrentCell(std::max(1, m_grid->currentTableCol()), row);
    {
        const QSignalBlocker b1(m_name), b2(m_size);
        m_name->setText(t.cell(0, row));
        if (const auto v = t.number(4, row)) m_size->setValue(static_cast<int>(*v));
    }
    m_grid->setFocus();
}

// The busy flag covers the whole set-up and is released on the early return as well. With no
// points both boxes are visible by then, but no cell has been made current.
bool PointsPanel::showPanel() {
    PictureDocument& doc = m_editor.document();
    {
        ScopedFlag busy(m_editor.busyFlag());
        doc.edit(PictureTable::Points).setRowCount(doc.pointCount + 2);
        m_grid->tableModel()->tableChanged();
        {
            const QSignalBlocker block(m_number);
            m_number->setMaximum(doc.pointCount + 1);
        }
        m_listBox->setVisible(true);
        m_attributesBox->setVisible(true);
        if (doc.pointCount == 0) return false;
        m_grid->setFocus();
        int row = std::max(1, currentRow());
        // A current row beyond the resized table falls back to the first point.
        if (row >= doc.table(PictureTable::Points).rowCount()) row = 1;
        m_grid->setCurrentCell(1, row);
        const TextTable& t = doc.table(PictureTable::Points);
        setCaption(t.cell(0, row));
        bool filled = !t.isCellEmpty(0, row);
        // Marker, size, colour and pen (columns 3 to 6) and the name must all be filled before the
        // fields take them over; otherwise only the caption changes.
        for (int c = 3; c <= 6; ++c)
            filled = filled && !t.isCellEmpty(c, row);
        if (filled) showAttributes(row);
    }
    return true;
}

void PointsPanel::pictureReplaced() {
    const PictureDocument& doc = m_editor.document();
    m_grid->tableModel()->tableChanged();
    // With the signal live, a change of the names box would run namesToggled and add or remove
    // texts in the picture just put in place.
    const QSignalBlocker b1(m_names), b2(m_number);
    m_names->setChecked(doc.pointNamesShown);
    m_number->setMaximum(doc.pointCount + 1);
}

} // namespace tabulo::presentation
