#include "matrixcalc/ui/TNNumer.h"

#include "shared/ui/HelpRouter.h"

#include <QKeyEvent>

namespace tabulo::matrixcalc {

TNNumer::TNNumer(const ModuleArgs& args, QWidget* parent) : QDialog(parent), m_args(args) {
    setWindowTitle(QStringLiteral("2D-Numerical Calculations"));
    setHelpContext(this, kHelpContext);
    addMethodsNotBuiltContents(this);
    // The caller's point becomes the current cell when it lies in the body of
    // bank A's table.
    if (args.pointCol >= 1 && args.pointCol < m_bankA.colCount() && args.pointRow >= 1 &&
        args.pointRow < m_bankA.rowCount()) {
        m_currentCol = args.pointCol;
        m_currentRow = args.pointRow;
    }
}

void TNNumer::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace tabulo::matrixcalc
