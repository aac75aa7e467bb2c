/*
 * Builds the one session on the first call and returns that same object afterwards.
 */
#include "plot2d/corvane/core/PlotySession.h"

namespace tabulo::plot2d {

PlotySession& plotySession() {
    static PlotySession session;
    return session;
}

} // namespace tabulo::plot2d
