// Exported entry point of Bankcalc.

#include "matrixcalc/Bankcalc.h"
#include "matrixcalc/ui/TNNumer.h"
#include "shared/ui/HelpRouter.h"

using namespace tabulo;

// C linkage keeps the exported name unmangled. The two point arguments go in with the module
// arguments and are written back at the end.
extern "C" void multiDNumer(const char* helpFile, const char* progDir, const char* resultsDir,
                            const char* moduleFolder, const char* presentDir, int* pointRow, int* pointCol,
                            unsigned char canPrint) {
    runModuleEntry("multiDNumer", [&] {
        const ModuleArgs args =
            moduleArgs(helpFile, progDir, resultsDir, moduleFolder, presentDir, pointRow, pointCol, canPrint);
        // Declared before the window, so it is destroyed after it.
        HelpFileScope help(args.helpFile);
        matrixcalc::TNNumer window(args);
        window.exec();
        // Bank A's current cell, whichever bank was selected last.
        writeBackInteger(pointRow, window.currentRow(1));
        writeBackInteger(pointCol, window.currentCol(1));
    });
}
