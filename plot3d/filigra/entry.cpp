// Exported entry point of Filigra.

#include "plot3d/filigra/Filigra.h"
#include "plot3d/filigra/ui/TNKostra.h"
#include "shared/ui/FormControls.h"
#include "shared/ui/HelpRouter.h"

using namespace tabulo;

extern "C" void HadrNaDratech(const char* helpFile, const char* progDir, const char* resultsDir,
                              const char* moduleFolder, const char* presentDir, unsigned char canPrint) {
    runModuleEntry("HadrNaDratech", [&] {
        const ModuleArgs args =
            moduleArgs(helpFile, progDir, resultsDir, moduleFolder, presentDir, nullptr, nullptr, canPrint);
        HelpFileScope help(args.helpFile);
        filigra::TNKostra window(args);
        maximizeWindow(window);
        window.exec();
    });
}
