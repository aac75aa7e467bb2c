#include "digitizer/ui/TNFromPlot.h"

#include "shared/ui/HelpRouter.h"

#include <QKeyEvent>

namespace tabulo::digitizer {

TNFromPlot::TNFromPlot(const ModuleArgs& args, QWidget* parent) : QDialog(parent), m_args(args) {
    setWindowTitle(QStringLiteral("Data from Plot"));
    setHelpContext(this, kHelpContext);
    addMethodsNotBuiltContents(this);
}

void TNFromPlot::done(int result) {
    // The point indices always come back as 1, 1; only "Save Data" hands a
    // table over.
    m_args.pointRow = 1;
    m_args.pointCol = 1;
    QDialog::done(result);
}

void TNFromPlot::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace tabulo::digitizer
