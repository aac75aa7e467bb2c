// Exported entry points of Quenby. The windows are placeholders until the
// regression methods are built.

#include "regression/Quenby.h"
#include "shared/ui/PlaceholderModule.h"

using namespace tabulo;

extern "C" void PrgMulreg(unsigned char regressionMode, const char* helpFile, const char* progDir,
                          const char* resultsDir, const char* moduleFolder, const char* presentDir,
                          int* pointRow, int* pointCol, unsigned char canPrint) {
    runPlaceholderEntry("PrgMulreg", regressionMode, helpFile, progDir, resultsDir, moduleFolder, presentDir,
                        pointRow, pointCol, canPrint);
}

extern "C" void PrgMulVyber(const char* helpFile, const char* progDir, const char* resultsDir,
                            const char* moduleFolder, const char* presentDir, int* pointRow, int* pointCol,
                            unsigned char canPrint) {
    runPlaceholderEntry("PrgMulVyber", kAnyMode, helpFile, progDir, resultsDir, moduleFolder, presentDir,
                        pointRow, pointCol, canPrint);
}
