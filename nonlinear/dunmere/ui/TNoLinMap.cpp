#include "nonlinear/dunmere/ui/TNoLinMap.h"

#include "shared/core/MatrixHandoff.h"
#include "shared/ui/HelpRouter.h"

namespace tabulo::nonlinear {

TNoLinMap::TNoLinMap(const ModuleArgs& args, QWidget* parent) : QDialog(parent), m_args(args) {
    setWindowTitle(QStringLiteral("Non Linear Mapping"));
    setHelpContext(this, kHelpContext);
    addMethodsNotBuiltContents(this);
}

void TNoLinMap::done(int result) {
    if (!m_handedBack) {
        m_handedBack = true;
        PutMatrix(m_args.progDir, m_sourceFile, m_data);
    }
    QDialog::done(result);
}

} // namespace tabulo::nonlinear
