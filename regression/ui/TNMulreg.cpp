#include "regression/ui/TNMulreg.h"

#include "shared/core/MatrixHandoff.h"
#include "shared/ui/HelpRouter.h"

namespace tabulo::regression {

QString TNMulreg::captionForMode(int regressionMode) {
    switch (regressionMode) {
    case 1:
        return QStringLiteral("Multiple Linear Regression");
    case 2:
        return QStringLiteral("Multiple Weighting Linear Regression");
    case 3:
        return QStringLiteral("Self-consistent Multiple Weighting Linear Regression");
    default:
        return QStringLiteral("Multiple Linear Regression ");
    }
}

TNMulreg::TNMulreg(const ModuleArgs& args, int regressionMode, QWidget* parent)
    : HandBackDialog(parent), m_args(args), m_mode(regressionMode) {
    setWindowTitle(captionForMode(regressionMode));
    setHelpContext(this, kHelpContext);
    addMethodsNotBuiltContents(this);
}

void TNMulreg::handBack() {
    // The work column appended by a load never leaves the window.
    if (m_workColumnAppended) m_xymat.setColCount(m_xymat.colCount() - 1);
    PutMatrix(m_args.progDir, m_sourceFile, m_xymat);
}

} // namespace tabulo::regression
