#pragma once
// While a user-function helper runs, the program is closed to the processes
// of its own user, the helper included: it is not dumpable, so nobody without
// privileges may trace it or read its memory through /proc/<pid>/mem, and it
// leaves no core file. (Where the kernel has Landlock, the helper's domain
// keeps it from the program as well; see host/Confinement.h.) The program is
// dumpable again when its last helper has ended, so debuggers, core files
// and leak checkers work as before outside those times. Process-wide; any
// thread.

namespace tabulo::userfn {

class ProgramShield {
public:
    ProgramShield();  // the first one closes the program
    ~ProgramShield(); // the last one opens it again, if it was open before
    ProgramShield(const ProgramShield&) = delete;
    ProgramShield& operator=(const ProgramShield&) = delete;
};

} // namespace tabulo::userfn
