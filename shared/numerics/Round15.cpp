#include "shared/numerics/Round15.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>

namespace tabulo {

namespace {

// What the inline path of Round15.h leaves, in three paths:
// - round15Small, 1e-39 <= |x| < 1e-8: the inline path's method in 192-bit
//   integers, the digits read back through an 80-bit long double;
// - round15Exact, |x| down to about 1e-39 and up to the double range: the
//   17 digits from |x| * 10^k = mant * 5^k * 2^(q + k), exact in 192 bits
//   for 0 <= k <= kMaxScale, read back by one correctly rounded operation or
//   by a candidate checked exactly against the two midpoints around it;
// - throughText for the rest (subnormals, huge values): to_chars and
//   from_chars.

using u64 = std::uint64_t;
using u128 = unsigned __int128;

constexpr int kMaxScale = 55; // 5^55 < 2^128

constexpr std::array<u128, kMaxScale + 1> kPow5Wide = [] {
    std::array<u128, kMaxScale + 1> p{};
    p[0] = 1;
    for (int i = 1; i <= kMaxScale; ++i)
        p[size_t(i)] = p[size_t(i - 1)] * 5;
    return p;
}();

using round15_detail::kPow10;
constexpr u64 k1e17 = 100000000000000000ull;

// A 192-bit unsigned integer, least significant word first.
struct U192 {
    u64 w[3] = {0, 0, 0};
};

// a (below 2^64) times b.
U192 multiply(u64 a, u128 b) {
    const u128 lo = static_cast<u128>(a) * static_cast<u64>(b);
    const u128 hi = static_cast<u128>(a) * static_cast<u64>(b >> 64);
    const u128 mid = (lo >> 64) + static_cast<u64>(hi);
    return U192{{static_cast<u64>(lo), static_cast<u64>(mid),
                 static_cast<u64>(hi >> 64) + static_cast<u64>(mid >> 64)}};
}

// a (below 2^64) shifted left by s (the result must fit 192 bits).
U192 shiftLeft(u64 a, int s) {
    U192 r;
    const int word = s >> 6, bit = s & 63;
    r.w[word] = a << bit;
    if (bit != 0 && word + 1 < 3) r.w[word + 1] = a >> (64 - bit);
    return r;
}

int compare(const U192& a, const U192& b) {
    for (int i = 2; i >= 0; --i)
        if (a.w[i] != b.w[i]) return a.w[i] < b.w[i] ? -1 : 1;
    return 0;
}

// The 64 bits of n from bit `pos` upwards (0 <= pos < 192).
u64 bitsFrom(const U192& n, int pos) {
    const int word = pos >> 6, bit = pos & 63;
    u64 r = n.w[word] >> bit;
    if (bit != 0 && word + 1 < 3) r |= n.w[word + 1] << (64 - bit);
    return r;
}

// True when any of the bits of n below `pos` is set.
bool anyBelow(const U192& n, int pos) {
    const int word = pos >> 6, bit = pos & 63;
    for (int i = 0; i < word; ++i)
        if (n.w[i] != 0) return true;
    return bit != 0 && (n.w[word] & ((u64(1) << bit) - 1)) != 0;
}

// The 17 digits cut to 15: the 16th digit 5 or more rounds up.
u64 cutTo15(u64 d17) {
    return d17 / 100 + ((d17 / 10) % 10 >= 5 ? 1 : 0);
}

// Through the text: to_chars gives the 17 digits, from_chars reads the 15
// back. A value out of range reads as the parser of the package reads it:
// past the largest double it does not convert, below the smallest it is 0.
double throughText(double x) {
    char buf[48];
    const auto printed =
        std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific, 16);
    u64 d17 = static_cast<u64>(buf[0] - '0');
    for (int i = 2; i < 18; ++i) // "d.dddddddddddddddde..."
        d17 = d17 * 10 + static_cast<u64>(buf[i] - '0');
    int e = 0;
    const char* exp = buf + 19;
    std::from_chars(exp + (*exp == '+'), printed.ptr, e);

    const auto readBack = [e](u64 d15, double& v) {
        char text[48];
        const auto mantissa = std::to_chars(text, text + 20, d15);
        const int digits = static_cast<int>(mantissa.ptr - text);
        text[digits] = 'e';
        const auto written = std::to_chars(text + digits + 1, text + sizeof text, e - 14);
        v = 0.0;
        const auto read = std::from_chars(text, written.ptr, v);
        if (read.ec != std::errc::result_out_of_range) return true;
        v = 0.0;
        return digits + e - 14 <= 0; // below the smallest double: 0
    };
    double v = 0.0;
    // Where rounding the digits up passes the largest double, FloatToStr cuts
    // them towards zero instead, so that its text reads back.
    if (!readBack(cutTo15(d17), v) && !readBack(d17 / 100, v)) v = std::numeric_limits<double>::infinity();
    return std::signbit(x) ? -v : v;
}

// The double nearest to d15 / 10^p for 22 < p <= kMaxScale (a normal
// double, never exactly halfway: 5^p does not divide d15). The candidate from
// two or three divisions is at most two ulps off; the check compares d15 * 2^s with the
// midpoints around it, c * 5^p, exactly.
double divideByPowerOfTen(u64 d15, int p) {
    double v = static_cast<double>(d15);
    int rest = p;
    for (; rest > 22; rest -= 22)
        v /= kPow10[22];
    v /= kPow10[rest];
    for (int tries = 0; tries < 3; ++tries) {
        int ev = 0;
        const double m = std::frexp(v, &ev); // v = m * 2^ev, 0.5 <= m < 1
        const u64 mant = static_cast<u64>(std::ldexp(m, 53));
        ev -= 53; // v = mant * 2^ev
        // Midpoints in units of 2^(ev - 2): below 4 mant - 2 (4 mant - 1 at
        // the bottom of a binade, where the spacing below halves), above 4 mant + 2.
        const u64 below = 4 * mant - (mant == (u64(1) << 52) ? 1 : 2);
        const u64 above = 4 * mant + 2;
        // d15 / 10^p against c * 2^(ev - 2): d15 * 2^(2 - ev - p) against c * 5^p.
        const int s = 2 - ev - p;
        if (s < 0 || s > 140) return std::numeric_limits<double>::quiet_NaN();
        const U192 lhs = shiftLeft(d15, s);
        if (compare(lhs, multiply(below, kPow5Wide[size_t(p)])) < 0) {
            v = std::nextafter(v, 0.0);
        } else if (compare(lhs, multiply(above, kPow5Wide[size_t(p)])) > 0) {
            v = std::nextafter(v, std::numeric_limits<double>::infinity());
        } else {
            return v;
        }
    }
    return std::numeric_limits<double>::quiet_NaN();
}

// The same through an 80-bit long double: d15 times 10^-p rounded to 64
// bits (the 64-bit constant and the product each round once, so the product
// lies within 2 of its units of the quotient), then rounded to 53. That is
// the correct rounding unless the product lies within a few of its units of
// a 53-bit midpoint; those go to the exact check.
double divideByPowerOfTenFast(u64 d15, int p) {
#if LDBL_MANT_DIG == 64
    static constexpr long double kTenths[] = {1e-23L, 1e-24L, 1e-25L, 1e-26L, 1e-27L, 1e-28L, 1e-29L, 1e-30L,
                                              1e-31L, 1e-32L, 1e-33L, 1e-34L, 1e-35L, 1e-36L, 1e-37L, 1e-38L,
                                              1e-39L, 1e-40L, 1e-41L, 1e-42L, 1e-43L, 1e-44L, 1e-45L, 1e-46L,
                                              1e-47L, 1e-48L, 1e-49L, 1e-50L, 1e-51L, 1e-52L, 1e-53L};
    static_assert(std::size(kTenths) == kMaxScale - 2 - 22);
    const long double q = static_cast<long double>(static_cast<long long>(d15)) * kTenths[p - 23];
    u64 significand = 0;
    std::memcpy(&significand, &q, sizeof significand); // the 64-bit significand comes first
    const u64 belowDouble = significand & 0x7ff;       // the 11 bits a double drops
    if (belowDouble + 4 < 0x400 || belowDouble > 0x400 + 4) return static_cast<double>(q);
#endif
    return divideByPowerOfTen(d15, p);
}

// |x| >= 10^e for the decade table's e, one less else; the table goes from
// 10^-40 to 10^16 (index e + 40), nearest doubles.
constexpr double kDecadeWide[] = {
    1e-40, 1e-39, 1e-38, 1e-37, 1e-36, 1e-35, 1e-34, 1e-33, 1e-32, 1e-31, 1e-30, 1e-29, 1e-28, 1e-27, 1e-26,
    1e-25, 1e-24, 1e-23, 1e-22, 1e-21, 1e-20, 1e-19, 1e-18, 1e-17, 1e-16, 1e-15, 1e-14, 1e-13, 1e-12, 1e-11,
    1e-10, 1e-9,  1e-8,  1e-7,  1e-6,  1e-5,  1e-4,  1e-3,  1e-2,  1e-1,  1e0,   1e1,   1e2,   1e3,   1e4,
    1e5,   1e6,   1e7,   1e8,   1e9,   1e10,  1e11,  1e12,  1e13,  1e14,  1e15,  1e16};

// The exact integer path (the text path past its range).
double round15Exact(double x) {
    const u64 bits = std::bit_cast<u64>(x);
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    if (biased == 0x7ff) return x;
    if (biased == 0) return x == 0.0 ? 0.0 : throughText(x); // zero or subnormal
    const u64 mant = (bits & ((u64(1) << 52) - 1)) | (u64(1) << 52);
    const int q = biased - 1075; // |x| = mant * 2^q

    // |x| >= 2^(biased - 1023), so this is floor(log10 |x|) or one less;
    // the decade table mostly settles which (the loop below settles the rest).
    int e = ((biased - 1023) * 78913) >> 18;
    if (e + 1 >= -40 && e + 1 <= 16 && std::fabs(x) >= kDecadeWide[e + 1 + 40]) ++e;
    int k = 16 - e;
    u64 d17 = 0;
    for (;;) {
        if (k < 0 || k > kMaxScale) return throughText(x);
        // |x| * 10^k = mant * 5^k * 2^(q + k), exactly.
        const U192 n = multiply(mant, kPow5Wide[size_t(k)]);
        const int t = q + k;
        const int s = -t;
        if (s >= 192) return throughText(x);
        d17 = t >= 0 ? n.w[0] << t : bitsFrom(n, s); // the integer part, below 10^18
        if (d17 >= k1e17) {                          // 18 digits: the exponent was one too small
            --k;
            continue;
        }
        // Nearest, ties to even (1e17 after rounding is the same value).
        if (t < 0 && ((n.w[(s - 1) >> 6] >> ((s - 1) & 63)) & 1) != 0 &&
            (anyBelow(n, s - 1) || (d17 & 1) != 0))
            ++d17;
        break;
    }
    const u64 d15 = cutTo15(d17);
    const int p = k - 2; // the value read back is d15 / 10^p
    double v = 0.0;
    if (p < 0)
        v = static_cast<double>(d15) * kPow10[-p]; // one rounding of exact operands
    else if (p <= 22)
        v = static_cast<double>(d15) / kPow10[p];
    else
        v = divideByPowerOfTenFast(d15, p);
    if (std::isnan(v)) return throughText(x);
    return std::signbit(x) ? -v : v;
}

// Small magnitudes, 1e-39 <= |x| < 1e-8, as the inline path does the usual
// ones: Y = |x| * 10^m = mant * 5^m * 2^-s exactly (m = 14 - e, 23..53), now
// in 192 bits; the fraction's leading 64 bits decide the 16th digit (the
// one pattern they cannot decide goes to the exact path), and the digits are
// read back by divideByPowerOfTenFast.
double round15Small(double x) {
    const u64 bits = std::bit_cast<u64>(x);
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    int e = ((biased - 1023) * 78913) >> 18;
    e += std::fabs(x) >= kDecadeWide[std::clamp(e + 1 + 40, 0, int(std::size(kDecadeWide)) - 1)] ? 1 : 0;
    const int m = 14 - e;
    const int s = 1075 - biased - m;
    if (m < 23 || m > kMaxScale - 2 || s < 1 || s > 180) return round15Exact(x);
    const u64 mant = (bits & ((u64(1) << 52) - 1)) | (u64(1) << 52);
    const U192 n = multiply(mant, kPow5Wide[size_t(m)]);
    const u64 whole = bitsFrom(n, s);
    if (whole < 100000000000000ull || whole >= 1000000000000000ull) return round15Exact(x);
    const u64 fraction = s >= 64 ? bitsFrom(n, s - 64) : n.w[0] << (64 - s); // frac(Y) * 2^64, truncated
    constexpr u64 kHalfDigit = 9131138316486228050ull;                       // ceil(0.495 * 2^64)
    if (fraction == kHalfDigit - 1) return round15Exact(x);
    const u64 d15 = whole + (fraction >= kHalfDigit ? 1 : 0);
    return std::copysign(divideByPowerOfTenFast(d15, m), x);
}

} // namespace

namespace round15_detail {

double outsideUsualRange(double x) {
    const double a = std::fabs(x);
    if (a >= 1e-39 && a < 1e-8) return round15Small(x);
    return round15Exact(x);
}

} // namespace round15_detail

} // namespace tabulo
