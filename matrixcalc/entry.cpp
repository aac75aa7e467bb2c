// Exported entry point of Bankcalc. The window is a placeholder until the
// calculator is built.

#include "matrixcalc/Bankcalc.h"
#include "shared/ui/PlaceholderModule.h"

using namespace tabulo;

extern "C" void multiDNumer(const char* helpFile, const char* progDir, const char* resultsDir,
                            const char* moduleFolder, const char* presentDir, int* pointRow, int* pointCol,
                            unsigned char canPrint) {
    runPlaceholderEntry("multiDNumer", kAnyMode, helpFile, progDir, resultsDir, moduleFolder, presentDir,
                        pointRow, pointCol, canPrint);
}
