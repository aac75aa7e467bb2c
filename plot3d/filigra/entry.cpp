// Exported entry point of Filigra. The window is a placeholder until the
// shapes are built.

#include "plot3d/filigra/Filigra.h"
#include "shared/ui/PlaceholderModule.h"

using namespace tabulo;

extern "C" void HadrNaDratech(const char* helpFile, const char* progDir, const char* resultsDir,
                              const char* moduleFolder, const char* presentDir, unsigned char canPrint) {
    runPlaceholderEntry("HadrNaDratech", kAnyMode, helpFile, progDir, resultsDir, moduleFolder, presentDir,
                        nullptr, nullptr, canPrint);
}
