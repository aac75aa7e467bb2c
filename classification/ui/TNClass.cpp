#include "classification/ui/TNClass.h"

#include "shared/core/MatrixHandoff.h"
#include "shared/ui/HelpRouter.h"

namespace tabulo::classification {

TNClass::TNClass(const ModuleArgs& args, int helpKind, QWidget* parent)
    : QDialog(parent), m_args(args), m_helpKind(helpKind) {
    setWindowTitle(QStringLiteral("Classification Methods"));
    setHelpContext(this, kHelpContext);
    addMethodsNotBuiltContents(this);
}

void TNClass::done(int result) {
    if (!m_handedBack) {
        m_handedBack = true;
        PutMatrix(m_args.progDir, m_sourceFile, handBackTable());
    }
    QDialog::done(result);
}

} // namespace tabulo::classification
