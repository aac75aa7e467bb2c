// Exported entry points of Morwick.

#include "outside/methods/common/OutsideMethodWindow.h"
#include "outside/methods/morwick/Morwick.h"

using tabulo::outside::OutsideMethod;

extern "C" void PrgAnoVa(const char* helpFile, const char*, const char*, const char*, const char*, int*, int*,
                         unsigned char) {
    static const OutsideMethod method{"PrgAnoVa", "Morwick", "Anova", "Analysis of variance", 6000};
    // The point indices go back as they came.
    tabulo::outside::runOutsideMethod(method, helpFile);
}
