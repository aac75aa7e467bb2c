/*
 * Shows the drive vector as a two-column grid and turns keys and double clicks into calls on
 * m_editor, which holds the data. The grid is only a view: after such a call refreshGrid copies
 * the editor's table into the items and showCurrentRow moves the selection, both under m_syncing
 * so that their own cell changes are not taken for the user's. Editor rows count from 1, grid rows
 * from 0. A showing starts with FormActivate; done() ends it through FormClose, while requestEnd,
 * run by Esc, closes without that call.
 */
#include "main/ui/TNRidVec.h"

#include "shared/core/Paths.h"
#include "shared/ui/FormControls.h"
#include "shared/ui/HelpRouter.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace tabulo {

namespace {

int screenHeight() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 600;
}

const char* const kUsableCharacters[] = {
    "x    X-Matrix",
    "y    Y-Matrix",
    "p    Pattern-Matrix",
    "w   Weight Pattern-Matrix",
    "1   Special programs",
    "x, y   Metrical scale for Class",
    "o   Ordinal scale for Class",
    "b   Binary scale for Class",
    "c   Class of object for Class",
    "-    Without this column",
};

} // namespace

TNRidVec::TNRidVec(DriveVectorState state, QString progDir, QWidget* parent)
    : QDialog(parent), m_editor(state), m_progDir(std::move(progDir)) {
    setObjectName(QStringLiteral("NRidVec"));
    setWindowTitle(QStringLiteral("DriVec"));
    installHelpHandler();
    setHelpContext(this, 700);

    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("StringGrid3"));
    m_grid->setColumnCount(2);
    m_grid->setHorizontalHeaderLabels({kDriveVectorLabelHeading, kDriveVectorCharHeading});
    m_grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_grid->verticalHeader()->hide();
    m_grid->setShowGrid(false);
    // Characters are set by the key handling below, not by an in-place editor.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Tab moves the focus on to the buttons instead of the next cell; eventFilter lets the key
    // through for that.
    m_grid->setTabKeyNavigation(false);
    const int h = screenHeight();
    // On a screen 1080 pixels high the standard width is 356.4, rounded to 356, and the row height
    // 32.4, rounded to 32.
    m_standardColumnWidth = int(std::lround(h * 33.0 / 100.0));
    m_grid->verticalHeader()->setDefaultSectionSize(int(std::lround(h * 3.0 / 100.0)));
    m_grid->horizontalHeader()->setDefaultSectionSize(m_standardColumnWidth);
    // The labels and the characters stay in view at any window size: the
    // columns share the visible width, and the grid scrolls vertically only.
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    QFont mono(QStringLiteral("Liberation Mono"));
    mono.setStyleHint(QFont::TypeWriter);
    m_grid->setFont(mono); // labels are laid out in fixed columns
    // Two filters, because keys reach the grid itself while mouse and resize events go to its
    // viewport.
    m_grid->installEventFilter(this);
    m_grid->viewport()->installEventFilter(this);
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row, int column, int, int) {
        // Changes made by refreshGrid and showCurrentRow are skipped, and so is row -1, which Qt
        // reports when no cell is current.
        if (m_syncing || row < 0) return;
        m_editor.setCurrentRow(row + 1);
        if (column != 1) showCurrentRow(); // only the characters are editable
    });

    auto* instructions = new QGroupBox(QStringLiteral(" Instructions "), this);
    auto* instructionsLayout = new QVBoxLayout(instructions);
    instructionsLayout->addWidget(new QLabel(QStringLiteral(" Set Character "), instructions));
    m_close = new QPushButton(QStringLiteral("Close"), instructions);
    m_close->setObjectName(QStringLiteral("BitBtn1"));
    instructionsLayout->addWidget(m_close);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);

    auto* source = new QGroupBox(QStringLiteral(" Corresponding source matrix "), this);
    auto* sourceLayout = new QVBoxLayout(source);
    m_newData = new QPushButton(QStringLiteral("NewData"), source);
    m_newData->setObjectName(QStringLiteral("Button1"));
    sourceLayout->addWidget(m_newData);
    connect(m_newData, &QPushButton::clicked, this, &TNRidVec::Button1Click);

    auto* usable = new QGroupBox(QStringLiteral(" Usable Characters "), this);
    auto* usableLayout = new QVBoxLayout(usable);
    for (const char* text : kUsableCharacters) {
        auto* label = new QLabel(QString::fromLatin1(text), usable);
        label->setFont(mono);
        usableLayout->addWidget(label);
    }

    auto* side = new QVBoxLayout;
    side->addWidget(instructions);
    side->addWidget(source);
    side->addWidget(usable);
    side->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addLayout(side);

    maximizeWindow(*this);
    refreshGrid();
}

void TNRidVec::FormActivate() {
    m_endRequested = false;
    m_editor.activate();
    setWindowTitle(m_editor.caption());
    refreshGrid();
    m_grid->setFocus();
}

void TNRidVec::FormClose() {
    m_editor.close();
}

void TNRidVec::Button1Click() {
    m_editor.newData(asFolder(joinPath(m_progDir, QStringLiteral("Data"))));
    setWindowTitle(m_editor.caption());
    refreshGrid();
    m_grid->setFocus();
}

void TNRidVec::StringGrid3DblClick() {
    m_editor.doubleClick();
    refreshGrid();
}

// The Close button and the window's own close button both come through here, so the editor's
// close() runs before the dialog goes. While requestEnd is ending the program the flag is set and
// that call is left out.
void TNRidVec::done(int result) {
    if (!m_endRequested) FormClose();
    QDialog::done(result);
}

void TNRidVec::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, as when a minimized window is restored;
    // activating then would fetch the vector again in the middle of typing.
    if (!event->spontaneous()) FormActivate();
}

void TNRidVec::keyPressEvent(QKeyEvent* event) {
    // Keys the table and the buttons leave unhandled end up here.
    if (event->key() == Qt::Key_Escape) {
        requestEnd();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TNRidVec::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_grid->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        StringGrid3DblClick();
        return true;
    }
    if (watched == m_grid->viewport() && event->type() == QEvent::Resize) {
        fitColumns();
        return false;
    }
    if (watched != m_grid) return QDialog::eventFilter(watched, event);

    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            requestEnd();
            return true;
        }
        // Tab carries a text of its own, so without this line it would reach the editor as a typed
        // character.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) return false;
        const QString text = key->text();
        // Enter and Backspace also have a text and therefore go to the editor; returning true
        // keeps the key from the table and the dialog.
        if (!text.isEmpty()) {
            m_editor.keyPress(text.at(0));
            refreshGrid();
            return true;
        }
        return false; // navigation and function keys
    }
    if (event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Holding a key down may send many presses, but only its final release counts; the Esc
        // press was already dealt with by requestEnd.
        if (key->isAutoRepeat() || key->key() == Qt::Key_Escape) return false;
        m_editor.keyUp(key->key());
        refreshGrid();
        return false;
    }
    return QDialog::eventFilter(watched, event);
}

void TNRidVec::requestEnd() {
    // The window stays open while the main window asks about unsaved work,
    // so a kept program keeps the vector being typed.
    m_endRequested = true;
    // A done() called while this runs already finds the flag set and skips FormClose; a refusal
    // clears it again, so a later close hands over as usual.
    if (m_endProgram && !m_endProgram()) {
        m_endRequested = false;
        return;
    }
    QDialog::done(QDialog::Rejected);
    emit endProgramRequested();
}

void TNRidVec::refreshGrid() {
    // setRowCount can move the current cell, and without the flag that would be stored as the
    // editor's current row.
    m_syncing = true;
    const int rows = m_editor.rowCount();
    if (m_grid->rowCount() != rows) m_grid->setRowCount(rows);
    for (int r = 1; r <= rows; ++r) {
        for (int c = 0; c < 2; ++c) {
            QTableWidgetItem* item = m_grid->item(r - 1, c);
            if (!item) {
                item = new QTableWidgetItem;
                item->setFlags(c == 0 ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsSelectable);
                m_grid->setItem(r - 1, c, item);
            }
            const QString text = m_editor.table().cell(c, r);
            if (item->text() != text) item->setText(text);
        }
    }
    m_syncing = false;
    showCurrentRow();
}

void TNRidVec::fitColumns() {
    // Both columns a third of the screen height when the grid is wide
    // enough; when it is not, the character column gives up its room first
    // (down to its heading and a character), then the label column.
    const int available = m_grid->viewport()->width();
    const int standard = m_standardColumnWidth;
    int characters = standard;
    int labels = standard;
    if (2 * standard > available) {
        // Example with a standard width of 356: a viewport of 600 leaves 244 for the characters
        // and 356 for the labels; one of 380 would leave 24, so with a least width of 48 the split
        // is 48 and 332. The cap at half the available width keeps the least width from exceeding
        // the standard one, as std::clamp requires of its bounds.
        const int least =
            std::min(m_grid->fontMetrics().horizontalAdvance(QStringLiteral("@@@@")) + 8, available / 2);
        characters = std::clamp(available - standard, least, standard);
        labels = std::max(available - characters, 0);
    }
    m_grid->setColumnWidth(0, labels);
    m_grid->setColumnWidth(1, characters);
}

void TNRidVec::showCurrentRow() {
    if (m_editor.rowCount() < 1) return;
    m_syncing = true;
    m_grid->setCurrentCell(m_editor.currentRow() - 1, 1);
    m_syncing = false;
}

} // namespace tabulo
