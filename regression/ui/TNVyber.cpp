#include "regression/ui/TNVyber.h"

#include "shared/core/MatrixHandoff.h"
#include "shared/ui/HelpRouter.h"

namespace tabulo::regression {

TNVyber::TNVyber(const ModuleArgs& args, QWidget* parent) : HandBackDialog(parent), m_args(args) {
    setWindowTitle(QStringLiteral("Mining of Best Variables for Multiplte Linear Regression"));
    setHelpContext(this, kHelpContext);
    addMethodsNotBuiltContents(this);
}

void TNVyber::handBack() {
    PutMatrix(m_args.progDir, m_sourceFile, m_xymat);
}

} // namespace tabulo::regression
