#include "main/core/SplashAnimation.h"

#include <chrono>
#include <cmath>
#include <thread>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#define TABULO_HAS_TSC 1
#endif

namespace tabulo {

void SplashAnimation::measureFrame(std::int64_t counter, std::int64_t frequency) {
    if (frequency < 10) return;
    const std::int64_t s = counter / frequency;
    const std::int64_t t = counter / (frequency / 10);
    if (t > lastTenth) {
        ringIndex = ringIndex >= 10 ? 1 : ringIndex + 1;
        ring[ringIndex] = 8.0f / float(framesThisTenth);
        float sum = 0.0f;
        for (int i = 1; i <= 10; ++i)
            sum += ring[i];
        k = sum / 10.0f;
        framesThisTenth = 0;
    }
    framesThisTenth += 1;
    lastSecond = s;
    lastTenth = t;
}

bool SplashAnimation::tick(double cpuMHz) {
    ticks += 1;
    const bool hideAbout = ticks > aboutTickLimit(cpuMHz);

    x += k * vx;
    if (x < -0.9 || x > 0.9) vx = -vx;
    y += k * vy;
    if (y < -500.0 * std::fabs(vy) || y > 500.0 * std::fabs(vy)) vy = -vy;

    rx += 0.8333333f * k;
    ry += 0.75f * k;
    rz += 0.125f * k;
    if (rx > 360.0f) rx -= 360.0f;
    if (ry > 360.0f) ry -= 360.0f;
    if (rz > 360.0f) rz -= 360.0f;

    r -= float(d) * k * 0.001f;
    if (r < 0.2f) d = -d;
    if (r > 1.0f) d = -d;
    return hideAbout;
}

double estimateCpuMHz() {
#ifdef TABULO_HAS_TSC
    using clock = std::chrono::steady_clock;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const auto t0 = clock::now();
    const unsigned long long c0 = __rdtsc();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const unsigned long long c1 = __rdtsc();
    const auto t1 = clock::now();
    const double micros = std::chrono::duration<double, std::micro>(t1 - t0).count();
    if (micros > 0.0 && c1 > c0) return double(c1 - c0) / micros;
#endif
    return 3000.0;
}

} // namespace tabulo
