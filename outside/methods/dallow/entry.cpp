// Exported entry points of Dallow.

#include "outside/methods/common/OutsideMethodWindow.h"
#include "outside/methods/dallow/Dallow.h"

using tabulo::outside::OutsideMethod;

extern "C" void MFiSne(const char* helpFile, const char*) {
    static const OutsideMethod method{"MFiSne", "Dallow", "f-Functions & Quantiles",
                                      "Distribution functions and quantiles", 3000};
    tabulo::outside::runOutsideMethod(method, helpFile);
}
