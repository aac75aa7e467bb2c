// Exported entry points of Factorium.

#include "latent/Factorium.h"
#include "latent/common/ProgressDigits.h"
#include "latent/ui/TNLatent.h"
#include "shared/ui/HelpRouter.h"

using namespace tabulo;

extern "C" void PrgLatent(const char* helpFile, const char* progDir, const char* resultsDir,
                          const char* moduleFolder, const char* presentDir, int mode, int* pointRow,
                          int* pointCol, unsigned char canPrint) {
    runModuleEntry("PrgLatent", [&] {
        const ModuleArgs args =
            moduleArgs(helpFile, progDir, resultsDir, moduleFolder, presentDir, pointRow, pointCol, canPrint);
        HelpFileScope help(args.helpFile);
        latent::TNLatent window(args, mode);
        window.exec();
        writeBackInteger(pointRow, window.pointRow());
        writeBackInteger(pointCol, window.pointCol());
    });
}

extern "C" void InfoProgr(int value) {
    runModuleEntry("InfoProgr", [&] {
        if (auto* w = latent::TNLatent::openWindow()) w->progress()->setProgress(value, true);
    });
}

extern "C" void Info(int) {
    runModuleEntry("Info", [&] {
        if (auto* w = latent::TNLatent::openWindow())
            w->progress()->blinkDigits(1, [] { return ui().random(); });
    });
}
