// Exported entry points of Quenby. The best-subset window is a placeholder
// until its search is built.

#include "regression/Quenby.h"
#include "regression/ui/TNMulreg.h"
#include "shared/ui/HelpRouter.h"
#include "shared/ui/PlaceholderModule.h"

using namespace tabulo;

extern "C" void PrgMulreg(unsigned char regressionMode, const char* helpFile, const char* progDir,
                          const char* resultsDir, const char* moduleFolder, const char* presentDir,
                          int* pointRow, int* pointCol, unsigned char canPrint) {
    runModuleEntry("PrgMulreg", [&] {
        const ModuleArgs args =
            moduleArgs(helpFile, progDir, resultsDir, moduleFolder, presentDir, pointRow, pointCol, canPrint);
        HelpFileScope help(args.helpFile);
        regression::TNMulreg window(args, regressionMode);
        window.exec();
        writeBackInteger(pointRow, window.pointRow());
        writeBackInteger(pointCol, window.pointCol());
    });
}

extern "C" void PrgMulVyber(const char* helpFile, const char* progDir, const char* resultsDir,
                            const char* moduleFolder, const char* presentDir, int* pointRow, int* pointCol,
                            unsigned char canPrint) {
    runPlaceholderEntry("PrgMulVyber", kAnyMode, helpFile, progDir, resultsDir, moduleFolder, presentDir,
                        pointRow, pointCol, canPrint);
}
