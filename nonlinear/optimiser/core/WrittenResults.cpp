/*
 * Saves result files one by one into a shared record, where an error once set blocks later writes.
 */
#include "nonlinear/optimiser/core/WrittenResults.h"

#include "shared/core/TextFile.h"

namespace tabulo::nonlinear {

void writeResultFile(const QString& folder, const QString& name, const QStringList& lines,
                     WrittenResults& out) {
    if (!out.error.isEmpty()) return;
    // No separator is added, so folder must end with one.
    if (writeTextLinesKeepingText(folder + name, lines, &out.error)) out.files << name;
}

} // namespace tabulo::nonlinear
