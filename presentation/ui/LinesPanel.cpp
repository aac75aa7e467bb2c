/*
 * Runs the line controls of the picture editor in two modes that share one attributes box: point
 * lines, edited in a grid, and function lines, computed from a formula in a memo. A change in a
 * control is written to the document's table for the current mode, and most such changes then
 * redraw the picture. Filling the controls from a table must not count as an edit, so it happens
 * under signal blockers or the editor's busy flag, which many handlers test first. The selectors'
 * upper limits follow the line counts and must be renewed whenever lines come or go.
 */
#include "presentation/ui/LinesPanel.h"

#include "presentation/core/FunctionLineCalc.h"
#include "presentation/core/LineTableEdits.h"
#include "presentation/ui/CodeButtons.h"
#include "presentation/ui/PictureGrid.h"
#include "presentation/ui/TNPres.h"
#include "presentation/ui/WindowParts.h"
#include "shared/core/NumberText.h"
#include "shared/core/TextHelpers.h"
#include "shared/core/UiServices.h"
#include "shared/ui/BackgroundRun.h"
#include "shared/userfn/UserFunctionCompiler.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tabulo::presentation {

namespace {

const QString kNewFormula = QStringLiteral("Result:=   ;");

// The place in the list is the style code stored in column 8. No colour is given, so the buttons
// show their captions.
std::vector<CodeButton> styleButtons() {
    return {{QStringLiteral("ToolButton28"), QStringLiteral("\u2014"), QStringLiteral("Plná čára")},
            {QStringLiteral("ToolButton29"), QStringLiteral("- -"), QStringLiteral("čárkovaná čára")},
            {QStringLiteral("ToolButton30"), QStringLiteral("\u00B7\u00B7\u00B7"),
             QStringLiteral("Tečkovaná čára")},
            {QStringLiteral("ToolButton31"), QStringLiteral("-\u00B7-"), QStringLiteral("Čerchovaná čára")}};
}

// The place in the list is the kind code in column 10: 1 polyline, 2 Bezier, 3 spline, 4 cyclic
// Bezier. Both kindChosen and the mouse handling compare against these numbers, so the order must
// not change.
std::vector<CodeButton> kindButtons() {
    return {{QStringLiteral("ToolButton32"), QStringLiteral("\u2571\u2572"), QStringLiteral("Lomená čára")},
            {QStringLiteral("ToolButton33"), QStringLiteral("\u223F"), QStringLiteral("Bézierova křivka")},
            {QStringLiteral("ToolButton34"), QStringLiteral("S"), QStringLiteral("Splajn")},
            {QStringLiteral("ToolButton51"), QStringLiteral("\u25EF"),
             QStringLiteral("Cyklická Bézierova křivka")}};
}

// The pen colour of a colour button: the renderer's colours but green for 5.
TColor linePenColourOf(int code) {
    // TColor keeps red in the low byte and blue in the high one, so 0x0000FF is red and 0xFF0000
    // is blue.
    static constexpr TColor kColours[] = {0xFFFFFF, 0x00FFFF, 0x0000FF, 0xFF0000,
                                          0x008000, 0xFF00FF, 0xFFFF00, 0x000000};
    // A code outside 1 to 8 gives 0, the same black as code 8.
    return code >= 1 && code <= 8 ? kColours[code - 1] : 0;
}

// An auto-exclusive radio button that is checked refuses to be unchecked, so the property is
// switched off for the moment of the change. The toggled signals this sends carry false, which the
// panel's handlers ignore.
void releaseAll(std::initializer_list<QRadioButton*> buttons) {
    for (QRadioButton* b : buttons) {
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(true);
    }
}

} // namespace

// Starting values are set before the signals are connected, so building the panel runs none of its
// handlers and writes nothing to the tables. The editor is kept by reference and has to outlive
// the panel.
LinesPanel::LinesPanel(TNPres& editor, QWidget* parent) : QObject(parent), m_editor(editor) {
    PictureDocument& doc = editor.document();
    m_listBox =
        named(new QGroupBox(QStringLiteral(" Lines, PictPoints or HidePoints "), parent), "GroupBox7");
    auto* list = new QVBoxLayout(m_listBox);
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("No."), m_listBox));
    m_line = named(new QSpinBox(m_listBox), "SpinEdit9");
    m_line->setRange(1, 200);
    m_function = named(new QSpinBox(m_listBox), "SpinEdit20");
    m_function->setRange(1, 20);
    m_function->setVisible(false);
    bar->addWidget(m_line);
    bar->addWidget(m_function);
    m_pictPoints = named(new QRadioButton(QStringLiteral("PictPoints "), m_listBox), "RadioButton21");
    m_pictPoints->setToolTip(QStringLiteral("Čára prochází zobrazenými body"));
    m_hidePoints = named(new QRadioButton(QStringLiteral("HidePoints "), m_listBox), "RadioButton22");
    m_hidePoints->setToolTip(QStringLiteral("Čára prochází skrytými body"));
    m_functionMode = named(new QRadioButton(QStringLiteral("Function"), m_listBox), "RadioButton23");
    bar->addWidget(m_pictPoints);
    bar->addWidget(m_hidePoints);
    bar->addWidget(m_functionMode);
    m_button = fieldSafeButton(QStringLiteral("Del"), "Button8", m_listBox);
    bar->addWidget(m_button);
    list->addLayout(bar);
    m_grid = named(new PictureGrid(doc, PictureTable::Lines, 2, m_listBox), "StringGrid4");
    list->addWidget(m_grid, 1);
    m_memo = named(new QPlainTextEdit(m_listBox), "Memo1");
    m_memo->setPlainText(kNewFormula);
    m_memo->setVisible(false);
    list->addWidget(m_memo);
    auto* range = new QHBoxLayout;
    m_xBeginLabel = new QLabel(QStringLiteral("xBegin"), m_listBox);
    m_xBegin = named(new QLineEdit(QStringLiteral("1"), m_listBox), "Edit12");
    m_xEndLabel = new QLabel(QStringLiteral("xEnd"), m_listBox);
    m_xEnd = named(new QLineEdit(QStringLiteral("10"), m_listBox), "Edit13");
    // The element type is spelled out because the list mixes labels and edit fields, and no common
    // type could be deduced from them.
    for (QWidget* w : std::initializer_list<QWidget*>{m_xBeginLabel, m_xBegin, m_xEndLabel, m_xEnd}) {
        range->addWidget(w);
        w->setVisible(false);
    }
    list->addLayout(range);

    m_attributesBox = named(new QGroupBox(QStringLiteral(" Line "), parent), "GroupBox13");
    auto* grid = new QGridLayout(m_attributesBox);
    m_name = named(new QLineEdit(m_attributesBox), "Edit11");
    m_pen = named(new QSpinBox(m_attributesBox), "SpinEdit11");
    m_pen->setRange(1, 5);
    m_size = named(new QSpinBox(m_attributesBox), "SpinEdit10");
    m_size->setRange(1, 50);
    m_size->setValue(5);
    m_size->setVisible(false);
    grid->addWidget(new QLabel(QStringLiteral("Name"), m_attributesBox), 0, 0);
    grid->addWidget(m_name, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("PenSize"), m_attributesBox), 1, 0);
    grid->addWidget(m_pen, 1, 1);
    m_colours = new CodeButtons("ToolBar4", colourCodeButtons(20), m_attributesBox);
    m_styles = new CodeButtons("ToolBar5", styleButtons(), m_attributesBox);
    grid->addWidget(new QLabel(QStringLiteral("Color"), m_attributesBox), 2, 0);
    grid->addWidget(m_colours, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Style"), m_attributesBox), 3, 0);
    grid->addWidget(m_styles, 3, 1);
    m_kindPanel = named(new QWidget(m_attributesBox), "Panel6");
    auto* kindLayout = new QHBoxLayout(m_kindPanel);
    kindLayout->setContentsMargins(0, 0, 0, 0);
    kindLayout->addWidget(new QLabel(QStringLiteral("Type"), m_kindPanel));
    m_kinds = new CodeButtons("ToolBar6", kindButtons(), m_kindPanel);
    kindLayout->addWidget(m_kinds, 1);
    grid->addWidget(m_kindPanel, 4, 0, 1, 2);
    m_colours->setPressed(8);
    m_styles->setPressed(1);

    // A "," typed into the range fields enters ".".
    for (QWidget* w : std::initializer_list<QWidget*>{m_xBegin, m_xEnd})
        w->installEventFilter(&editor);
    connect(m_grid, &PictureGrid::escapePressed, &editor, &QDialog::reject);
    connect(m_grid, &PictureGrid::keyReleased, this, [this](int key) { gridKeyUp(key); });
    connect(m_grid, &PictureGrid::cellClicked, this, [this] { gridClicked(); });
    connect(m_line, &QSpinBox::valueChanged, this, [this] { lineChanged(); });
    connect(m_function, &QSpinBox::valueChanged, this, [this] { functionChanged(); });
    // Changing the mode makes two buttons toggle, one off and one on; only the one going on sets
    // up its mode.
    connect(m_pictPoints, &QRadioButton::toggled, this, [this](bool on) {
        if (on) pointModeChosen(true);
    });
    connect(m_hidePoints, &QRadioButton::toggled, this, [this](bool on) {
        if (on) pointModeChosen(false);
    });
    connect(m_functionMode, &QRadioButton::toggled, this, [this](bool on) {
        if (on) functionModeChosen();
    });
    connect(m_button, &QPushButton::clicked, this, [this] { buttonClicked(); });
    // Only the user's edits rename a line or store a formula: the fields are
    // filled from the tables under blockers.
    connect(m_name, &QLineEdit::textEdited, this, [this] { nameEdited(); });
    connect(m_name, &QLineEdit::returnPressed, this, [this] { nameKeyUp(Qt::Key_Return); });
    connect(m_pen, &QSpinBox::valueChanged, this, [this] { penChanged(); });
    connect(m_colours, &CodeButtons::chosen, this, [this](int code) { colourChosen(code); });
    connect(m_styles, &CodeButtons::chosen, this, [this](int code) { styleChosen(code); });
    connect(m_kinds, &CodeButtons::chosen, this, [this](int code) { kindChosen(code); });
    connect(m_memo, &QPlainTextEdit::textChanged, this, [this] { memoEdited(); });
    // 12 and 13 are the columns for the start and end of the range in the function table.
    connect(m_xBegin, &QLineEdit::textEdited, this, [this] { rangeEdited(12); });
    connect(m_xEnd, &QLineEdit::textEdited, this, [this] { rangeEdited(13); });

    m_listBox->setVisible(false);
    m_attributesBox->setVisible(false);
}

// isHidden tells whether this widget itself was hidden, so the answer is right even while the
// surrounding box is not shown. The radio buttons could not tell, since showPanel leaves all three
// released.
bool LinesPanel::inFunctionMode() const {
    return !m_function->isHidden();
}

void LinesPanel::setCaption(int number) {
    m_attributesBox->setTitle(QStringLiteral(" Attributes of line ") + QString::number(number) +
                              QStringLiteral(" "));
}

// Code here edits the lines table directly, past the grid's model, which therefore has to be told
// afterwards.
void LinesPanel::lineTableChanged() {
    m_grid->tableModel()->tableChanged();
}

// One closing line break does not count as a further line: "a" and "a" plus a break both give one
// line. A memo holding just a break gives one empty line, so it is not empty for memoEdited.
QStringList LinesPanel::memoLines() const {
    const QString text = m_memo->toPlainText();
    if (text.isEmpty()) return {};
    QStringList lines = text.split(QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n'))) lines.removeLast();
    return lines;
}

void LinesPanel::setMemoText(const QString& text) {
    // One call under a blocker: loading a formula is no edit of the user's.
    const QSignalBlocker block(m_memo);
    m_memo->setPlainText(text);
}

// Column 14 is addressed by the line number itself, whereas the other fields of a function line
// stand in the row given by functionLineFirstRow. With no stored text the memo keeps what it
// shows.
void LinesPanel::loadFunctionText(int line) {
    const QString stored = m_editor.document().table(PictureTable::FunctionLines).cell(14, line);
    if (stored.isEmpty()) return;
    setMemoText(functionTextLines(stored).join(QLatin1Char('\n')));
}

void LinesPanel::storeFunctionText(int line) {
    TextTable& f = m_editor.document().edit(PictureTable::FunctionLines);
    // Row indexes start at 0, so writing to row 4 needs at least 5 rows.
    if (f.rowCount() <= line) f.setRowCount(line + 1);
    f.setCell(14, line, functionTextOf(memoLines()));
}

// Fills the attribute controls from one table row without writing back: the name and pen are
// blocked, and setPressed emits nothing. A cell without a usable code releases its buttons, while
// a pen cell without a number leaves the old pen size standing.
void LinesPanel::showLineAttributes(int row) {
    const TextTable& t = m_editor.document().table(PictureTable::Lines);
    ScopedFlag busy(m_editor.busyFlag());
    const QSignalBlocker b1(m_name), b2(m_pen);
    m_name->setText(t.cell(0, row));
    m_styles->setPressed(cellCode(t, 8, row));
    const int colour = cellCode(t, 9, row);
    m_colours->setPressed(colour);
    // A colour code outside 1 to 8 leaves the last valid pen colour in place.
    if (colour >= 1 && colour <= 8) m_linePenColour = linePenColourOf(colour);
    m_kinds->setPressed(cellCode(t, 10, row));
    if (const auto v = t.number(11, row)) m_pen->setValue(static_cast<int>(*v));
}

// The mode picks both the table and the selector that names the line, so the pen, colour and style
// handlers need no case of their own for function lines.
void LinesPanel::setSelectedLineCells(int col, const QString& text) {
    if (inFunctionMode())
        setLineCells(m_editor.document().edit(PictureTable::FunctionLines), m_function->value(), col, text);
    else
        setLineCells(m_editor.document().edit(PictureTable::Lines), m_line->value(), col, text);
    lineTableChanged();
}

// --- point lines ---------------------------------------------------------------------

void LinesPanel::gridKeyUp(int key) {
    // Enter in the x column moves on to y of the same row; from another column it goes to x of the
    // next row. The row is given to the selected line first, so typing points one after another
    // extends that line.
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return;
    const int row = m_grid->currentTableRow();
    if (row < 1) return;
    PictureDocument& doc = m_editor.document();
    TextTable& t = doc.edit(PictureTable::Lines);
    assignRowToLine(t, row, m_line->value());
    if (m_grid->currentTableCol() == 2) {
        lineTableChanged();
        m_grid->setCurrentCell(3, row);
    } else {
        // The next row must exist before the cursor can go there: from row 5 the cursor moves to
        // row 6, which takes 7 rows.
        if (t.rowCount() < row + 2) t.setRowCount(row + 2);
        lineTableChanged();
        m_grid->setCurrentCell(2, row + 1);
    }
    const LineRecount c = recountLines(t);
    doc.header.lineCount = c.lineCount;
    {
        // Lowering the limit can clamp the number, and without the blocker that would run
        // lineChanged and move the cursor.
        const QSignalBlocker block(m_line);
        m_line->setMaximum(std::min(200, c.lineCount + 1));
    }
    // The cursor is read before the table is trimmed, because the trim can remove its row. Two
    // free rows stay below the last point: with it in row 5 the table keeps 8 rows, 0 to 7, and a
    // cursor beyond them is put in row 7.
    const int current = m_grid->currentTableRow(), col = m_grid->currentTableCol();
    t.setRowCount(c.lastPointRow + 3);
    lineTableChanged();
    if (current >= t.rowCount()) m_grid->setCurrentCell(col, t.rowCount() - 1);
    if (!m_editor.busy()) m_editor.redrawPicture();
}

void LinesPanel::gridClicked() {
    if (m_editor.busy()) return;
    const int row = m_grid->currentTableRow();
    if (row < 1) return;
    const QSignalBlocker block(m_name);
    m_name->setText(m_editor.document().table(PictureTable::Lines).cell(0, row));
}

void LinesPanel::lineChanged() {
    setCaption(m_line->value());
    // An emptied spin box still has a value, so the text is tested as well; nothing is selected
    // while the field is blank.
    if (m_editor.busy() || m_line->text().isEmpty()) return;
    selectLine(m_line->value(), 1, true);
}

// Moves the grid to line n, or to a free row if the line has no points yet. The table is first
// extended when n reaches its last row: n = 10 in a table of 11 rows adds extraRows. findLineRow
// gets grow and runs before the grid is refreshed, so the grid knows any row it may add.
void LinesPanel::selectLine(int n, int extraRows, bool grow) {
    TextTable& t = m_editor.document().edit(PictureTable::Lines);
    if (n >= t.rowCount() - 1) t.setRowCount(t.rowCount() + extraRows);
    const int row = findLineRow(t, n, grow);
    lineTableChanged();
    {
        // The busy flag keeps handlers that test it from treating this cursor move as the user's.
        ScopedFlag busy(m_editor.busyFlag());
        m_grid->setCurrentCell(2, row);
    }
    m_grid->setFocus();
    // A new number shows nothing: its free row waits for x and y.
    if (t.cell(1, row) == QString::number(n)) showLineAttributes(row);
}

void LinesPanel::pointModeChosen(bool pictPoints) {
    m_line->setVisible(true);
    m_kindPanel->setVisible(true);
    // Hiding this selector is what ends function mode, as inFunctionMode looks at nothing else.
    m_function->setVisible(false);
    m_listBox->setTitle(QStringLiteral(" PictPoints or HidePoints "));
    for (QWidget* w : std::initializer_list<QWidget*>{m_memo, m_xBeginLabel, m_xBegin, m_xEndLabel, m_xEnd})
        w->setVisible(false);
    m_grid->setVisible(true);
    m_button->setText(QStringLiteral("Del"));
    m_grid->setFocus();
    // Here a missing line does not ask findLineRow to grow the table, unlike a change of the
    // number in lineChanged.
    if (!m_line->text().isEmpty()) selectLine(m_line->value(), pictPoints ? 2 : 1, false);
}

void LinesPanel::nameEdited() {
    if (inFunctionMode()) {
        TextTable& f = m_editor.document().edit(PictureTable::FunctionLines);
        // A function line keeps its name in its first row only, and the row is created if the
        // table is too short.
        const int r = functionLineFirstRow(m_function->value());
        if (f.rowCount() <= r) f.setRowCount(r + 1);
        f.setCell(0, r, m_name->text());
    } else {
        setLineCells(m_editor.document().edit(PictureTable::Lines), m_line->value(), 0, m_name->text());
        lineTableChanged();
    }
}

void LinesPanel::nameKeyUp(int key) {
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return;
    QSpinBox* selector = m_functionMode->isChecked() ? m_function : m_line;
    // Enter in the name field goes on to the next line. At the selector's limit the value is
    // clamped and stays as it is.
    selector->setValue(selector->value() + 1);
    // Selecting a point line gives the focus to the grid, so it is fetched back for the next name.
    m_name->setFocus();
}

void LinesPanel::penChanged() {
    if (m_editor.busy() || m_pen->text().isEmpty()) return;
    // The pen range is 1 to 5, so the first character is the whole number.
    setSelectedLineCells(11, m_pen->text().left(1));
    m_editor.redrawPicture();
}

void LinesPanel::colourChosen(int code) {
    if (m_editor.busy()) return;
    setSelectedLineCells(9, QString::number(code));
    m_linePenColour = linePenColourOf(code);
    m_editor.redrawPicture();
}

void LinesPanel::styleChosen(int code) {
    if (m_editor.busy()) return;
    setSelectedLineCells(8, QString::number(code));
    m_editor.redrawPicture();
}

void LinesPanel::kindChosen(int code) {
    // Kinds apply to point lines only; function lines have no kind buttons, as their panel is
    // hidden in that mode.
    if (m_editor.busy() || inFunctionMode()) return;
    TextTable& t = m_editor.document().edit(PictureTable::Lines);
    bool redraw = true;
    if (code == 2 || code == 4) {
        QString error;
        // The Bezier kinds go through setBezierKind, which may report an error and whose result
        // decides about the redraw. Kinds 1 and 3 just write the code into column 10.
        redraw = setBezierKind(t, m_line->value(), QString::number(code), &error);
        if (!error.isEmpty()) showError(error);
    } else {
        setLineCells(t, m_line->value(), 10, QString::number(code));
    }
    lineTableChanged();
    if (redraw) m_editor.redrawPicture();
}

void LinesPanel::deleteLine() {
    PictureDocument& doc = m_editor.document();
    // The namespace is needed because this method's own name hides the free function that does the
    // work on the table.
    const LineDeletion d = presentation::deleteLine(doc.edit(PictureTable::Lines), m_line->value());
    doc.header.lineCount = d.lineCount;
    {
        const QSignalBlocker block(m_line);
        m_line->setMaximum(std::min(200, d.lineCount + 1));
    }
    lineTableChanged();
    {
        ScopedFlag busy(m_editor.busyFlag());
        // The column is kept but not below 2, so the cursor lands on a coordinate and not on the
        // name or the line number.
        m_grid->setCurrentCell(std::max(2, m_grid->currentTableCol()), d.currentRow);
    }
    if (!m_editor.busy()) m_editor.redrawPicture();
    m_grid->setFocus();
}

// After showPanel no mode button is checked, and the button then does nothing until one is chosen.
void LinesPanel::buttonClicked() {
    if (m_functionMode->isChecked())
        calculateFunction();
    else if (m_pictPoints->isChecked() || m_hidePoints->isChecked())
        deleteLine();
}

// --- function lines --------------------------------------------------------------------

void LinesPanel::functionModeChosen() {
    // The flag covers the whole switch, so filling the fields below runs no edit handler that
    // tests it.
    ScopedFlag busy(m_editor.busyFlag());
    m_kindPanel->setVisible(false);
    m_line->setVisible(false);
    m_function->setVisible(true);
    m_listBox->setTitle(QStringLiteral(" Lines, Functions "));
    // The height is taken while the grid is still shown: a grid 300 pixels high gives the memo at
    // least 210.
    m_memo->setMinimumHeight(m_grid->height() * 7 / 10);
    m_grid->setVisible(false);
    for (QWidget* w : std::initializer_list<QWidget*>{m_memo, m_xBeginLabel, m_xBegin, m_xEndLabel, m_xEnd})
        w->setVisible(true);
    m_button->setText(QStringLiteral("Calc"));
    if (!m_function->text().isEmpty()) {
        const int n = m_function->value();
        TextTable& f = m_editor.document().edit(PictureTable::FunctionLines);
        const int r = functionLineFirstRow(n);
        if (f.rowCount() < r + 1) f.setRowCount(r + 1);
        const QString formula = f.cell(14, n);
        // Tells whether the listed cells of the line's first row are all filled and its formula is
        // too.
        const auto filled = [&](std::initializer_list<int> cols) {
            for (int c : cols)
                if (f.isCellEmpty(c, r)) return false;
            return !formula.isEmpty();
        };
        if (filled({11, 12, 13})) loadFunctionFields(n);
        if (filled({8, 9, 11, 12, 13})) {
            // The row's own number must match before its style and colour are shown, so values in
            // a row not marked as line n are not taken for that line's.
            if (f.cell(1, r) == QString::number(n)) {
                m_styles->setPressed(cellCode(f, 8, r));
                m_colours->setPressed(cellCode(f, 9, r));
                loadFunctionFields(n);
            }
        } else {
            // A new function line's defaults.
            f.setCell(8, r, QStringLiteral("1"));
            m_styles->setPressed(1);
            f.setCell(9, r, QStringLiteral("8"));
            m_colours->setPressed(8);
            f.setCell(0, r, QString());
            f.setCell(11, r, QStringLiteral("1"));
            f.setCell(12, r, QStringLiteral("0"));
            f.setCell(13, r, QStringLiteral("10"));
            const QSignalBlocker b1(m_pen), b2(m_name), b3(m_xBegin), b4(m_xEnd);
            m_name->clear();
            m_pen->setValue(1);
            m_xBegin->setText(QStringLiteral("0"));
            m_xEnd->setText(QStringLiteral("10"));
        }
    }
    m_memo->setFocus();
}

// Reads pen, name and range from the line's first row and the formula from row n, under blockers
// so that nothing is written back. A missing pen number leaves the pen field as it was.
void LinesPanel::loadFunctionFields(int n) {
    const TextTable& f = m_editor.document().table(PictureTable::FunctionLines);
    const int r = functionLineFirstRow(n);
    const QSignalBlocker b1(m_pen), b2(m_name), b3(m_xBegin), b4(m_xEnd);
    if (const auto v = f.number(11, r)) m_pen->setValue(static_cast<int>(*v));
    m_name->setText(f.cell(0, r));
    m_xBegin->setText(f.cell(12, r));
    m_xEnd->setText(f.cell(13, r));
    loadFunctionText(n);
}

// Shows function line n after its number changed. A line without a formula or pen gets the
// starting formula and an empty name, while pen, range and buttons keep what the previous line
// showed and serve as a start for the new one. The starting formula is set through setMemoText and
// so is not stored as an edit.
void LinesPanel::showFunctionLine(int n) {
    ScopedFlag busy(m_editor.busyFlag());
    TextTable& f = m_editor.document().edit(PictureTable::FunctionLines);
    const int r = functionLineFirstRow(n);
    if (f.rowCount() < r + 1) f.setRowCount(r + 1);
    if (!StripBlanks(f.cell(14, n)).isEmpty() && !f.isCellEmpty(11, r)) {
        loadFunctionFields(n);
    } else {
        setMemoText(kNewFormula);
        const QSignalBlocker block(m_name);
        m_name->clear();
    }
    // The number is in its cell once the line is marked as n; then style and colour belong to it
    // and are shown too.
    if (f.cell(1, r) == QString::number(n)) {
        m_styles->setPressed(cellCode(f, 8, r));
        m_colours->setPressed(cellCode(f, 9, r));
        loadFunctionFields(n);
    }
}

void LinesPanel::functionChanged() {
    setCaption(m_function->value());
    if (m_function->text().isEmpty()) return;
    showFunctionLine(m_function->value());
}

// Takes the count from the table, so it has to run after the table was changed. The selector then
// reaches one past the last line: 2 lines allow 3, and never more than 20.
void LinesPanel::recountFunctionLines() {
    PictureDocument& doc = m_editor.document();
    doc.header.functionLineCount = functionLineCount(doc.table(PictureTable::FunctionLines));
    const QSignalBlocker block(m_function);
    m_function->setMaximum(std::min(20, doc.header.functionLineCount + 1));
}

void LinesPanel::memoEdited() {
    const int n = m_function->value();
    // The text is stored at each change, without waiting for the Calc button, and so also when it
    // becomes empty.
    storeFunctionText(n);
    if (!memoLines().isEmpty()) return;
    // Emptying the memo is taken as a wish to remove the line, so the user is asked. On a refusal
    // the line stays in the table with its formula cleared.
    if (!askYesNo(QStringLiteral("Remove this line ?"), QStringLiteral("Confirm"))) {
        showMessage(QStringLiteral("Set new function and press button Calc"));
        return;
    }
    PictureDocument& doc = m_editor.document();
    const int k = removeFunctionLine(doc.edit(PictureTable::FunctionLines), n, doc.header.functionLineCount);
    doc.header.functionLineCount = k;
    {
        const QSignalBlocker block(m_function);
        m_function->setMaximum(std::min(20, k + 1));
        // The limit is set before the value. Both are blocked, so functionChanged does not run and
        // showFunctionLine is called below to show what now stands at n.
        m_function->setValue(n);
    }
    showFunctionLine(n);
    m_editor.redrawPicture();
}

void LinesPanel::rangeEdited(int col) {
    if (m_editor.busy()) return;
    TextTable& f = m_editor.document().edit(PictureTable::FunctionLines);
    const int r = functionLineFirstRow(m_function->value());
    if (f.rowCount() <= r) f.setRowCount(r + 1);
    f.setCell(col, r, (col == 12 ? m_xBegin : m_xEnd)->text());
}

// Checks the input, compiles and samples the formula, and only then writes the line. Each early
// return leaves the function table as it was, so a faulty formula does not destroy the points
// computed before.
void LinesPanel::calculateFunction() {
    PictureDocument& doc = m_editor.document();
    const int n = m_function->value();
    const QStringList memo = memoLines();
    QString problem;
    const std::optional<FunctionRange> range =
        checkFunctionInput(memo, m_xBegin->text(), m_xEnd->text(), &problem);
    if (!range) {
        showError(problem);
        return;
    }
    // The fields are corrected before the cells below are read from them, so the stored range has
    // the same order as the one sampled.
    if (range->swapped) {
        const QSignalBlocker b1(m_xBegin), b2(m_xEnd);
        m_xBegin->setText(FloatToStr(range->x0));
        m_xEnd->setText(FloatToStr(range->x1));
    }
    const FunctionLineCells cells{
        m_name->text(),
        m_styles->pressedCode() > 0 ? QString::number(m_styles->pressedCode()) : QString(),
        m_colours->pressedCode() > 0 ? QString::number(m_colours->pressedCode()) : QString(),
        m_pen->text().left(1),
        m_xBegin->text(),
        m_xEnd->text()};
    // Settings placed in the panel take precedence; otherwise they are loaded anew for each
    // calculation.
    const QString compileDir = userfn::compileFolder(m_editor.progDir());
    const userfn::UserFunctionSettings settings =
        m_settings ? *m_settings : userfn::UserFunctionSettings::load();
    FunctionSamples samples;
    {
        // The guard ends with this block, before any message box opens. The background work
        // borrows the folder, memo, range and settings by reference, so they must live until its
        // result is back.
        BusyGuard wait;
        samples =
            runInBackground([&] { return compileAndSampleFunction(compileDir, memo, *range, settings); });
    }
    if (!samples.caution.isEmpty()) showWarning(samples.caution);
    for (const QString& m : samples.messages)
        showError(m);
    // Messages are shown in either case; without usable samples the work ends here.
    if (!samples.ok()) return;
    TextTable& f = doc.edit(PictureTable::FunctionLines);
    writeFunctionLine(f, n, samples, cells);
    storeFunctionText(n);
    // The count is taken once the line is in the table, which also opens the next number in the
    // selector.
    recountFunctionLines();
    m_editor.redrawPicture();
}

// --- the switch --------------------------------------------------------------------------

void LinesPanel::showPanel() {
    m_listBox->setVisible(true);
    m_attributesBox->setVisible(true);
    {
        // The button is set silently and the mode is entered by the call below, which thus runs
        // once, whether or not the button was checked before.
        const QSignalBlocker block(m_hidePoints);
        m_hidePoints->setChecked(true);
    }
    pointModeChosen(false);
    ScopedFlag busy(m_editor.busyFlag());
    // Black and the solid style are pressed first as defaults; selectLine replaces them if the
    // line has a row.
    m_colours->setPressed(8);
    m_styles->setPressed(1);
    if (!m_line->text().isEmpty()) {
        setCaption(m_line->value());
        selectLine(m_line->value(), 1, false);
    }
    // With all three released, a click on any of them is a change and enters its mode. It also
    // leaves the mouse free to select a line, which ends once a point mode is checked.
    releaseAll({m_pictPoints, m_hidePoints, m_functionMode});
}

// Brings grid and limits in line with a new document, using the counts in its header. The blockers
// keep a clamped number from running the handlers, so no line is selected here.
void LinesPanel::pictureReplaced() {
    const PictureDocument& doc = m_editor.document();
    lineTableChanged();
    const QSignalBlocker b1(m_line), b2(m_function);
    m_line->setMaximum(std::min(200, doc.header.lineCount + 1));
    m_function->setMaximum(std::min(20, doc.header.functionLineCount + 1));
}

} // namespace tabulo::presentation
