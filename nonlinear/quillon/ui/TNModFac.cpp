#include "nonlinear/quillon/ui/TNModFac.h"

#include "shared/core/MatrixHandoff.h"
#include "shared/ui/HelpRouter.h"

namespace tabulo::nonlinear {

TNModFac::TNModFac(const ModuleArgs& args, QWidget* parent) : QDialog(parent), m_args(args) {
    setWindowTitle(QStringLiteral("NModFac"));
    setHelpContext(this, kHelpContext);
    addMethodsNotBuiltContents(this);
}

void TNModFac::done(int result) {
    if (!m_handedBack) {
        m_handedBack = true;
        PutMatrix(m_args.progDir, m_sourceFile, m_data);
    }
    QDialog::done(result);
}

} // namespace tabulo::nonlinear
