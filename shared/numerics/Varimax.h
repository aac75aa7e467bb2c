#pragma once
// Kaiser's normalised varimax rotation in the form of the IBM Scientific
// Subroutine Package routine VARMX, which several modules of the package
// reproduce. It works on loadings already divided by their row lengths
// (communality roots); each caller normalises and rescales as it stores them.
//
//   cycles: V_old := V; V := sum over factors j of
//   (N * sum_i b(i,j)^4 - (sum_i b(i,j)^2)^2) / N^2; then every pair of
//   factors j < k in order: with u = (x + y)(x - y), t = 2 x y over the rows
//   (x = b(., j), y = b(., k)): A = sum u, Bs = sum t, C = sum (u + t)(u - t),
//   D = sum 2 u t, T = D - 2 A Bs / N, B = C - (A^2 - Bs^2) / N; the pair
//   rotation (below) turns the two columns: x' = x cos + y sin,
//   y' = -x sin + y cos. The cycles end when |V - V_old| < stopTolerance;
//   V of a cycle is taken before its rotations.
//
// The modules differ in the stop tolerance, the angle rule, whether their
// values pass through text between steps, and a cap on the cycles.

#include <Eigen/Core>

namespace tabulo {

struct VarimaxPairRotation {
    bool rotate = false;
    double cosp = 1.0;
    double sinp = 0.0;
};

// VARMX's choice of the angle from T (the numerator) and B (the
// denominator), with EPS `eps` and CONS = 1/sqrt(2):
//   T < B: tan4 = |T| / |B|; tan4 >= eps: cos4 = 1/sqrt(1 + tan4^2),
//          sin4 = tan4 cos4, half angles; otherwise B < 0 turns by
//          cosp = sinp = CONS (no half angles, no sign change), B >= 0 not at all;
//   T = B: T + B >= eps: cos4 = sin4 = CONS, half angles; otherwise no turn;
//   T > B: ctn4 = |T / B|; ctn4 >= eps: sin4 = 1/sqrt(1 + ctn4^2),
//          cos4 = ctn4 sin4; otherwise cos4 = 0, sin4 = 1; half angles.
// Half angles: cos2 = sqrt((1 + cos4)/2), sin2 = sin4/(2 cos2),
// cost = sqrt((1 + cos2)/2), sint = sin2/(2 cost); B > 0: cosp = cost,
// sinp = sint; else cosp = CONS cost + CONS sint, sinp = |CONS cost - CONS sint|;
// then T < 0 negates sinp. B exactly 0 gives non-finite values.
VarimaxPairRotation varmxPairRotation(double t, double b, double eps);

struct VarimaxPolicy {
    double eps = 0.00116;
    // The cycles end when the criterion changes by less than this.
    double stopTolerance = 1e-15;
    // The most cycles before the rotation stops with CycleLimit (the loadings
    // then hold the last cycle's result); 0 means no limit.
    int maxCycles = 0;
    // Applied to the loadings given and to every loading a rotation writes,
    // for methods that keep them as text (round15). A value that does not
    // survive it (comes back non-finite) stops the rotation with
    // ValueNotFinite, as a text that does not convert would. Null: none.
    double (*roundTrip)(double) = nullptr;
    // The angle rule; a module whose rule differs passes its own.
    VarimaxPairRotation (*pairRotation)(double t, double b, double eps) = &varmxPairRotation;
};

enum class VarimaxStatus {
    Converged,
    CycleLimit,     // maxCycles cycles ran; the loadings hold the last one's result
    ValueNotFinite, // a loading did not survive the round trip, or the criterion is not finite
};

struct VarimaxResult {
    VarimaxStatus status = VarimaxStatus::Converged;
    int cycles = 0;
    double criterion = 0.0; // V of the last cycle
    double value = 0.0;     // the offending value with ValueNotFinite
};

// Rotates the normalised loadings `b` (one row per variable, one column per
// factor) in place.
VarimaxResult rotateVarimax(Eigen::MatrixXd& b, const VarimaxPolicy& policy = {});

} // namespace tabulo
