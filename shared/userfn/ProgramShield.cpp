/*
 * Counts the living shields under one mutex, so overlapping helpers share a single change of the
 * process-wide flag.
 */
#include "shared/userfn/ProgramShield.h"

#include <mutex>
#include <sys/prctl.h>

namespace tabulo::userfn {

namespace {

std::mutex g_mutex;
int g_shields = 0;
bool g_wasDumpable = false;

} // namespace

ProgramShield::ProgramShield() {
    const std::lock_guard lock(g_mutex);
    if (g_shields++ > 0) return;
    // Only state 1 is changed and later restored; PR_SET_DUMPABLE would not accept 2.
    g_wasDumpable = ::prctl(PR_GET_DUMPABLE, 0, 0, 0, 0) == 1;
    if (g_wasDumpable) ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}

ProgramShield::~ProgramShield() {
    const std::lock_guard lock(g_mutex);
    if (--g_shields > 0) return;
    if (g_wasDumpable) ::prctl(PR_SET_DUMPABLE, 1, 0, 0, 0);
}

} // namespace tabulo::userfn
