// Exported entry point of Stellan. It hands nothing back: the callers take
// whatever is on the hand-off channel afterwards, and that stays as it was.

#include "outside/methods/common/OutsideMethodWindow.h"
#include "outside/stellan/Stellan.h"

extern "C" void Planety(int, const char* helpFile, const char*, const char*, const char*, const char*,
                        unsigned char) {
    // The menu's caption names the surfaces; the window says they come from
    // a separate package.
    static const tabulo::outside::OutsideMethod method{"Planety", "Stellan",
                                                       "3D-Implicit surfaces,  f(x,y,z) = const",
                                                       "3D-Implicit surfaces,  f(x,y,z) = const", 12400};
    tabulo::outside::runOutsideMethod(method, helpFile);
}
