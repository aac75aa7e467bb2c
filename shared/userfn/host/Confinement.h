#pragma once
// The helper's confinement before it loads a user's library. A user's
// function may come from someone else's file, and its library runs code as
// soon as it is loaded, so the helper gives up for good, before the load:
//   - new privileges (PR_SET_NO_NEW_PRIVS: no set-user-id program can help);
//   - every system call but those that loading and computing need (a seccomp
//     filter): files open for reading only, writes only to standard output
//     and error (the log the program reads), the program's socket and nothing
//     else; no exec, no new process, no network, no file created, written,
//     renamed or deleted. Any other call ends the helper at once (SIGSYS);
//   - resources: CPU time (see allowCpuForOneCall), address space, open
//     files, the size of what it writes (the log), core files.
// The program sees an ended helper as a failed call, as for any other fault
// of the user's code.

#include <string>

namespace tabulo::userfn {

struct ConfinementLimits {
    int socket = -1;     // the program's socket: the only one the helper talks on
    int callSeconds = 0; // CPU seconds one call may use
};

// Confines the calling process; "" on success, else why it could not be done
// (the helper then loads nothing). Irreversible.
std::string confineProcess(const ConfinementLimits& limits);

// Before each call of the user's code: the process may use `seconds` more CPU
// seconds (then SIGXCPU ends it), within a cap for the helper's whole life.
void allowCpuForOneCall(int seconds);

} // namespace tabulo::userfn
