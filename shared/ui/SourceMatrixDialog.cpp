#include "shared/ui/SourceMatrixDialog.h"

#include "shared/core/MatrixFile.h"
#include "shared/core/UiServices.h"

namespace tabulo {

std::optional<LoadedMatrix> openSourceMatrix(const QString& title, const ModuleArgs& args,
                                             const QString& currentFile) {
    FileDialogRequest request;
    request.title = title;
    request.filters = {QStringLiteral("Vexa (*.dat)"), QStringLiteral("All (*)")};
    request.folder = args.modulePath();
    request.fileName = currentFile;
    request.defaultSuffix = QStringLiteral("dat");
    LoadedMatrix loaded;
    loaded.path = ui().openFileName(request);
    if (loaded.path.isEmpty()) return std::nullopt;
    TextTable lines;
    if (!ReadMatrixFile(loaded.path, loaded.table, lines).ok) return std::nullopt;
    return loaded;
}

} // namespace tabulo
