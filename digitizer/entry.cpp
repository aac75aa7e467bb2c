// Exported entry point of Pictrace.

#include "digitizer/Pictrace.h"
#include "digitizer/ui/TNFromPlot.h"
#include "shared/ui/HelpRouter.h"

using namespace tabulo;

// Runs one digitiser session per call: the window is built from the caller's arguments and
// executed, and its point row and column are written back through the two pointers only after it
// has closed.
extern "C" void FromPlot(const char* helpFile, const char* progDir, const char* resultsDir, int* pointRow,
                         int* pointCol) {
    runModuleEntry("FromPlot", [&] {
        const ModuleArgs args =
            moduleArgs(helpFile, progDir, resultsDir, nullptr, nullptr, pointRow, pointCol, 0);
        HelpFileScope help(args.helpFile);
        digitizer::TNFromPlot window(args);
        window.exec();
        writeBackInteger(pointRow, window.pointRow());
        writeBackInteger(pointCol, window.pointCol());
    });
}
