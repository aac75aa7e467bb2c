#pragma once
// A tool bar of grouped buttons that stand for the codes 1, 2, ... of a
// table cell (colours, pen styles, markers, line kinds): at most one is
// pressed, and code from outside the range presses none.

#include "shared/core/TextTable.h"

#include <QObject>
#include <QString>
#include <QToolBar>
#include <vector>

class QToolButton;

namespace tabulo::presentation {

struct CodeButton {
    QString name; // the documented component name
    QString text; // caption, or "" with a colour swatch
    QString hint;
    unsigned colour = 0xFFFFFFFF; // TColor of a swatch; all ones: none
};

class CodeButtons : public QToolBar {
    Q_OBJECT
public:
    CodeButtons(const char* name, const std::vector<CodeButton>& buttons, QWidget* parent);

    // Presses the button of `code`, releasing the others (none for a code
    // outside the range). Emits nothing.
    void setPressed(int code);
    // The pressed button's code, 0 when none is pressed.
    int pressedCode() const;
    QToolButton* button(int code) const { return m_buttons.at(std::size_t(code - 1)); }

signals:
    // The user pressed the button of `code`.
    void chosen(int code);

private:
    std::vector<QToolButton*> m_buttons;
};

// The code in a table cell: a whole number, else 0 (which presses no button).
int cellCode(const TextTable& table, int col, int row);

// The eight colour codes' buttons: white, yellow, red, blue, lime, fuchsia,
// aqua, black, named "ToolButton" + `firstNumber` ... + 7.
std::vector<CodeButton> colourCodeButtons(int firstNumber);

} // namespace tabulo::presentation
