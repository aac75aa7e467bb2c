/*
 * Evaluates infix calculator input one key at a time, using a display string and a list of tokens
 * numbered from 1. Digits and functions change only the display; an operator, bracket or equals
 * key turns the displayed number into a token where one is needed, adds its own token and then
 * collapses whatever can already be calculated. The new-entry flag says the display still has to
 * be read as an operand, while the append flag says whether the next character extends the display
 * or replaces it. An empty return means the key was accepted, and other returns carry error text.
 */
#include "main/core/CalculatorEngine.h"

#include "shared/core/NumberParse.h"
#include "shared/core/NumberText.h"

#include <cmath>

namespace tabulo {

namespace {

constexpr long double kPi = 3.1415926535897932385L;
const QString kError = QStringLiteral("ERROR");

long double radians(double degrees) {
    return static_cast<long double>(degrees) * kPi / 180.0L;
}

double degrees(long double radians) {
    return static_cast<double>(radians * 180.0L / kPi);
}

// Works from atan(a / sqrt(1 - a*a)). The two ends are answered first because the divisor is zero
// there.
double arcsineDegrees(double a) {
    if (a == 1) return 90;
    if (a == -1) return -90;
    // |a| > 1 gives the root of a negative number: NaN.
    return degrees(
        std::atan(static_cast<long double>(a) / std::sqrt(1.0L - static_cast<long double>(a) * a)));
}

// Zero is answered first because it is the divisor. For a negative a the arctangent comes out
// negative, so 180 moves it into the second quadrant: -0.5 gives -60, then 120.
double arccosineDegrees(double a) {
    if (a == 0) return 90;
    const long double t = std::atan(std::sqrt(1.0L - static_cast<long double>(a) * a) / a);
    return a > 0 ? degrees(t) : 180.0 + degrees(t);
}

} // namespace

// Relies on the digit keys having consecutive values in the enumeration; the digit must be 0 to 9,
// as no range check is made.
CalcKey digitKey(int digit) {
    return static_cast<CalcKey>(static_cast<int>(CalcKey::Digit0) + digit);
}

// A slot outside 1..m_count reads as a blank token, which lets reduce() look past either end of
// the list without bounds tests.
const CalcToken& CalculatorEngine::token(int slot) const {
    static const CalcToken blank;
    return slot >= 1 && slot <= m_count ? m_slots[slot] : blank;
}

QString CalculatorEngine::formatGeneral(double x) {
    return FloatToStr(x);
}

// The text is not checked here; a bad number is reported by the next key that has to parse the
// display.
void CalculatorEngine::setDisplay(const QString& text) {
    m_display = text;
    m_newEntry = true;
}

QString CalculatorEngine::press(CalcKey key) {
    switch (key) {
    case CalcKey::Point:
        return enterCharacter(QStringLiteral("."));
    case CalcKey::ChangeSign:
        changeSign();
        return {};
    case CalcKey::Exponent:
        m_display += QLatin1Char('E');
        m_exponentEntered = true;
        m_newEntry = true;
        return {};
    case CalcKey::ClearEntry:
        m_display.clear();
        m_exponentEntered = false;
        m_newEntry = true;
        return {};
    case CalcKey::Clear:
        clearAll();
        return {};
    case CalcKey::Add:
        return binary('+', 1);
    case CalcKey::Subtract:
        return binary('-', 1);
    case CalcKey::Multiply:
        return binary('*', 2);
    case CalcKey::Divide:
        return binary('/', 2);
    case CalcKey::Power:
        return binary('y', 3);
    case CalcKey::CloseBracket:
        return binary(')', 0);
    case CalcKey::Equals:
        return binary('=', 0);
    case CalcKey::OpenBracket:
        return openBracket();
    case CalcKey::Inverse:
        m_inverse = !m_inverse;
        return {};
    case CalcKey::Reciprocal:
    case CalcKey::Square:
    case CalcKey::SquareRoot:
    case CalcKey::Ln:
    case CalcKey::Log:
    case CalcKey::Sin:
    case CalcKey::Cos:
    case CalcKey::Tan:
        return function(key);
    case CalcKey::MemoryClear:
    case CalcKey::MemoryStore:
    case CalcKey::MemoryRecall:
    case CalcKey::MemoryAdd:
    case CalcKey::MemoryExchange:
        return memoryKey(key);
    // Keys not listed above are taken as digits by their distance from Digit0, so a new key needs
    // its own case.
    default:
        return enterCharacter(QString::number(static_cast<int>(key) - static_cast<int>(CalcKey::Digit0)));
    }
}

// Nothing is validated while typing, so a second decimal point is accepted here and fails only
// when the display is parsed.
QString CalculatorEngine::enterCharacter(const QString& c) {
    m_display = m_appendDigits ? m_display + c : c;
    m_appendDigits = true;
    m_newEntry = true;
    return {};
}

void CalculatorEngine::changeSign() {
    m_newEntry = true;
    if (m_exponentEntered) {
        // The character after the first "E" (the first character when there
        // is none) is the exponent's sign.
        const qsizetype at = m_display.indexOf(QLatin1Char('E')) + 1;
        if (at < m_display.size() && m_display[at] == QLatin1Char('-'))
            m_display.remove(at, 1);
        else
            m_display.insert(at, QLatin1Char('-'));
        return;
    }
    // Only a positive number gains a minus. Otherwise the first minus is removed, so zero or
    // unreadable text without one stays as it is.
    const auto x = parseNumber(m_display);
    if (x && *x > 0) {
        m_display.prepend(QLatin1Char('-'));
        return;
    }
    const qsizetype minus = m_display.indexOf(QLatin1Char('-'));
    if (minus >= 0) m_display.remove(minus, 1);
}

// The memory and the inverse toggle survive a clear.
void CalculatorEngine::clearAll() {
    m_slots.fill(CalcToken{});
    m_count = 0;
    m_bracketBase = 0;
    m_display.clear();
    m_exponentEntered = false;
    m_newEntry = true;
}

// The slots, their count and the bracket base describe one expression and must be reset together.
QString CalculatorEngine::errorReset() {
    m_slots.fill(CalcToken{});
    m_count = 0;
    m_bracketBase = 0;
    m_display.clear();
    m_newEntry = true;
    return kError;
}

// Parsing comes before any change, so a failed conversion leaves the expression intact. When an
// operator directly follows another, the display is read again as the operand: 5 + = gives 10.
QString CalculatorEngine::binary(char kind, int priority) {
    // After a closed bracket its value waits as the last token: it is the
    // operand unless a new number was entered since.
    const bool operandWaiting = lastIsNumber();
    double x = 0;
    if (!operandWaiting || m_newEntry) {
        const auto parsed = parseNumber(m_display);
        if (!parsed) return conversionErrorText(m_display);
        x = *parsed;
    }
    // Room for both tokens is secured before either is pushed, so the list never holds half an
    // entry.
    if (!makeRoom(operandWaiting ? 1 : 2)) return errorReset();
    if (!operandWaiting)
        push('#', x, 0);
    else if (m_newEntry)
        m_slots[m_count].value = x;
    // Brackets and equals stay at priority 0 at any depth, so reduce() never picks them as
    // operators. Inside one bracket a plus has 11 and outranks a multiply outside, which has 2.
    push(kind, 0, priority == 0 ? 0 : m_bracketBase + priority);
    // The display is now used up; without this, the value of a closed bracket would be replaced by
    // old display text at the next operator.
    m_newEntry = false;
    reduce();
    m_appendDigits = false;
    return {};
}

QString CalculatorEngine::openBracket() {
    // A number before "(" has no operator to join them.
    if (lastIsNumber()) return errorReset();
    if (!makeRoom(1)) return errorReset();
    push('(', 0, 0);
    // Ten exceeds the highest operator priority, 3, so each deeper level outranks the ones around
    // it.
    m_bracketBase += 10;
    reduce();
    m_appendDigits = false;
    return {};
}

// Works on the display alone and leaves the tokens untouched; the result becomes an operand when
// the next operator reads it.
QString CalculatorEngine::function(CalcKey key) {
    const auto parsed = parseNumber(m_display);
    if (!parsed) return conversionErrorText(m_display);
    const double x = *parsed;
    const bool inverse = m_inverse;
    double y = 0;
    bool fixedForm = false;
    switch (key) {
    case CalcKey::Reciprocal:
        y = 1.0 / x;
        break;
    case CalcKey::Square:
        y = x * x;
        break;
    case CalcKey::SquareRoot:
        y = std::sqrt(x);
        break;
    case CalcKey::Ln:
        y = inverse ? std::exp(x) : std::log(x);
        m_inverse = false;
        break;
    case CalcKey::Log:
        y = inverse ? std::exp(std::log(10.0) * x) : std::log(x) / std::log(10.0);
        m_inverse = false;
        break;
    case CalcKey::Sin:
        y = inverse ? arcsineDegrees(x) : static_cast<double>(std::sin(radians(x)));
        fixedForm = true;
        break;
    case CalcKey::Cos:
        y = inverse ? arccosineDegrees(x) : static_cast<double>(std::cos(radians(x)));
        fixedForm = true;
        break;
    case CalcKey::Tan:
        y = inverse ? degrees(std::atan(static_cast<long double>(x)))
                    : static_cast<double>(std::sin(radians(x)) / std::cos(radians(x)));
        fixedForm = true;
        break;
    default:
        break;
    }
    // Trigonometric results are displayed with five decimals, and the next operator parses that
    // text, so later steps use the rounded value.
    if (fixedForm) {
        m_inverse = false;
        m_display = FloatToStrF(y, FloatFormat::Fixed, 10, 5);
    } else {
        show(y);
    }
    // A function's result is a finished number: the next digit starts anew.
    m_appendDigits = false;
    // Makes the result replace a waiting bracket value: (3+4) followed by the square key continues
    // with 49, not 7.
    m_newEntry = true;
    return {};
}

QString CalculatorEngine::memoryKey(CalcKey key) {
    if (key == CalcKey::MemoryClear) {
        m_memory = 0;
        return {};
    }
    if (key == CalcKey::MemoryRecall) {
        show(m_memory);
    } else {
        const auto parsed = parseNumber(m_display);
        if (!parsed) return conversionErrorText(m_display);
        if (key == CalcKey::MemoryStore) m_memory = *parsed;
        if (key == CalcKey::MemoryAdd) m_memory += *parsed;
        if (key == CalcKey::MemoryExchange) {
            // The display was parsed before this overwrites it. With 5 in memory and 8 displayed,
            // 5 is shown and 8 stored.
            show(m_memory);
            m_memory = *parsed;
        }
    }
    if (key == CalcKey::MemoryRecall || key == CalcKey::MemoryExchange) m_newEntry = true;
    m_appendDigits = false;
    return {};
}

// Returns false if the tokens still do not fit after finished expressions are dropped; callers
// then reset.
bool CalculatorEngine::makeRoom(int count) {
    if (m_count + count <= kSlots) return true;
    // Expressions up to the last "=" are finished: nothing refers to them.
    int lastEquals = 0;
    for (int i = 1; i <= m_count; ++i)
        if (m_slots[i].kind == '=') lastEquals = i;
    if (lastEquals > 0) {
        remove(1, lastEquals);
        // The base is recounted from the brackets that remain, keeping new priorities in step with
        // the actual depth.
        int open = 0;
        for (int i = 1; i <= m_count; ++i)
            if (m_slots[i].kind == '(') ++open;
        m_bracketBase = 10 * open;
    }
    return m_count + count <= kSlots;
}

void CalculatorEngine::push(char kind, double value, int priority) {
    ++m_count;
    m_slots[m_count] = CalcToken{kind, value, priority};
}

// Closes the gap and blanks the vacated tail. Removing 2 from slot 4 of 6 moves slot 6 to 4 and
// blanks 5 and 6.
void CalculatorEngine::remove(int slot, int count) {
    for (int i = slot; i + count <= m_count; ++i)
        m_slots[i] = m_slots[i + count];
    for (int i = m_count - count + 1; i <= m_count; ++i)
        m_slots[i] = CalcToken{};
    m_count -= count;
}

// Each pass that continues leaves fewer tokens. For 2+3*4= the multiply folds first, giving 2+12=,
// then 14=.
void CalculatorEngine::reduce() {
    for (int pass = 0; pass < 199; ++pass) {
        int p = 0;
        int highest = 0;
        for (int i = 1; i <= m_count; ++i) {
            // The strict comparison keeps the leftmost of equal priorities, so 8-3-2 is worked out
            // as 5-2.
            if (m_slots[i].priority > highest) {
                highest = m_slots[i].priority;
                p = i;
            }
        }
        // Folding needs a number on both sides and a token after the right one. In 2+3* the
        // multiply ranks highest but has no right operand, so the plus waits too.
        if (p >= 2 && token(p - 1).kind == '#' && token(p + 1).kind == '#' && token(p + 2).kind != ' ') {
            const double a = m_slots[p - 1].value;
            const double b = m_slots[p + 1].value;
            double r = 0;
            switch (m_slots[p].kind) {
            case 'y':
                r = std::exp(b * std::log(a));
                break;
            case '*':
                r = a * b;
                break;
            case '/':
                r = a / b;
                break;
            case '+':
                r = a + b;
                break;
            case '-':
                r = a - b;
                break;
            default:
                break;
            }
            show(r);
            m_slots[p - 1] = CalcToken{'#', r, 0};
            remove(p, 2);
            continue;
        }
        // The innermost bracket sits at the end of the list: "( n )" is its
        // value, and "( n =" an unclosed bracket that "=" closes.
        const int n = m_count;
        if (n >= 3 && m_slots[n - 2].kind == '(' && m_slots[n - 1].kind == '#') {
            if (m_slots[n].kind == ')') {
                m_slots[n - 2] = m_slots[n - 1];
                remove(n - 1, 2);
                // The bracket's own level ends here. The pass then repeats, since with "=" the
                // freed number may complete an outer operation: 2*(7= becomes 2*7= and then 14=.
                m_bracketBase -= 10;
                continue;
            }
            if (m_slots[n].kind == '=') {
                remove(n - 2, 1);
                m_bracketBase -= 10;
                continue;
            }
        }
        break;
    }
}

} // namespace tabulo
