#include "plot3d/montaro/ui/TNLand.h"

#include "shared/core/MatrixHandoff.h"
#include "shared/ui/HelpRouter.h"

namespace tabulo::plot3d {

namespace {

struct ModeRow {
    int helpContext;
    const char* caption;
};

const ModeRow kModes[] = {
    {12700, "3D-Plot-Interpol - xyzTab"},
    {12750, "3D-Plot-Interpol"},
    {12800, "3D-Plot-Aprox - xyzTab"},
    {12850, "3D-Plot-Aprox"},
};

} // namespace

QString TNLand::captionForMode(int mode) {
    return mode >= 1 && mode <= 4 ? QString::fromUtf8(kModes[mode - 1].caption) : QStringLiteral("3D-Plot");
}

int TNLand::helpContextForMode(int mode) {
    return mode >= 1 && mode <= 4 ? kModes[mode - 1].helpContext : 0;
}

TNLand::TNLand(const ModuleArgs& args, int helpKind, int mode, QWidget* parent)
    : HandBackDialog(parent), m_args(args), m_helpKind(helpKind), m_mode(mode) {
    setWindowTitle(captionForMode(mode));
    setHelpContext(this, helpContextForMode(mode));
    addMethodsNotBuiltContents(this);
}

void TNLand::handBack() {
    PutMatrix(m_args.progDir, m_inputFileName, m_surface);
}

} // namespace tabulo::plot3d
