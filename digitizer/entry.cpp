// Exported entry point of Pictrace. The window is a placeholder until the
// digitiser is built.

#include "digitizer/Pictrace.h"
#include "shared/ui/PlaceholderModule.h"

using namespace tabulo;

extern "C" void FromPlot(const char* helpFile, const char* progDir, const char* resultsDir, int* pointRow,
                         int* pointCol) {
    runPlaceholderEntry("FromPlot", kAnyMode, helpFile, progDir, resultsDir, nullptr, nullptr, pointRow,
                        pointCol, 0);
}
