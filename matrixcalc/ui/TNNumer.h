#pragma once
// The matrix calculator window. It has no Esc key: only its close button and
// the window's close box end it.

#include "shared/core/TextTable.h"
#include "shared/ui/ModuleEntry.h"

#include <QDialog>

namespace tabulo::matrixcalc {

class TNNumer : public QDialog {
public:
    static constexpr int kHelpContext = 2000;

    explicit TNNumer(const ModuleArgs& args, QWidget* parent = nullptr);

    const ModuleArgs& args() const { return m_args; }
    // The current cell of bank A's table (column, row).
    int currentCol() const { return m_currentCol; }
    int currentRow() const { return m_currentRow; }
    const TextTable& bankA() const { return m_bankA; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    ModuleArgs m_args;
    TextTable m_bankA{2, 2};
    int m_currentCol = 1;
    int m_currentRow = 1;
};

} // namespace tabulo::matrixcalc
