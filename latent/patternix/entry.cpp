// Exported entry points of Patternix.

#include "latent/common/ProgressDigits.h"
#include "latent/patternix/Patternix.h"
#include "latent/patternix/ui/TNModLat.h"
#include "shared/ui/HelpRouter.h"

using namespace tabulo;

// Shows the window and returns once its exec() ends. The chosen point travels back through
// pointRow and pointCol, which are written after the window closes, whatever result exec() gave.
extern "C" void PrgModLat(const char* helpFile, const char* progDir, const char* resultsDir,
                          const char* moduleFolder, const char* presentDir, int* pointRow, int* pointCol,
                          unsigned char canPrint) {
    runModuleEntry("PrgModLat", [&] {
        const ModuleArgs args =
            moduleArgs(helpFile, progDir, resultsDir, moduleFolder, presentDir, pointRow, pointCol, canPrint);
        // Declared before the window, so it is destroyed after it and the help file setting spans
        // the window's whole life.
        HelpFileScope help(args.helpFile);
        patternix::TNModLat window(args);
        window.exec();
        writeBackInteger(pointRow, window.pointRow());
        writeBackInteger(pointCol, window.pointCol());
    });
}

// The argument is ignored; the digit comes from the UI service's random source. Like the two
// entries below, it does nothing when no window is open.
extern "C" void InfoModLat(int) {
    runModuleEntry("InfoModLat", [&] {
        if (auto* w = patternix::TNModLat::openWindow()) w->progress()->toggleDigit(ui().random());
    });
}

extern "C" void InfoModLatVV(int value) {
    runModuleEntry("InfoModLatVV", [&] {
        if (auto* w = patternix::TNModLat::openWindow()) w->progress()->setVariance(value, true);
    });
}

extern "C" void InfoModLatProgr(int value) {
    runModuleEntry("InfoModLatProgr", [&] {
        if (auto* w = patternix::TNModLat::openWindow()) w->progress()->setProgress(value, false);
    });
}
