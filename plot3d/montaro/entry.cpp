// Exported entry point of Montaro. The window is a placeholder until the 3D
// viewer is built.

#include "plot3d/montaro/Montaro.h"
#include "shared/ui/PlaceholderModule.h"

using namespace tabulo;

extern "C" void Turistika(int /*helpKind*/, const char* helpFile, const char* progDir, const char* resultsDir,
                          const char* moduleFolder, const char* presentDir, int mode,
                          unsigned char canPrint) {
    runPlaceholderEntry("Turistika", mode, helpFile, progDir, resultsDir, moduleFolder, presentDir, nullptr,
                        nullptr, canPrint);
}
