/*
 * Holds the one state object, built on the first call.
 */
#include "plot2d/veldrin/core/VeldrinState.h"

namespace tabulo::plot2d {

VeldrinState& veldrinState() {
    static VeldrinState state;
    return state;
}

} // namespace tabulo::plot2d
