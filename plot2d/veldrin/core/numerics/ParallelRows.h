#pragma once
// Runs a loop over rows on the processor's threads: the rows are cut into as
// many consecutive blocks as there are threads, and small jobs stay on the
// calling thread (starting a thread costs more than they do).

#include <sched.h>

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

namespace tabulo::plot2d {

// The processors this process may run on (a container or `taskset` may allow
// fewer than the machine has).
inline int usableProcessors() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof(set), &set) == 0) return std::max(1, CPU_COUNT(&set));
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// `body(first, last)` handles rows first .. last - 1 and must not throw;
// `work` is the job's size in inner-loop steps.
template <typename Body> void parallelRows(int rows, long long work, Body&& body) {
    constexpr long long kWorkPerThread = 200000;
    const long long hardware = usableProcessors();
    const long long byWork = std::max(1LL, work / kWorkPerThread);
    const int threads =
        static_cast<int>(std::min({hardware, byWork, static_cast<long long>(std::max(rows, 1))}));
    if (threads <= 1) {
        body(0, rows);
        return;
    }
    const int block = (rows + threads - 1) / threads;
    std::vector<std::thread> pool;
    pool.reserve(threads - 1);
    int handed = std::min(rows, block); // the first block is the caller's
    try {
        for (int t = 1; t < threads && handed < rows; ++t) {
            const int first = handed;
            const int last = std::min(rows, first + block);
            pool.emplace_back([&body, first, last] { body(first, last); });
            handed = last;
        }
    } catch (const std::system_error&) {
        // No more threads to be had: the caller does the rest.
    }
    body(0, std::min(rows, block));
    if (handed < rows) body(handed, rows);
    for (std::thread& th : pool)
        th.join();
}

} // namespace tabulo::plot2d
