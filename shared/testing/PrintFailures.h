#pragma once
// What a window's Print tells the user when the job does not print: nothing
// after a cancelled printer or PDF dialog, the reason of a PDF file that
// cannot be written, and the window's own text for a printer that does not
// start.

#include "shared/testing/ScriptedUiServices.h"
#include "shared/testing/TempRoot.h"

#include <functional>

namespace tabulo::testing {

// Runs `print` once for each of those cases with `ui` scripted for it and
// checks the messages, the wait cursor and that nothing was printed.
// `notStarted` is the window's text for a printer that does not start.
void expectPrintFailuresTold(ScriptedUiServices& ui, const TempRoot& root, const QString& notStarted,
                             const std::function<void()>& print);

} // namespace tabulo::testing
