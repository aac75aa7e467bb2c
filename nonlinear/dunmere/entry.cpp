// Exported entry point of Dunmere.

#include "nonlinear/dunmere/Dunmere.h"
#include "nonlinear/dunmere/ui/TNoLinMap.h"
#include "shared/ui/HelpRouter.h"

using namespace tabulo;

extern "C" void NelinMap(const char* helpFile, const char* progDir, const char* resultsDir,
                         const char* moduleFolder, const char* presentDir, int* pointRow, int* pointCol,
                         unsigned char canPrint) {
    runModuleEntry("NelinMap", [&] {
        const ModuleArgs args =
            moduleArgs(helpFile, progDir, resultsDir, moduleFolder, presentDir, pointRow, pointCol, canPrint);
        HelpFileScope help(args.helpFile);
        nonlinear::TNoLinMap window(args);
        window.exec();
        writeBackInteger(pointRow, window.pointRow());
        writeBackInteger(pointCol, window.pointCol());
    });
}
