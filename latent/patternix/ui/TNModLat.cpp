#include "latent/patternix/ui/TNModLat.h"

#include "latent/common/ProgressDigits.h"
#include "shared/core/MatrixHandoff.h"
#include "shared/ui/HelpRouter.h"

#include <QLayout>

namespace tabulo::latent {

namespace {
TNModLat* g_open = nullptr;
}

TNModLat* TNModLat::openWindow() {
    return g_open;
}

TNModLat::TNModLat(const ModuleArgs& args, QWidget* parent) : HandBackDialog(parent), m_args(args) {
    setWindowTitle(QStringLiteral("Modelling of Latent Variables"));
    setHelpContext(this, kHelpContext);
    addMethodsNotBuiltContents(this);
    m_progress = new ProgressDigits(this);
    layout()->addWidget(m_progress);
    g_open = this;
}

TNModLat::~TNModLat() {
    if (g_open == this) g_open = nullptr;
}

void TNModLat::handBack() {
    PutMatrix(m_args.progDir, m_sourceFile, m_xymat);
}

} // namespace tabulo::latent
