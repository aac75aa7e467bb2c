#pragma once
// The calculator's state and its rules: ten banks A to J (a description and a
// grid each; a bank is free while its description is empty), the selected
// bank, the operands CUR and SECOND, the letters of the last two selections,
// the pending two-bank operation, the instruction line and the caption.
//
// Every user action is a method. The messages an action raises come back as
// a list, in the order they arise, for the window to show (all are error
// boxes with OK). Operations compute into a scratch grid and place it only
// when they succeed, so a failed one leaves every bank as it was.

#include "matrixcalc/core/BankOperations.h"
#include "shared/core/TextTable.h"

#include <QString>
#include <QStringList>
#include <array>

namespace tabulo::matrixcalc {

class BankCalculator {
public:
    static constexpr int kBankCount = 10;

    // The pending two-bank operation (the numbers of the buttons "+", "-", "*").
    enum PendingOperation { NoOperation = 0, Addition = 7, Subtraction = 8, Multiplication = 9 };

    struct Bank {
        QString description;
        TextTable grid{2, 2};
        bool isFree() const { return description.isEmpty(); }
    };

    explicit BankCalculator(QString progDir = QString());

    // "A" .. "J".
    static QString letter(int bank);

    // The start state, set when the window is first shown: every bank free,
    // nothing pending, bank A selected.
    QStringList open();

    // Selection of bank k (1..10): nothing when it is selected already; while
    // an operation is pending the bank becomes the second operand and the
    // operation runs.
    QStringList select(int bank);
    // The user's edit of a description (which frees or occupies the bank).
    void setDescription(int bank, const QString& text);

    QStringList clear();
    QStringList copy();
    // "+", "-", "*": wait for the second bank.
    void armOperation(PendingOperation operation);
    QStringList transpose();
    QStringList invert();
    QStringList diagonalise();
    QStringList zeroMatrix();
    QStringList unitMatrix();
    QStringList varimax();
    QStringList square();
    QStringList squareRoot();
    QStringList centre();
    QStringList standardise();
    // "ConstMult": the prompt, then the constant typed. A text that is no
    // number gives the conversion error and `accepted` false; nothing runs.
    void beginConstant();
    QStringList enterConstant(const QString& text, bool* accepted);

    // Transfers of the selected bank.
    void setLastFileName(const QString& path) { m_lastFileName = path; }
    // Reads a matrix file into the selected bank (after the rewrite question).
    QStringList readFile(const QString& path);
    // Writes the selected bank to `path` (rounding its values to the stored
    // format in the file and in the bank) and hands it over.
    QStringList saveBank(const QString& path);
    // Takes the handed-over matrix into the selected bank.
    QStringList takeHandedOver();
    // Hands the selected bank to the data manager as "Data/NumerBank k" and
    // takes the edited matrix back.
    void handToDataManager();
    void takeFromDataManager();

    const Bank& bank(int k) const { return m_banks[size_t(k - 1)]; }
    int selectedBank() const { return m_selected; }
    const Bank& selected() const { return bank(m_selected); }
    QString currentLetter() const { return m_currentLetter; }
    QString previousLetter() const { return m_previousLetter; }
    PendingOperation pendingOperation() const { return m_pending; }
    const TextTable& cur() const { return m_cur; }
    const TextTable& second() const { return m_second; }
    const QString& lastFileName() const { return m_lastFileName; }
    const QString& caption() const { return m_caption; }
    const QString& instruction() const { return m_instruction; }
    const QString& progDir() const { return m_progDir; }

private:
    Bank& bankRef(int k) { return m_banks[size_t(k - 1)]; }
    Bank& selectedRef() { return bankRef(m_selected); }
    QStringList takeMessages();
    void message(const QString& text) { m_messages << text; }

    void doSelect(int bank);
    int firstFreeBank();
    void showInputPrompt();
    void runPendingOperation();
    void setGrid(int bank, TextTable grid);
    void place(int bank, const QString& description, TextTable grid);
    template <typename Compute> void placeResult(const QString& description, bool checked, Compute compute);
    // An operation on the first operand alone, placed in the first free bank
    // under `prefix` and the operand's letter.
    QStringList oneBankOperation(const QString& prefix, OperationResult (*compute)(const TextTable&));
    void twoBankOperation(const QString& sign, bool compatible,
                          OperationResult (*compute)(const TextTable&, const TextTable&));

    QString m_progDir;
    std::array<Bank, kBankCount> m_banks;
    int m_selected = 0; // no bank before the opening
    QString m_currentLetter;
    QString m_previousLetter;
    PendingOperation m_pending = NoOperation;
    TextTable m_cur;
    TextTable m_second;
    QString m_lastFileName;
    QString m_caption;
    QString m_instruction;
    QStringList m_messages;
};

} // namespace tabulo::matrixcalc
