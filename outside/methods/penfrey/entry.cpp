// Exported entry points of Penfrey.

#include "outside/methods/common/OutsideMethodWindow.h"
#include "outside/methods/penfrey/Penfrey.h"

using tabulo::outside::OutsideMethod;

extern "C" void monoDStatAnal(const char* helpFile, const char*, const char*, const char*, const char*, int*,
                              int*, unsigned char) {
    static const OutsideMethod method{"monoDStatAnal", "Penfrey", "1D-StatAnal",
                                      "One-dimensional statistical analysis", 4000};
    // The point indices go back as they came.
    tabulo::outside::runOutsideMethod(method, helpFile);
}

extern "C" void multiDStatAnal(const char* helpFile, const char*, const char*, const char*, const char*, int*,
                               int*, unsigned char) {
    static const OutsideMethod method{"multiDStatAnal", "Penfrey", "mD-StatAnal",
                                      "Multidimensional statistical analysis", 4500};
    // The point indices go back as they came.
    tabulo::outside::runOutsideMethod(method, helpFile);
}
