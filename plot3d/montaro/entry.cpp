// Exported entry point of Montaro.

#include "plot3d/montaro/Montaro.h"
#include "plot3d/montaro/ui/TNLand.h"
#include "shared/ui/FormControls.h"
#include "shared/ui/HelpRouter.h"

using namespace tabulo;

extern "C" void Turistika(int helpKind, const char* helpFile, const char* progDir, const char* resultsDir,
                          const char* moduleFolder, const char* presentDir, int mode,
                          unsigned char canPrint) {
    runModuleEntry("Turistika", [&] {
        const ModuleArgs args =
            moduleArgs(helpFile, progDir, resultsDir, moduleFolder, presentDir, nullptr, nullptr, canPrint);
        HelpFileScope help(args.helpFile);
        montaro::TNLand window(args, helpKind, mode);
        maximizeWindow(window);
        window.exec();
    });
}
