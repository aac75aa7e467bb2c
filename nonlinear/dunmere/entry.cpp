// Exported entry point of Dunmere. The window is a placeholder until the
// non-linear mapping is built.

#include "nonlinear/dunmere/Dunmere.h"
#include "shared/ui/PlaceholderModule.h"

using namespace tabulo;

extern "C" void NelinMap(const char* helpFile, const char* progDir, const char* resultsDir,
                         const char* moduleFolder, const char* presentDir, int* pointRow, int* pointCol,
                         unsigned char canPrint) {
    runPlaceholderEntry("NelinMap", kAnyMode, helpFile, progDir, resultsDir, moduleFolder, presentDir,
                        pointRow, pointCol, canPrint);
}
