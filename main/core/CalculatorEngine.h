#pragma once
// The pocket calculator of the main window without its widgets: the token
// list, the reduction by operator precedence, memory, the functions and the
// display text. The panel turns buttons and keys into `press` calls and shows
// `display()`; everything the calculator knows lives here.
//
// Binary operators wait in the list until the operator after their right
// operand arrives; then every operator of the highest priority that has both
// operands and a token after them is evaluated, leftmost first. An open
// bracket lifts the priorities inside it by 10; a closed bracket holding one
// number becomes that number at once and is the operand of the next operator.

#include <QString>
#include <array>

namespace tabulo {

enum class CalcKey {
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Point,
    ChangeSign,
    Exponent,
    ClearEntry,
    Clear,
    Add,
    Subtract,
    Multiply,
    Divide,
    Power,
    OpenBracket,
    CloseBracket,
    Equals,
    Inverse,
    Reciprocal,
    Square,
    SquareRoot,
    Ln,
    Log,
    Sin,
    Cos,
    Tan,
    MemoryClear,
    MemoryStore,
    MemoryRecall,
    MemoryAdd,
    MemoryExchange,
};

CalcKey digitKey(int digit);

// One slot of the token list. Kinds: '#' a number, '+', '-', '*', '/', 'y'
// (power), '(', ')', '=' and ' ' for an unused slot.
struct CalcToken {
    char kind = ' ';
    double value = 0;
    int priority = 0;
};

class CalculatorEngine {
public:
    static constexpr int kSlots = 200;

    // Runs a key. Returns the text of the error box the key raises, "" when
    // none: the conversion error of a display that is no number (nothing
    // else changes then), or "ERROR" after which the list, the bracket base
    // and the display are empty.
    QString press(CalcKey key);

    const QString& display() const { return m_display; }
    // Text typed into the display by hand.
    void setDisplay(const QString& text);

    // Inspection (tests, and the panel's state while hidden).
    int tokenCount() const { return m_count; }
    const CalcToken& token(int slot) const; // 1-based; blank outside 1..tokenCount()
    int bracketBase() const { return m_bracketBase; }
    double memory() const { return m_memory; }
    bool appendDigits() const { return m_appendDigits; }
    bool exponentEntered() const { return m_exponentEntered; }
    bool inverse() const { return m_inverse; }

private:
    QString enterCharacter(const QString& c);
    QString binary(char kind, int priority);
    QString openBracket();
    QString function(CalcKey key);
    QString memoryKey(CalcKey key);
    void changeSign();
    void clearAll();
    QString errorReset();

    bool lastIsNumber() const { return m_count > 0 && m_slots[m_count].kind == '#'; }
    // Makes room for `count` more tokens, dropping finished expressions when
    // the list is full; false when there is still no room.
    bool makeRoom(int count);
    void push(char kind, double value, int priority);
    void remove(int slot, int count);
    void reduce();
    void show(double x) { m_display = formatGeneral(x); }
    static QString formatGeneral(double x);

    std::array<CalcToken, kSlots + 1> m_slots{}; // slot 0 unused
    int m_count = 0;
    int m_bracketBase = 0;
    double m_memory = 0;
    bool m_appendDigits = true;
    bool m_exponentEntered = false;
    bool m_inverse = false;
    // The display was changed since the last operand went into the list: a
    // number after a closed bracket replaces the bracket's value.
    bool m_newEntry = true;
    QString m_display;
};

} // namespace tabulo
