/*
 * Asks the kernel for its Landlock ABI version; a failed call or headers without the call number
 * give 0.
 */
#include "shared/userfn/ReadRestriction.h"

#include <linux/landlock.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace tabulo::userfn {

int landlockVersion() {
#ifdef SYS_landlock_create_ruleset
    const long version = ::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
    return version > 0 ? static_cast<int>(version) : 0;
#else
    return 0;
#endif
}

} // namespace tabulo::userfn
