#include "nonlinear/quillon/ui/TNModFac.h"

#include "shared/core/MatrixHandoff.h"
#include "shared/ui/HelpRouter.h"

namespace tabulo::nonlinear {

TNModFac::TNModFac(const ModuleArgs& args, QWidget* parent) : HandBackDialog(parent), m_args(args) {
    setWindowTitle(QStringLiteral("NModFac"));
    setHelpContext(this, kHelpContext);
    addMethodsNotBuiltContents(this);
}

void TNModFac::handBack() {
    PutMatrix(m_args.progDir, m_sourceFile, m_data);
}

} // namespace tabulo::nonlinear
