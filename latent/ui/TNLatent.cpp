#include "latent/ui/TNLatent.h"

#include "latent/common/ProgressDigits.h"
#include "shared/core/MatrixHandoff.h"
#include "shared/ui/HelpRouter.h"

#include <QLayout>

namespace tabulo::latent {

namespace {

struct ModeRow {
    int helpContext;
    const char* caption;
};

const ModeRow kModes[] = {
    {9100, "Principal Component Analysis - PCA"},
    {9300, "Factor Analysis - FA"},
    {9400, "Conjugated Deviation Analysis - CDA"},
    {9600, "Canonical Correlation Analysis - CCA"},
    {9700, "Partial Least Squares - PLS"},
    {9200, "Principal Component Analysis with Weight - omegaPCA"},
    {9150, "TP Matrix Decomposition"},
};

TNLatent* g_open = nullptr;

} // namespace

QString TNLatent::captionForMode(int mode) {
    if (mode >= 1 && mode <= 7) return QString::fromUtf8(kModes[mode - 1].caption);
    return QStringLiteral("Methods with Latent Variable");
}

int TNLatent::helpContextForMode(int mode) {
    return mode >= 1 && mode <= 7 ? kModes[mode - 1].helpContext : 0;
}

TNLatent* TNLatent::openWindow() {
    return g_open;
}

TNLatent::TNLatent(const ModuleArgs& args, int mode, QWidget* parent)
    : QDialog(parent), m_args(args), m_mode(mode) {
    setWindowTitle(captionForMode(mode));
    setHelpContext(this, helpContextForMode(mode));
    addMethodsNotBuiltContents(this);
    m_progress = new ProgressDigits(this);
    layout()->addWidget(m_progress);
    g_open = this;
}

TNLatent::~TNLatent() {
    if (g_open == this) g_open = nullptr;
}

void TNLatent::done(int result) {
    if (!m_handedBack) {
        m_handedBack = true;
        PutMatrix(m_args.progDir, m_sourceFile, m_xymat);
    }
    QDialog::done(result);
}

} // namespace tabulo::latent
