#pragma once
// The open dialog of an xyz table in the 3D windows: `title` as caption,
// the module's folder, "Vexa <kind> (*.plt)" first, then data files and all.

#include "shared/core/UiServices.h"
#include "shared/ui/ModuleEntry.h"

namespace tabulo::plot3d {

inline FileDialogRequest xyzFileRequest(const ModuleArgs& args, const QString& title, const QString& kind) {
    FileDialogRequest request;
    request.title = title;
    request.filters = {QStringLiteral("Vexa ") + kind + QStringLiteral(" (*.plt)"),
                       QStringLiteral("Vexa Data (*.dat)"), QStringLiteral("All (*.*)")};
    request.filterIndex = 0;
    request.folder = args.modulePath();
    request.defaultSuffix = QStringLiteral("plt");
    return request;
}

} // namespace tabulo::plot3d
