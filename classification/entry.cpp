// Exported entry point of Sorvald. The window is a placeholder until the
// classification methods are built.

#include "classification/Sorvald.h"
#include "shared/ui/PlaceholderModule.h"

using namespace tabulo;

extern "C" void PrgClass(int /*helpKind*/, const char* helpFile, const char* progDir, const char* resultsDir,
                         const char* moduleFolder, const char* presentDir, unsigned char canPrint) {
    runPlaceholderEntry("PrgClass", kAnyMode, helpFile, progDir, resultsDir, moduleFolder, presentDir,
                        nullptr, nullptr, canPrint);
}
