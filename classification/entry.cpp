// Exported entry point of Sorvald.

#include "classification/Sorvald.h"
#include "classification/ui/TNClass.h"
#include "shared/ui/HelpRouter.h"

using namespace tabulo;

extern "C" void PrgClass(int helpKind, const char* helpFile, const char* progDir, const char* resultsDir,
                         const char* moduleFolder, const char* presentDir, unsigned char canPrint) {
    runModuleEntry("PrgClass", [&] {
        // The two null pointers fill arguments for which this entry point receives no value.
        const ModuleArgs args =
            moduleArgs(helpFile, progDir, resultsDir, moduleFolder, presentDir, nullptr, nullptr, canPrint);
        // Declared before the window, so it is destroyed after it and the help file stays set
        // throughout exec().
        HelpFileScope help(args.helpFile);
        classification::TNClass window(helpKind, args);
        window.exec();
    });
}
