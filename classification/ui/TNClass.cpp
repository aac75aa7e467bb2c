#include "classification/ui/TNClass.h"

#include "shared/core/MatrixHandoff.h"
#include "shared/ui/HelpRouter.h"

namespace tabulo::classification {

TNClass::TNClass(const ModuleArgs& args, int helpKind, QWidget* parent)
    : HandBackDialog(parent), m_args(args), m_helpKind(helpKind) {
    setWindowTitle(QStringLiteral("Classification Methods"));
    setHelpContext(this, kHelpContext);
    addMethodsNotBuiltContents(this);
}

void TNClass::handBack() {
    PutMatrix(m_args.progDir, m_sourceFile, handBackTable());
}

} // namespace tabulo::classification
