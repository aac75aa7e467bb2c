#pragma once
// The short path of the report E-form (see ReportE in NumberText.h) for the
// usual magnitudes, inline so that loops over large result tables compile
// it into their own body: millions of values are printed per file.

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace tabulo::reporte {

// 10^n for n = -22..23, nearest doubles (the negative powers are not exact).
inline constexpr double kPow10[] = {1e-22, 1e-21, 1e-20, 1e-19, 1e-18, 1e-17, 1e-16, 1e-15, 1e-14, 1e-13,
                                    1e-12, 1e-11, 1e-10, 1e-9,  1e-8,  1e-7,  1e-6,  1e-5,  1e-4,  1e-3,
                                    1e-2,  1e-1,  1e0,   1e1,   1e2,   1e3,   1e4,   1e5,   1e6,   1e7,
                                    1e8,   1e9,   1e10,  1e11,  1e12,  1e13,  1e14,  1e15,  1e16,  1e17,
                                    1e18,  1e19,  1e20,  1e21,  1e22,  1e23};
inline constexpr int kPow10Zero = 22; // index of 1e0

// "00" .. "99".
inline constexpr char kTwoDigits[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// The four digits d (1000..9999) and the exponent e (-19..22) of the report
// E-form of x, without the digit machinery: y = |x| scaled into [1000, 10000)
// by a power of ten (two roundings) is off by less than 1e-11, so its
// fraction decides the fourth digit unless it lies within 1e-6 of a half,
// where the 17-digit rounding and the run-of-nines rule could decide
// otherwise. False for those values, zero, NaN and magnitudes outside
// [1e-19, 1e22), which take the general path.
inline bool digits(double x, int& d, int& e) {
    const double a = std::fabs(x);
    if (!(a >= 1e-19 && a < 1e22)) return false;
    // floor(log10 a) is e0 or e0 + 1, e0 being floor(log10 2^b) for the
    // binary exponent b; y then lies in [1000, 20000).
    const int biased = static_cast<int>((std::bit_cast<std::uint64_t>(a) >> 52) & 0x7ff);
    const int e0 = ((biased - 1023) * 78913) >> 18;
    const int k = kPow10Zero + 3 - e0;
    double y = a * kPow10[k];
    const bool above = y >= 10000;
    if (above) y = a * kPow10[k - 1];
    e = e0 + (above ? 1 : 0);
    // A y just below 1000 (a power of ten scaled down a hair) still rounds
    // to 1000 at this exponent, as the exact value would round to 10000 at
    // the one below.
    const int whole = static_cast<int>(y);
    const double fraction = y - whole;
    if (std::fabs(fraction - 0.5) < 1e-6) return false;
    d = whole + (fraction > 0.5 ? 1 : 0);
    if (d == 10000) {
        d = 1000;
        ++e;
    }
    return true;
}

// Writes "D.DDDE+XX" (9 characters, no sign) for the digits and exponent of digits().
inline void put(int d, int e, char* out) {
    const unsigned u = static_cast<unsigned>(d);
    const unsigned high = u / 100; // 10..99
    const unsigned low = u - 100 * high;
    const unsigned ae = static_cast<unsigned>(e < 0 ? -e : e);
    out[0] = kTwoDigits[2 * high];
    out[1] = '.';
    out[2] = kTwoDigits[2 * high + 1];
    std::memcpy(out + 3, kTwoDigits + 2 * low, 2);
    out[5] = 'E';
    out[6] = e < 0 ? '-' : '+';
    std::memcpy(out + 7, kTwoDigits + 2 * ae, 2);
}

} // namespace tabulo::reporte
