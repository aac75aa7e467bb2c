#pragma once
// The matrix calculator window: ten banks A to J (a selection button, a
// description and a grid each), the operations on the selected bank and the
// transfers in and out. The rules live in BankCalculator; the window shows
// its state, asks the questions and shows the messages. It has no Esc key:
// only its close button and the window's close box end it.

#include "matrixcalc/core/BankCalculator.h"
#include "outside/ledgerly/Ledgerly.h"
#include "shared/ui/ModuleEntry.h"

#include <QDialog>

#include <array>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableView;

namespace tabulo::matrixcalc {

class BankTableModel;

// The data manager's edit call (Ledgerly's EditaceDat); tests record it.
using DataManagerCall = std::function<void(const ledgerly::EditDataArgs& args, int& pointRow, int& pointCol)>;

class TNNumer : public QDialog {
public:
    static constexpr int kHelpContext = 2000;
    static constexpr int kOperationsHelpContext = 2100;

    explicit TNNumer(const ModuleArgs& args, QWidget* parent = nullptr);
    ~TNNumer() override;

    const ModuleArgs& args() const { return m_args; }
    const BankCalculator& calculator() const { return m_calc; }
    void setDataManager(DataManagerCall call) { m_dataManager = std::move(call); }

    // The current cell of bank k's grid (column, row; the body starts at 1).
    int currentCol(int bank = 1) const { return m_current[size_t(bank - 1)].col; }
    int currentRow(int bank = 1) const { return m_current[size_t(bank - 1)].row; }
    QTableView* gridView(int bank) const { return m_grids[size_t(bank - 1)]; }
    QLineEdit* descriptionEdit(int bank) const { return m_descriptions[size_t(bank - 1)]; }
    QLineEdit* constantEdit() const { return m_constant; }
    QString instructionText() const;
    // The grid shown (the selected bank's).
    int shownBank() const;

    // The handlers of the controls.
    void bankClicked(int bank);
    void readToBankClicked();
    void saveBankClicked();
    void fromClipboardClicked();
    void ledgerlyClicked();
    void constMultClicked();
    void constantEntered();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Cell {
        int col = 1;
        int row = 1;
    };

    void buildLayout();
    QPushButton* makeButton(int number, const char* caption, const QString& hint);
    // Runs an action of the calculator under the wait cursor, shows the new
    // state, then the messages the action raised.
    void run(const std::function<QStringList()>& action);
    void showMessages(const QStringList& messages);
    void refresh();
    void restoreCurrentCell(int bank);

    ModuleArgs m_args;
    BankCalculator m_calc;
    DataManagerCall m_dataManager;
    bool m_opened = false;

    QLabel* m_instruction = nullptr;
    QLineEdit* m_constant = nullptr;
    QPushButton* m_close = nullptr;
    std::array<QRadioButton*, BankCalculator::kBankCount> m_bankButtons{};
    std::array<QLineEdit*, BankCalculator::kBankCount> m_descriptions{};
    std::array<QTableView*, BankCalculator::kBankCount> m_grids{};
    std::array<BankTableModel*, BankCalculator::kBankCount> m_models{};
    std::array<Cell, BankCalculator::kBankCount> m_current{};
    QStackedWidget* m_stack = nullptr;
};

} // namespace tabulo::matrixcalc
