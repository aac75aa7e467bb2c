// Exported entry point of Fnsmith.

#include "nonlinear/fnsmith/Fnsmith.h"
#include "nonlinear/fnsmith/ui/TForm1.h"
#include "shared/ui/HelpRouter.h"
#include "shared/ui/ModuleEntry.h"

#include <memory>

using namespace tabulo;

extern "C" bool ShowDialogFunc(const char* helpFile, const char* progDir) {
    std::unique_ptr<nonlinear::TForm1> window;
    runModuleEntry("ShowDialogFunc", [&] {
        HelpFileScope help(entryText(helpFile));
        window = std::make_unique<nonlinear::TForm1>(entryText(progDir));
        window->exec();
    });
    // The success flag also when the window ended with an error.
    return window && window->success();
}
