#pragma once
// Rational spline with slope-dependent tension through points whose abscissae
// strictly increase. Each interval gets a tension p = 10 * |chord slope| /
// steepest chord slope (10 everywhere when all chords are flat), so the
// steepest interval is pulled towards its chord while flat ones behave like a
// cubic spline. With all tensions 0 the system is the classic cubic spline's
// divided by 6 and M holds second derivatives.
//
// Vectors are used 1-based (element 0 is never read) and must hold at least
// n + 1 elements; neither operation resizes them. Failures are reported only
// through `err`:
//   0 success;
//   1 fewer than 2 points, vectors shorter than n + 1 (the evaluation also
//     refuses more than kSplineMaxPoints points);
//   2 an end-condition kind other than 1 or 2;
//   3 abscissae not strictly increasing (or not finite).

#include <cstdint>
#include <span>

namespace tabulo {

// End-condition kinds: the given value is the slope at that end, or M there.
inline constexpr std::uint8_t kSplineEndSlope = 1;
inline constexpr std::uint8_t kSplineEndM = 2;

// The evaluation refuses larger point sets (the callers merge or thin first).
inline constexpr int kSplineMaxPoints = 10920;

// Computes the coefficients M[1..n]. On failure M is left as it was.
void SplineSetup(int n, std::span<const double> X, std::span<const double> Y, std::uint8_t KindStart,
                 double ValueStart, std::uint8_t KindEnd, double ValueEnd, std::span<double> M,
                 std::uint8_t& Err);

// The curve's value at x (the end segments extrapolate); 0 when Err is not 0.
// Keeps no state: every call checks the abscissae and finds the segment again.
double SplineValue(int n, std::span<const double> X, std::span<const double> Y, std::span<const double> M,
                   double x, std::uint8_t& Err);

inline double Cube(double x) {
    return x * x * x;
}

} // namespace tabulo
