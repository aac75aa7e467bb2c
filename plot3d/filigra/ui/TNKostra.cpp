#include "plot3d/filigra/ui/TNKostra.h"

#include "shared/ui/HelpRouter.h"

namespace tabulo::plot3d {

TNKostra::TNKostra(const ModuleArgs& args, QWidget* parent) : QDialog(parent), m_args(args) {
    setWindowTitle(QStringLiteral("3D -> 2D-Shapes"));
    setHelpContext(this, kHelpContext);
    addMethodsNotBuiltContents(this);
}

} // namespace tabulo::plot3d
