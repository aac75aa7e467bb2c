#pragma once
// The peak resident memory of the benchmark process so far.

#include <sys/resource.h>

namespace tabulo::bench {

inline double peakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

} // namespace tabulo::bench
