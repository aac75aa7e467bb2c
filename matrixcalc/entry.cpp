// Exported entry point of Bankcalc.

#include "matrixcalc/Bankcalc.h"
#include "matrixcalc/ui/TNNumer.h"
#include "shared/ui/HelpRouter.h"

using namespace tabulo;

extern "C" void multiDNumer(const char* helpFile, const char* progDir, const char* resultsDir,
                            const char* moduleFolder, const char* presentDir, int* pointRow, int* pointCol,
                            unsigned char canPrint) {
    runModuleEntry("multiDNumer", [&] {
        const ModuleArgs args =
            moduleArgs(helpFile, progDir, resultsDir, moduleFolder, presentDir, pointRow, pointCol, canPrint);
        HelpFileScope help(args.helpFile);
        matrixcalc::TNNumer window(args);
        window.exec();
        writeBackInteger(pointRow, window.currentRow());
        writeBackInteger(pointCol, window.currentCol());
    });
}
