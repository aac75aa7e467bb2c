#pragma once
// State of the splash animation of the main window: a textured sphere that
// drifts, turns and pulses. Every change per tick is scaled by the frame-time
// factor k, so the speed does not depend on how many ticks a second arrive.

#include <array>
#include <cstdint>

namespace tabulo {

struct SplashAnimation {
    double x = -0.225, y = 0.0, z = -2.0;
    float vx = 0.001f, vy = 0.001f;
    float rx = 0.0f, ry = 0.0f, rz = 0.0f; // degrees
    float r = 1.0f;                        // the sphere's radius is r / 3
    int d = -1;                            // r changes by -d * k * 0.001 per tick
    int ticks = 0;                         // ticks since the last pause
    float k = 0.0f;                        // mean of the ring
    std::array<float, 11> ring{};          // slots 1..10 used
    int ringIndex = 0;
    int framesThisTenth = 1;
    std::int64_t lastSecond = 0;
    std::int64_t lastTenth = 0;

    // Counts a frame at `counter` ticks of a clock of `frequency` ticks a
    // second; at each new tenth of a second the ring takes 8 / frames.
    void measureFrame(std::int64_t counter, std::int64_t frequency);
    // One timer tick; true when the about panel must be hidden (the ticks
    // since the last pause exceed cpuMHz / 6).
    bool tick(double cpuMHz);
    // A pause (a menu, a dialog, a module window) restarts the tick count.
    void pause() { ticks = 0; }

    static double aboutTickLimit(double cpuMHz) { return cpuMHz / 600.0 * 100.0; }
};

// The processor clock in MHz, from the time-stamp counter over half a second
// (at normal priority; the elapsed time is measured, not assumed). Without a
// time-stamp counter: 3000.
double estimateCpuMHz();

} // namespace tabulo
