// Exported entry points of Quenby.

#include "regression/Quenby.h"
#include "regression/ui/TNMulreg.h"
#include "regression/ui/TNVyber.h"
#include "shared/ui/HelpRouter.h"

using namespace tabulo;

// Two C-linkage functions each run one regression window for a calling program. Both pack the raw
// arguments into a ModuleArgs, build the window from it, run it, and then hand its final row and
// column back through pointRow and pointCol, which thus serve as input and output.
extern "C" void PrgMulreg(unsigned char regressionMode, const char* helpFile, const char* progDir,
                          const char* resultsDir, const char* moduleFolder, const char* presentDir,
                          int* pointRow, int* pointCol, unsigned char canPrint) {
    runModuleEntry("PrgMulreg", [&] {
        const ModuleArgs args =
            moduleArgs(helpFile, progDir, resultsDir, moduleFolder, presentDir, pointRow, pointCol, canPrint);
        // Declared before the window, so it is destroyed after it and covers the window's
        // destructor too.
        HelpFileScope help(args.helpFile);
        regression::TNMulreg window(args, regressionMode);
        window.exec();
        writeBackInteger(pointRow, window.pointRow());
        writeBackInteger(pointCol, window.pointCol());
    });
}

// Follows the same order as PrgMulreg, but its window takes no regression mode.
extern "C" void PrgMulVyber(const char* helpFile, const char* progDir, const char* resultsDir,
                            const char* moduleFolder, const char* presentDir, int* pointRow, int* pointCol,
                            unsigned char canPrint) {
    runModuleEntry("PrgMulVyber", [&] {
        const ModuleArgs args =
            moduleArgs(helpFile, progDir, resultsDir, moduleFolder, presentDir, pointRow, pointCol, canPrint);
        HelpFileScope help(args.helpFile);
        regression::TNVyber window(args);
        window.exec();
        // Reached only once exec has returned; an exception earlier in the lambda skips both
        // write-backs.
        writeBackInteger(pointRow, window.pointRow());
        writeBackInteger(pointCol, window.pointCol());
    });
}
