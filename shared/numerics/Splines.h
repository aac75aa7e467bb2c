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
#include <vector>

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

// One spline evaluated at many abscissae: SplineValue's checks and steepest
// chord are computed once, and the segment search goes on from the previous
// abscissa, so ascending abscissae cost constant time each. Every value and
// error is the one SplineValue gives for the same arguments. The vectors must
// outlive the evaluator.
class SplineEvaluator {
public:
    SplineEvaluator(int n, std::span<const double> X, std::span<const double> Y, std::span<const double> M);
    // The error every evaluation reports (0: none).
    std::uint8_t error() const { return m_error; }
    double value(double x, std::uint8_t& Err);

private:
    int m_n;
    std::span<const double> m_x, m_y, m_m;
    std::uint8_t m_error;
    double m_steepest = 0.0;
    int m_segment = 2;
};

// How a merge of close abscissae treats the last group.
enum class SplineMergeEnd {
    // Output as its mean, like every other group.
    GroupMean,
    // Not output; the last point itself is appended when it lies more than the
    // tolerance beyond the last output abscissa (or when nothing was output).
    LastPoint,
};

// Merges sorted points (x ascending, y alongside) whose abscissae lie close
// together: a group starts at a point and takes every following point within
// 1 % of the whole x range of that first point (groups do not chain); each
// group becomes one point at its mean x and mean y. `groupOf`, when given,
// receives for every input point the 0-based index of the output point it
// went into (-1 for a point that was dropped).
void mergeCloseAbscissae(std::vector<double>& x, std::vector<double>& y, SplineMergeEnd end,
                         std::vector<int>* groupOf = nullptr);

// The rational spline's segment from (a, za) to (b, zb) with end
// coefficients Ma and Mb at x, its tension taken from the segment's slope
// against `steepest` (the steepest chord of its spline; 0: tension 10).
double rationalSegmentValue(double x, double steepest, double Mb, double Ma, double zb, double za, double b,
                            double a);

inline double Cube(double x) {
    return x * x * x;
}

} // namespace tabulo
