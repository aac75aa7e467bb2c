// Exported entry point of Quillon. The window is a placeholder until the
// factor modelling is built.

#include "nonlinear/quillon/Quillon.h"
#include "shared/ui/PlaceholderModule.h"

using namespace tabulo;

extern "C" void PrgModFac(const char* helpFile, const char* progDir, const char* resultsDir,
                          const char* moduleFolder, const char* presentDir, int* pointRow, int* pointCol,
                          unsigned char canPrint) {
    runPlaceholderEntry("PrgModFac", kAnyMode, helpFile, progDir, resultsDir, moduleFolder, presentDir,
                        pointRow, pointCol, canPrint);
}
