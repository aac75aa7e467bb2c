#pragma once
// The "read a data matrix" step of the module windows: the file dialog on the
// module's data folder, proposing the file loaded before, then a read into a
// new table.

#include "shared/core/TextTable.h"
#include "shared/ui/ModuleEntry.h"

#include <QString>

#include <optional>

namespace tabulo {

struct LoadedMatrix {
    QString path;
    TextTable table;
};

// Nothing when the dialog is cancelled or the file cannot be read (the
// reader has said why): the caller keeps its matrix and its name, so a
// hand-back never puts the old matrix under the new name.
std::optional<LoadedMatrix> openSourceMatrix(const QString& title, const ModuleArgs& args,
                                             const QString& currentFile);

} // namespace tabulo
