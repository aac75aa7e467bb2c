#pragma once
// Writes values through an optional round trip (a numerics policy's
// roundTrip, e.g. round15) and remembers the first value that does not
// survive it, so a routine can stop where a text that does not convert would
// have stopped the method it reproduces.
//
// withRoundTrip runs a routine's body with the writer for a policy's round
// trip; round15 gets a writer that calls it inline, since the routines write
// every value of every step through it.

#include "shared/numerics/Round15.h"

#include <cmath>

namespace tabulo {

template <typename RoundTrip> class RoundTripWriter {
public:
    explicit RoundTripWriter(RoundTrip roundTrip = {}) : m_roundTrip(roundTrip) {}

    double operator()(double v) {
        const double kept = m_roundTrip(v);
        if (!std::isfinite(kept) && !m_failed) [[unlikely]] {
            m_failed = true;
            m_value = kept;
        }
        return kept;
    }
    bool failed() const { return m_failed; }
    // The first value that did not survive.
    double value() const { return m_value; }

private:
    RoundTrip m_roundTrip;
    bool m_failed = false;
    double m_value = 0.0;
};

struct NoRoundTrip {
    double operator()(double v) const { return v; }
};
struct Round15Trip {
    double operator()(double v) const { return round15(v); }
};
struct RoundTripFunction {
    double (*function)(double) = nullptr;
    double operator()(double v) const { return function(v); }
};

template <typename Body> decltype(auto) withRoundTrip(double (*roundTrip)(double), Body&& body) {
    if (!roundTrip) return body(RoundTripWriter<NoRoundTrip>());
    if (roundTrip == &round15) return body(RoundTripWriter<Round15Trip>());
    return body(RoundTripWriter<RoundTripFunction>(RoundTripFunction{roundTrip}));
}

} // namespace tabulo
