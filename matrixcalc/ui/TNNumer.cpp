/*
 * Turns clicks and key presses into calls on one BankCalculator and shows its banks as table views
 * in a stack, one page per bank. Calculator actions mostly pass through run(): the action works
 * under a busy guard, refresh() copies the calculator's state into the widgets, and then the
 * messages appear. m_calc owns the tables that the models point into, so the views must be gone
 * before it is. m_current remembers a cell for each bank, because reloading a model loses the
 * view's own. The layout is built in the constructor, while open() waits for the first show.
 */
#include "matrixcalc/ui/TNNumer.h"

#include "matrixcalc/core/CalculatorTexts.h"
#include "matrixcalc/ui/BankTableModel.h"
#include "shared/core/UiServices.h"
#include "shared/ui/FormControls.h"
#include "shared/ui/HelpRouter.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace tabulo::matrixcalc {

namespace {

// Banks are numbered from 1 to kBanks, the arrays of widgets and cells from 0, hence the k - 1
// wherever they are indexed.
constexpr int kBanks = BankCalculator::kBankCount;

QGroupBox* makeGroup(QWidget* parent, int number, const QString& caption, const QString& hint, int help) {
    auto* g = new QGroupBox(caption, parent);
    g->setObjectName(QStringLiteral("GroupBox%1").arg(number));
    g->setToolTip(hint);
    setHelpContext(g, help);
    return g;
}

// Gives ledgerly::editData the form of the m_dataManager callback, which a caller may replace.
void defaultDataManager(const ledgerly::EditDataArgs& args, int& row, int& col) {
    ledgerly::editData(args, row, col);
}

} // namespace

// The calculator must exist before buildLayout(), which gives the table models pointers to its
// grids.
TNNumer::TNNumer(const ModuleArgs& args, QWidget* parent)
    : QDialog(parent), m_args(args), m_calc(args.progDir), m_dataManager(defaultDataManager) {
    setWindowTitle(kWindowCaption);
    // setWindowFlags replaces the whole set, so a button not named here, such as minimise, is not
    // asked for. It also hides a window already on screen, so it belongs before the first show.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    maximizeWindow(*this);
    setHelpContext(this, kHelpContext);
    buildLayout();
    for (int k = 1; k <= kBanks; ++k) {
        m_models[size_t(k - 1)]->reload();
        restoreCurrentCell(k);
    }
    // The caller's point becomes bank A's current cell when it lies in the
    // body of bank A's grid.
    const TextTable& bankA = m_calc.bank(1).grid;
    // Row 0 and column 0 hold names, so valid positions start at 1 and end at the count less 1. In
    // a 3 x 3 table 1 and 2 are accepted; a point outside leaves the cell set by the loop above.
    if (args.pointCol >= 1 && args.pointCol < bankA.colCount() && args.pointRow >= 1 &&
        args.pointRow < bankA.rowCount()) {
        m_current[0] = {args.pointCol, args.pointRow};
        restoreCurrentCell(1);
    }
}

// The grids show the calculator's tables, which go before the base class
// deletes its children: the grids go first.
TNNumer::~TNNumer() {
    // The views are children of the stack and the models children of their views, so this one
    // delete takes them all.
    delete m_stack;
}

QPushButton* TNNumer::makeButton(int number, const char* caption, const QString& hint) {
    auto* b = new QPushButton(QString::fromUtf8(caption), this);
    b->setObjectName(QStringLiteral("Button%1").arg(number));
    b->setToolTip(hint);
    // QDialog would otherwise make an auto-default button react to Enter pressed elsewhere in the
    // window.
    b->setAutoDefault(false);
    // Button 1 gets no help page of its own; F1 on it finds the page of the group around it.
    if (number != 1) setHelpContext(b, kHelpContext);
    return b;
}

void TNNumer::buildLayout() {
    auto* instructions = makeGroup(this, 1, QStringLiteral(" Inctructions "),
                                   QStringLiteral("Zobrazuje pokyny"), kHelpContext);
    m_instruction = new QLabel(QStringLiteral("Pokyn nebo informace"), instructions);
    m_instruction->setObjectName(QStringLiteral("Label1"));
    m_constant = new QLineEdit(instructions);
    m_constant->setObjectName(QStringLiteral("Edit11"));
    m_constant->setToolTip(QStringLiteral("Okno pro zadání požadované vstupní informace"));
    setHelpContext(m_constant, kHelpContext);
    m_constant->hide();
    // The filter sees keys before the field does, which eventFilter() needs to replace the comma
    // and to keep Enter from the dialog.
    m_constant->installEventFilter(this);
    m_close = new QPushButton(QStringLiteral("Close"), instructions);
    m_close->setObjectName(QStringLiteral("BitBtn1"));
    m_close->setToolTip(QStringLiteral("Zavře okno"));
    m_close->setAutoDefault(false);
    setHelpContext(m_close, kHelpContext);
    connect(m_close, &QPushButton::clicked, this, &QDialog::close);
    auto* instructionLayout = new QGridLayout(instructions);
    instructionLayout->addWidget(m_instruction, 0, 0);
    instructionLayout->addWidget(m_constant, 0, 1);
    instructionLayout->addWidget(m_close, 1, 1);

    auto* io = makeGroup(this, 2, QStringLiteral(" Input/Output "),
                         QStringLiteral("Vstup a výstup do aktuálního banku"), kHelpContext);
    auto* read = makeButton(1, "ReadToBank", QStringLiteral("Načte datovou matici do aktuálního banku"));
    auto* save = makeButton(2, "SaveBank", QStringLiteral("Uloží datovou matici v aktuálním banku"));
    auto* fromClipboard =
        makeButton(3, "FromClipbrd", QStringLiteral("Načte datovou matici do aktuálního banku z Clipboardu"));
    connect(read, &QPushButton::clicked, this, [this] { readToBankClicked(); });
    connect(save, &QPushButton::clicked, this, [this] { saveBankClicked(); });
    connect(fromClipboard, &QPushButton::clicked, this, [this] { fromClipboardClicked(); });
    auto* ioLayout = new QHBoxLayout(io);
    // makeButton() parents the buttons to the dialog; adding them to this layout moves them into
    // the group box, where the help lookup finds the group's page.
    for (QPushButton* b : {read, save, fromClipboard})
        ioLayout->addWidget(b);

    auto* banks = makeGroup(this, 3, QStringLiteral(" Banks "),
                            QStringLiteral("Banky s datovými maticemi, viz nápověda F1"), kHelpContext);
    auto* bankLayout = new QGridLayout(banks);
    auto* bankGroup = new QButtonGroup(this);
    for (int k = 1; k <= kBanks; ++k) {
        const QString letter = BankCalculator::letter(k);
        auto* radio = new QRadioButton(letter, banks);
        radio->setObjectName(QStringLiteral("RadioButton%1").arg(k));
        radio->setToolTip(QStringLiteral("Bank ") + letter);
        setHelpContext(radio, kHelpContext);
        // The bank number is the button's id, so idClicked hands it straight to bankClicked().
        bankGroup->addButton(radio, k);
        auto* description = new QLineEdit(banks);
        description->setObjectName(QStringLiteral("Edit%1").arg(k));
        description->setToolTip(letter == QLatin1String("G")
                                    ? QStringLiteral("Popis obsahu bankuG")
                                    : QStringLiteral("Popis obsahu banku ") + letter);
        setHelpContext(description, kHelpContext);
        // textEdited reports the user's edits only, so the setText() in refresh() does not come
        // back here as a new description.
        connect(description, &QLineEdit::textEdited, this,
                [this, k](const QString& text) { m_calc.setDescription(k, text); });
        // Five banks go below each other, and each block takes two columns, button and
        // description. Bank 7 gets row 6 % 5 = 1 and column 6 / 5 * 2 = 2, its description column
        // 3.
        const int row = (k - 1) % 5, column = (k - 1) / 5 * 2;
        bankLayout->addWidget(radio, row, column);
        bankLayout->addWidget(description, row, column + 1);
        m_bankButtons[size_t(k - 1)] = radio;
        m_descriptions[size_t(k - 1)] = description;
    }
    connect(bankGroup, &QButtonGroup::idClicked, this, [this](int k) { bankClicked(k); });

    auto* operations = makeGroup(this, 4, QStringLiteral(" Operations "),
                                 QStringLiteral("Operace s maticemi"), kOperationsHelpContext);
    struct Operation {
        int number;
        const char* caption;
        const char* hint;
        std::function<void()> handler;
    };
    // Wraps a calculator method that returns messages into a click handler that goes through
    // run(). The method pointer is captured by value because the handler outlives buildLayout().
    const auto calc = [this](QStringList (BankCalculator::*action)()) {
        return [this, action] { run([this, action] { return (m_calc.*action)(); }); };
    };
    // Operations on two matrices are only armed by their button. armOperation() gives no messages
    // to show, so a refresh replaces run() here.
    const auto arm = [this](BankCalculator::PendingOperation op) {
        return [this, op] {
            m_calc.armOperation(op);
            refresh();
        };
    };
    // The order of the entries fixes the place of each button, the number its object name. Hints
    // contain Czech letters and are converted from UTF-8 in the loop below.
    const Operation ops[] = {
        {4, "Clear", "Vymaže aktuální matici", calc(&BankCalculator::clear)},
        {5, "Copy", "Zkopíruje aktuální datovou matici do prvního volného banku",
         calc(&BankCalculator::copy)},
        {6, "Ledgerly", "Otevře okno datového manažeru s aktuální datovou maticí",
         [this] { ledgerlyClicked(); }},
        {7, "+", "Sečte 2 matice, první je aktuální", arm(BankCalculator::Addition)},
        {8, "-", "Odečte 2 matice, první je aktuální", arm(BankCalculator::Subtraction)},
        {9, "*", "Vynásobí dvě matice, první je aktuální", arm(BankCalculator::Multiplication)},
        {10, "Transpos", "Transponuje aktuální matici", calc(&BankCalculator::transpose)},
        {11, "Inver", "Invertuje aktuální matici, je-li čtvercová", calc(&BankCalculator::invert)},
        {12, "Diag", "Diagonalizuje aktuální matici, je-li čtvercová", calc(&BankCalculator::diagonalise)},
        {13, "ZeroMat", "Převede aktuální matici na nulovou matici", calc(&BankCalculator::zeroMatrix)},
        {14, "UnoMat", "Převede aktuální matici na jednotkovou matici", calc(&BankCalculator::unitMatrix)},
        {15, "Varimax", "Provede rotaci matice podle kriteria Varimax", calc(&BankCalculator::varimax)},
        {16, "sqr", "Vypočte čtverce všech prvků aktuální matice", calc(&BankCalculator::square)},
        {17, "sqrt", "Vypočte odmocniny všech prvků aktuální matice", calc(&BankCalculator::squareRoot)},
        {18, "ConstMult", "Vynásobí zadanou konstantou všechny prvky aktuální matice",
         [this] { constMultClicked(); }},
        {19, "Centr", "Centruje aktuální matici", calc(&BankCalculator::centre)},
        {20, "Standard", "Standardizuje aktuální matici", calc(&BankCalculator::standardise)},
    };
    auto* operationLayout = new QGridLayout(operations);
    int position = 0;
    for (const Operation& op : ops) {
        QPushButton* b = makeButton(op.number, op.caption, QString::fromUtf8(op.hint));
        if (op.number >= 7 && op.number <= 9) {
            QFont bold = b->font();
            bold.setBold(true);
            b->setFont(bold);
        }
        connect(b, &QPushButton::clicked, this, op.handler);
        // Three buttons to a row: "*" is the sixth entry, position 5, so it stands in row 1,
        // column 2.
        operationLayout->addWidget(b, position / 3, position % 3);
        ++position;
    }

    // Pages are added in bank order, so page index + 1 is the bank number; shownBank() and
    // refresh() rely on it.
    m_stack = new QStackedWidget(this);
    QPalette gridPalette;
    gridPalette.setColor(QPalette::Base, QColor(255, 255, 238));
    for (int k = 1; k <= kBanks; ++k) {
        auto* view = new QTableView(m_stack);
        view->setObjectName(QStringLiteral("StringGrid%1").arg(k));
        // The model keeps a pointer into m_calc, not a copy, so the table must stay at its address
        // while the view lives. Changes to it show after reload().
        auto* model = new BankTableModel(&m_calc.bank(k).grid, view);
        view->setModel(model);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->setPalette(gridPalette);
        QFont font = view->font();
        font.setPointSize(8);
        view->setFont(font);
        view->horizontalHeader()->setDefaultSectionSize(85);
        view->verticalHeader()->setDefaultSectionSize(18);
        // This must follow setModel(), which gives the view a new selection model. An invalid
        // index means that there is no current cell; it is ignored so that m_current keeps the
        // last real one. Model row 1, column 0 is stored as column 1, row 2.
        connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this, k](const QModelIndex& current) {
                    if (current.isValid())
                        m_current[size_t(k - 1)] = {current.column() + 1, current.row() + 1};
                });
        m_grids[size_t(k - 1)] = view;
        m_models[size_t(k - 1)] = model;
        m_stack->addWidget(view);
    }
    m_grids[0]->setToolTip(QStringLiteral("Tabulka s prvky aktuální matice"));
    setHelpContext(m_grids[0], kHelpContext);

    auto* left = new QVBoxLayout;
    for (QGroupBox* g : {instructions, io, banks, operations})
        left->addWidget(g);
    left->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    // The stretch factor gives the spare width to the grids rather than to the controls on the
    // left.
    layout->addWidget(m_stack, 1);
}

QString TNNumer::instructionText() const {
    return m_instruction->text();
}

int TNNumer::shownBank() const {
    return m_stack->currentIndex() + 1;
}

void TNNumer::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_opened) return; // later activations change nothing
    // Set before run(), so a show event that arrives while the opening messages are up does not
    // open the calculator again.
    m_opened = true;
    run([this] { return m_calc.open(); });
}

// QDialog rejects itself on Esc, which would close the calculator; accepting the event here also
// stops it from going further.
void TNNumer::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// The constant field: "," and "." both type the decimal point, Enter confirms.
bool TNNumer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_constant && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // insert() puts the point at the cursor in place of a selection, as typing does. Returning
        // true keeps the original key from the field, so 2,5 becomes 2.5.
        if (key->text() == QLatin1String(",") || key->text() == QLatin1String(".")) {
            m_constant->insert(QStringLiteral("."));
            return true;
        }
        // Return and the keypad's Enter have separate key codes. The key is used up here, so the
        // dialog does not react to it as well.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            constantEntered();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The guard's block ends before the refresh and the messages, so a message box does not wait for
// an answer in the busy state. Refreshing first lets the window behind the box show the result
// already.
void TNNumer::run(const std::function<QStringList()>& action) {
    QStringList messages;
    {
        BusyGuard busy;
        messages = action();
    }
    refresh();
    showMessages(messages);
}

void TNNumer::showMessages(const QStringList& messages) {
    for (const QString& text : messages)
        showError(text);
}

// Copies the calculator's state into the widgets. It is cheap to reason about because it takes no
// account of what changed: each bank's description and grid is brought up to date.
void TNNumer::refresh() {
    const int selected = m_calc.selectedBank();
    for (int k = 1; k <= kBanks; ++k) {
        QLineEdit* description = m_descriptions[size_t(k - 1)];
        // setText() moves the cursor to the end and clears the undo history, so a field that
        // already agrees is left alone.
        if (description->text() != m_calc.bank(k).description)
            description->setText(m_calc.bank(k).description);
        // Reloading resets the model and the view loses its current cell, so the restoring has to
        // come after it.
        m_models[size_t(k - 1)]->reload();
        restoreCurrentCell(k);
    }
    // Below 1 there is no bank to show, and the index selected - 1 would fall outside the arrays.
    if (selected >= 1) {
        const QSignalBlocker block(m_bankButtons[size_t(selected - 1)]);
        m_bankButtons[size_t(selected - 1)]->setChecked(true);
        m_stack->setCurrentIndex(selected - 1);
    }
    // An empty instruction leaves the earlier text standing.
    if (!m_calc.instruction().isEmpty()) m_instruction->setText(m_calc.instruction());
    setWindowTitle(m_calc.caption());
}

// A grid keeps its current cell across changes, moved into the body when
// the grid has shrunk.
void TNNumer::restoreCurrentCell(int bank) {
    Cell& cell = m_current[size_t(bank - 1)];
    const TextTable& grid = m_calc.bank(bank).grid;
    // The inner max keeps the upper bound at 1 or more, as std::clamp needs a range that is not
    // reversed. With a 3 x 3 table, column 5 moves to 2; with an empty one it stays at 1.
    cell.col = std::clamp(cell.col, 1, std::max(grid.colCount() - 1, 1));
    cell.row = std::clamp(cell.row, 1, std::max(grid.rowCount() - 1, 1));
    QTableView* view = m_grids[size_t(bank - 1)];
    const QModelIndex index = view->model()->index(cell.row - 1, cell.col - 1);
    // A grid without a body gives an invalid index and no cell is selected. Otherwise
    // currentChanged writes the same position back into m_current.
    if (index.isValid()) view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

void TNNumer::bankClicked(int bank) {
    run([this, bank] { return m_calc.select(bank); });
}

void TNNumer::readToBankClicked() {
    FileDialogRequest request;
    request.title = QStringLiteral("File Open");
    request.filters = {QStringLiteral("Vexa Data (*.dat)"), QStringLiteral("Vexa Plot (*.plt)"),
                       QStringLiteral("All (*.*) (*)")};
    request.folder = m_args.modulePath();
    request.defaultSuffix = QStringLiteral("dat");
    const QString path = ui().openFileName(request);
    if (path.isEmpty()) return;
    // Remembered before the question, so answering No still leaves this path as the last file
    // name, the one that saveBankClicked() proposes.
    m_calc.setLastFileName(path);
    if (!m_calc.selected().isFree() &&
        ui().message(kRewriteQuestion, QStringLiteral("Confirm"), Yes | No, MsgIcon::Question) != Yes)
        return;
    // Capturing path by reference is enough, since run() finishes the action before it returns.
    run([this, &path] { return m_calc.readFile(path); });
}

void TNNumer::saveBankClicked() {
    // A free bank is refused before the dialog opens, so the user is not asked for a name in vain.
    if (m_calc.selected().isFree()) {
        showError(kBankEmptyNoSave);
        return;
    }
    FileDialogRequest request;
    request.title = QStringLiteral("File Save As");
    request.filters = {QStringLiteral("Vexa Data (*.dat)")};
    request.folder = m_args.modulePath();
    request.fileName = m_calc.lastFileName();
    request.defaultSuffix = QStringLiteral("dat");
    const QString path = ui().saveFileName(request);
    if (path.isEmpty()) return;
    run([this, &path] { return m_calc.saveBank(path); });
}

void TNNumer::fromClipboardClicked() {
    run([this] { return m_calc.takeHandedOver(); });
}

void TNNumer::ledgerlyClicked() {
    const int bank = m_calc.selectedBank();
    {
        // The guard ends with this block, before the data manager opens and waits for the user.
        BusyGuard busy;
        m_calc.handToDataManager();
    }
    // The data manager works on a copy of the cell; a position outside the grid is dropped and the
    // earlier current cell stays.
    Cell cell = m_current[size_t(bank - 1)];
    const ledgerly::EditDataArgs args{m_args.helpFile, m_args.progDir, m_args.resultsDir, m_args.presentDir,
                                      m_args.canPrint};
    // The matrix is taken back right after this call, so a data manager must not return before the
    // editing is over.
    m_dataManager(args, cell.row, cell.col);
    const TextTable& grid = m_calc.bank(bank).grid;
    if (cell.col >= 1 && cell.col < grid.colCount() && cell.row >= 1 && cell.row < grid.rowCount())
        m_current[size_t(bank - 1)] = cell;
    // There are no messages to show; run() is used for its busy guard and for the refresh that
    // displays the edited bank and its cell.
    run([this] {
        m_calc.takeFromDataManager();
        return QStringList();
    });
}

// The field is shown before it gets the focus, and the refresh brings up the instruction that
// beginConstant() has set.
void TNNumer::constMultClicked() {
    m_calc.beginConstant();
    m_constant->show();
    refresh();
    m_constant->setFocus();
}

// Does the steps of run() by hand, because the field has to be emptied and hidden between the
// action and the messages, and only when the constant was accepted. A refused text stays in the
// open field for correction.
void TNNumer::constantEntered() {
    bool accepted = false;
    QStringList messages;
    {
        BusyGuard busy;
        messages = m_calc.enterConstant(m_constant->text(), &accepted);
    }
    if (accepted) {
        m_constant->clear();
        m_constant->hide();
    }
    refresh();
    showMessages(messages);
}

} // namespace tabulo::matrixcalc
