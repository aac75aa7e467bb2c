#include "nonlinear/dunmere/ui/TNoLinMap.h"

#include "shared/core/MatrixHandoff.h"
#include "shared/ui/HelpRouter.h"

namespace tabulo::nonlinear {

TNoLinMap::TNoLinMap(const ModuleArgs& args, QWidget* parent) : HandBackDialog(parent), m_args(args) {
    setWindowTitle(QStringLiteral("Non Linear Mapping"));
    setHelpContext(this, kHelpContext);
    addMethodsNotBuiltContents(this);
}

void TNoLinMap::handBack() {
    PutMatrix(m_args.progDir, m_sourceFile, m_data);
}

} // namespace tabulo::nonlinear
