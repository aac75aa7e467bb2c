#pragma once
// The value of an axis label counted from one end of the axis, from + i * step.
// Floating-point arithmetic leaves a residue where the label belongs on zero
// (-0.2 + 1 * 0.2 gives -2.8e-17, which would print as "-2.8E-17" and switch
// the axis to the exponent form): a value within a tiny fraction of the step
// from zero is that zero. Every labeller that counts labels from an end goes
// through here.

#include <cmath>

namespace tabulo {

// Far above the residue of a label computed from an end (a few units in the
// last place of the step times the label's index), far below any label that
// an axis really puts next to zero.
inline constexpr double kAxisZeroFraction = 1e-9;

inline double snapAxisZero(double value, double step) {
    return std::fabs(value) <= std::fabs(step) * kAxisZeroFraction ? 0.0 : value;
}

inline double axisLabelValue(double from, double step, int i) {
    return snapAxisZero(from + i * step, step);
}

} // namespace tabulo
