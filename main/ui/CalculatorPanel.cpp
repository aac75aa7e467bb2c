#include "main/ui/CalculatorPanel.h"

#include "main/ui/TNVexa.h"
#include "shared/core/UiServices.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace tabulo {

namespace {

struct ButtonSpec {
    const char* name;
    const char* caption;
    CalcKey key;
    int row;
    int col;
    int span = 1;
};

// Rows of five, memory on top, digits in the middle, functions below.
const ButtonSpec kButtons[] = {
    {"Button4", "MC", CalcKey::MemoryClear, 0, 0},
    {"Button5", "MS", CalcKey::MemoryStore, 0, 1},
    {"Button6", "MR", CalcKey::MemoryRecall, 0, 2},
    {"Button7", "MA", CalcKey::MemoryAdd, 0, 3},
    {"Button8", "ME", CalcKey::MemoryExchange, 0, 4},
    {"Button1", "INV", CalcKey::Inverse, 1, 0},
    {"Button2", "CE", CalcKey::ClearEntry, 1, 1},
    {"Button3", "C", CalcKey::Clear, 1, 2},
    {"Button9", "EE", CalcKey::Exponent, 1, 3},
    {"Button34", "y^x", CalcKey::Power, 1, 4},
    {"Button13", "7", CalcKey::Digit7, 2, 0},
    {"Button14", "8", CalcKey::Digit8, 2, 1},
    {"Button15", "9", CalcKey::Digit9, 2, 2},
    {"Button28", "/", CalcKey::Divide, 2, 3},
    {"Button10", "(", CalcKey::OpenBracket, 2, 4},
    {"Button17", "4", CalcKey::Digit4, 3, 0},
    {"Button18", "5", CalcKey::Digit5, 3, 1},
    {"Button19", "6", CalcKey::Digit6, 3, 2},
    {"Button24", "*", CalcKey::Multiply, 3, 3},
    {"Button11", ")", CalcKey::CloseBracket, 3, 4},
    {"Button21", "1", CalcKey::Digit1, 4, 0},
    {"Button22", "2", CalcKey::Digit2, 4, 1},
    {"Button23", "3", CalcKey::Digit3, 4, 2},
    {"Button20", "-", CalcKey::Subtract, 4, 3},
    {"Button29", "1/x", CalcKey::Reciprocal, 4, 4},
    {"Button25", "0", CalcKey::Digit0, 5, 0},
    {"Button26", ".", CalcKey::Point, 5, 1},
    {"Button27", "+/-", CalcKey::ChangeSign, 5, 2},
    {"Button16", "+", CalcKey::Add, 5, 3},
    {"Button30", "x^2", CalcKey::Square, 5, 4},
    {"Button31", "sqrt", CalcKey::SquareRoot, 6, 0},
    {"Button32", "ln x", CalcKey::Ln, 6, 1},
    {"Button33", "log x", CalcKey::Log, 6, 2},
    {"Button12", "=", CalcKey::Equals, 6, 3, 2},
    {"Button35", "sin x", CalcKey::Sin, 7, 0},
    {"Button36", "cos x", CalcKey::Cos, 7, 1},
    {"Button37", "tg x", CalcKey::Tan, 7, 2},
};

} // namespace

void CalculatorDisplay::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Esc in the display ends the program, as it does in the main window.
        if (QWidget* main = window()) main->close();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit buttonKey(QStringLiteral("="), false);
        return;
    }
    const QString text = event->text();
    if (text.size() == 1) {
        const QChar c = text[0];
        if (c == QLatin1Char('=') || c == QLatin1Char(')')) {
            emit buttonKey(text, false);
            return;
        }
        if (QStringLiteral("+-*/(").contains(c)) {
            emit buttonKey(text, true);
            return;
        }
        if (c == QLatin1Char('.') || c == QLatin1Char(',')) {
            emit buttonKey(QStringLiteral("."), false);
            return;
        }
        if (c == QLatin1Char('c') || c == QLatin1Char('C')) {
            emit buttonKey(QStringLiteral("C"), false);
            return;
        }
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            emit buttonKey(text, false);
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

CalculatorPanel::CalculatorPanel(TNVexa& window) : QWidget(window.calculatorPanel()), m_window(window) {
    QWidget* panel = window.calculatorPanel();
    panel->setToolTip(QStringLiteral("Kalkulačka"));
    auto* outer = new QVBoxLayout(panel);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->addWidget(this);
    outer->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_display = new CalculatorDisplay(this);
    m_display->setObjectName(QStringLiteral("Edit3"));
    m_display->setAlignment(Qt::AlignRight);
    layout->addWidget(m_display);
    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    layout->addLayout(grid);
    for (const ButtonSpec& spec : kButtons) {
        auto* b = new QPushButton(QString::fromLatin1(spec.caption), this);
        b->setObjectName(QString::fromLatin1(spec.name));
        b->setFocusPolicy(Qt::NoFocus);
        const CalcKey key = spec.key;
        connect(b, &QPushButton::clicked, this, [this, key] { pressed(key, key == CalcKey::MemoryClear); });
        grid->addWidget(b, spec.row, spec.col, 1, spec.span);
        m_buttons << b;
    }
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("BitBtn1"));
    close->setFocusPolicy(Qt::NoFocus);
    connect(close, &QPushButton::clicked, this, &CalculatorPanel::closeCalculator);
    grid->addWidget(close, 8, 0, 1, 5);
    m_buttons << close;

    connect(m_display, &CalculatorDisplay::buttonKey, this, &CalculatorPanel::buttonKey);
    connect(m_display, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_engine.setDisplay(text); });
    // The caret follows the end of the text after every change.
    connect(m_display, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_display->setCursorPosition(int(text.size())); });

    window.setCalculatorEntry(m_display);
    window.setDoubleClickHandler([this] { showCalculator(); });
}

QPushButton* CalculatorPanel::button(const QString& caption) const {
    for (QPushButton* b : m_buttons)
        if (b->text() == caption) return b;
    return nullptr;
}

void CalculatorPanel::showCalculator() {
    m_window.pauseMain();
    m_window.calculatorPanel()->show();
    m_display->setFocus();
}

void CalculatorPanel::closeCalculator() {
    m_window.calculatorPanel()->hide();
    m_window.resumeMain();
}

void CalculatorPanel::pressed(CalcKey key, bool evenWhenHidden) {
    if (m_window.calculatorPanel()->isHidden() && !evenWhenHidden) return;
    const QString error = m_engine.press(key);
    showDisplay();
    if (!error.isEmpty()) showError(error);
    m_display->setFocus();
}

void CalculatorPanel::buttonKey(const QString& caption, bool clear) {
    if (QPushButton* b = button(caption)) b->click();
    if (clear) {
        m_engine.setDisplay(QString());
        showDisplay();
    }
}

void CalculatorPanel::showDisplay() {
    if (m_display->text() != m_engine.display()) m_display->setText(m_engine.display());
    m_display->setCursorPosition(int(m_display->text().size()));
}

} // namespace tabulo
