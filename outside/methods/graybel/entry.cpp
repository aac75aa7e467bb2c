// Exported entry points of Graybel.

#include "outside/methods/common/OutsideMethodWindow.h"
#include "outside/methods/graybel/Graybel.h"

using tabulo::outside::OutsideMethod;

extern "C" void Interpol(const char* helpFile, const char*, const char*, const char*, const char*, int*, int*,
                         unsigned char) {
    static const OutsideMethod method{"Interpol", "Graybel", "1D-NumCal",
                                      "One-dimensional numerical calculations", 1000};
    // The point indices go back as they came.
    tabulo::outside::runOutsideMethod(method, helpFile);
}
