#pragma once
// The helper's confinement before it loads a user's library. A user's
// function may come from someone else's file, and its library runs code as
// soon as it is loaded, so the helper gives up for good, before the load:
//   - new privileges (PR_SET_NO_NEW_PRIVS: no set-user-id program can help);
//   - reading beyond what loading and computing need (Landlock, where the
//     kernel has it): the helper's private folder (the copy of the library,
//     its log), the system's libraries and what the loader and the run time
//     read (/usr, /lib*, /etc/ld.so.cache, /etc/localtime); no home folder,
//     no data folder, nothing of /proc, and no access to other processes;
//   - every system call but those that loading and computing need (a seccomp
//     filter): files open for reading only, writes only to standard output
//     and error (the log the program reads), the program's socket and nothing
//     else; no shared mapping of a file that can be written; no exec, no new
//     process, no network, no file created, written, renamed or deleted, no
//     limit set, no handler for the CPU limit's signal. Any other call ends
//     the helper at once (SIGSYS);
//   - resources, each only ever lowered (an inherited hard limit stays):
//     CPU time for the helper's life, address space, open files, the size of
//     what it writes (the log), core files.
// The program sees an ended helper as a failed call, as for any other fault
// of the user's code. A call's own time limit is the program's: it ends a
// helper that does not answer in time.

#include "shared/userfn/UserFunctionProtocol.h"

#include <string>

namespace tabulo::userfn {

struct ConfinementLimits {
    int socket = -1;           // the program's socket: the only one the helper talks on
    std::string privateFolder; // the helper's own folder, which it may still read
};

struct ConfinementResult {
    bool confined = false;
    Failure failure = Failure::NotConfined;
    std::string detail; // for the helper's log: which step failed and why
};

// Confines the calling process. Irreversible; when it fails the helper loads
// nothing.
ConfinementResult confineProcess(const ConfinementLimits& limits);

} // namespace tabulo::userfn
