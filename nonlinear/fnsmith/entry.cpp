// Exported entry point of Fnsmith.

#include "nonlinear/fnsmith/Fnsmith.h"
#include "nonlinear/fnsmith/ui/TForm1.h"
#include "shared/ui/HelpRouter.h"
#include "shared/ui/ModuleEntry.h"
#include "shared/ui/OutsideCaller.h"

#include <memory>

using namespace tabulo;

extern "C" bool ShowDialogFunc(const char* helpFile, const char* progDir) {
    // Its callers are programs outside the package: the window system and the
    // dialogs are made for the call when the caller has none.
    OutsideCallerScope outside;
    std::unique_ptr<nonlinear::TForm1> window;
    runModuleEntry("ShowDialogFunc", [&] {
        HelpFileScope help(entryText(helpFile));
        window = std::make_unique<nonlinear::TForm1>(entryText(progDir));
        window->exec();
    });
    // The success flag also when the window ended with an error.
    const bool success = window && window->success();
    window.reset(); // before the application of the call ends
    return success;
}
