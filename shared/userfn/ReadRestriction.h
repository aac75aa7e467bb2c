#pragma once
// Whether this system can restrict what the user-function helper reads
// (plain C++, used by the helper and by the program). The helper restricts
// its reading with Landlock before it loads a library (host/Confinement.h);
// a kernel without Landlock (older than 5.13, or with it left out at boot)
// leaves reading open, and the program says so once.

namespace tabulo::userfn {

// The kernel's Landlock ABI version; 0 when it has no Landlock.
int landlockVersion();

} // namespace tabulo::userfn
