#pragma once
// Timing of the phases of a latent-variable run (for the benchmarks).

#include <chrono>

namespace tabulo::latent {

// Adds the seconds of its lifetime to a phase of the run.
class PhaseTimer {
public:
    explicit PhaseTimer(double& seconds) : m_seconds(seconds), m_start(std::chrono::steady_clock::now()) {}
    ~PhaseTimer() {
        m_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
    }
    PhaseTimer(const PhaseTimer&) = delete;
    PhaseTimer& operator=(const PhaseTimer&) = delete;

private:
    double& m_seconds;
    std::chrono::steady_clock::time_point m_start;
};

} // namespace tabulo::latent
