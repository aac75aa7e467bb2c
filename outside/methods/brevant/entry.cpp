// Exported entry points of Brevant.

#include "outside/methods/brevant/Brevant.h"
#include "outside/methods/common/OutsideMethodWindow.h"

using tabulo::outside::OutsideMethod;

extern "C" void Kalibr(const char* helpFile, const char*, const char*, const char*, const char*, int*, int*,
                       unsigned char) {
    static const OutsideMethod method{"Kalibr", "Brevant", "Calibration", "Calibration", 10500};
    // The point indices go back as they came.
    tabulo::outside::runOutsideMethod(method, helpFile);
}
