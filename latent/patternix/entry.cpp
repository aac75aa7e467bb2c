// Exported entry points of Patternix. The window is a placeholder until the
// pattern model is built; until then no model runs, so the progress exports
// have nothing to show.

#include "latent/patternix/Patternix.h"
#include "shared/ui/PlaceholderModule.h"

using namespace tabulo;

extern "C" void PrgModLat(const char* helpFile, const char* progDir, const char* resultsDir,
                          const char* moduleFolder, const char* presentDir, int* pointRow, int* pointCol,
                          unsigned char canPrint) {
    runPlaceholderEntry("PrgModLat", kAnyMode, helpFile, progDir, resultsDir, moduleFolder, presentDir,
                        pointRow, pointCol, canPrint);
}

extern "C" void InfoModLat(int) {}

extern "C" void InfoModLatVV(int) {}

extern "C" void InfoModLatProgr(int) {}
