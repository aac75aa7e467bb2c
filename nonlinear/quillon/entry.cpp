// Exported entry point of Quillon.

#include "nonlinear/quillon/Quillon.h"
#include "nonlinear/quillon/ui/TNModFac.h"
#include "shared/ui/HelpRouter.h"

using namespace tabulo;

// Turns the C arguments into ModuleArgs, runs the TNModFac window inside runModuleEntry, and
// copies the window's row and column back through the caller's pointers once exec() has returned.
// The help scope is declared before the window, so it outlives it.
extern "C" void PrgModFac(const char* helpFile, const char* progDir, const char* resultsDir,
                          const char* moduleFolder, const char* presentDir, int* pointRow, int* pointCol,
                          unsigned char canPrint) {
    runModuleEntry("PrgModFac", [&] {
        const ModuleArgs args =
            moduleArgs(helpFile, progDir, resultsDir, moduleFolder, presentDir, pointRow, pointCol, canPrint);
        HelpFileScope help(args.helpFile);
        nonlinear::TNModFac window(args);
        window.exec();
        writeBackInteger(pointRow, window.pointRow());
        writeBackInteger(pointCol, window.pointCol());
    });
}
