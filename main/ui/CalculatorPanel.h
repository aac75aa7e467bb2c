#pragma once
// The pocket calculator in the main window's left panel: the display "Edit3"
// with its key map and the buttons "Button1".."Button37" and "BitBtn1". The
// arithmetic is CalculatorEngine's; the panel only forwards keys, shows the
// display and reports errors.

#include "main/core/CalculatorEngine.h"

#include <QLineEdit>
#include <QWidget>

class QPushButton;

namespace tabulo {

class TNVexa;

// The display: keys that click a button are not typed; Esc ends the program.
class CalculatorDisplay : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

signals:
    // A key that stands for a button ("=", "+", "c", "7", ...); `clear`: the
    // display is emptied after the click.
    void buttonKey(const QString& button, bool clear);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class CalculatorPanel : public QWidget {
    Q_OBJECT
public:
    // Fills the main window's calculator panel and shows it on a double click
    // on the window's free area.
    explicit CalculatorPanel(TNVexa& window);

    // A double click on the main window: pause, show, focus the display.
    void showCalculator();
    // "Close": hide and resume the main window.
    void closeCalculator();

    CalculatorDisplay* display() const { return m_display; }
    QPushButton* button(const QString& caption) const;
    const CalculatorEngine& engine() const { return m_engine; }

private:
    void pressed(CalcKey key, bool evenWhenHidden = false);
    void buttonKey(const QString& caption, bool clear);
    void showDisplay();

    TNVexa& m_window;
    CalculatorEngine m_engine;
    CalculatorDisplay* m_display = nullptr;
    QList<QPushButton*> m_buttons;
};

} // namespace tabulo
