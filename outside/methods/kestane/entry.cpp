// Exported entry points of Kestane.

#include "outside/methods/common/OutsideMethodWindow.h"
#include "outside/methods/kestane/Kestane.h"

using tabulo::outside::OutsideMethod;

extern "C" void PrgOptim(const char* helpFile, const char*, const char*, const char*, const char*, int*, int*,
                         unsigned char) {
    static const OutsideMethod method{"PrgOptim", "Kestane", "Optim", "Optimisation", 8000};
    // The point indices go back as they came.
    tabulo::outside::runOutsideMethod(method, helpFile);
}
