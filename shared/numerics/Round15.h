#pragma once
// The value a number keeps when the package writes it as its general text of
// 15 significant digits (FloatToStr) and reads it back. Several methods keep
// their intermediate values in hidden text grids; where that changes results,
// the numerics apply this round trip explicitly instead of making the text.
//
// For every double, round15(x) equals parsing FloatToStr(x) back: the exact
// binary value rounded to 17 significant digits (nearest, ties to even), those
// cut to 15 (a 16th digit of 5 or more rounds away from zero), and the decimal
// read back to the nearest double. -0 gives +0. Where the cut would round
// past the largest double, the digits are cut towards zero instead, as
// FloatToStr does. NaN and infinities come back non-finite, so callers can
// stop as a failed conversion would.
//
// No text is made: the usual magnitudes take the inline integer path below
// (methods call this hundreds of millions of times), the rest an exact
// integer path and, past its range, std::to_chars / std::from_chars.

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

namespace tabulo {

namespace round15_detail {

// Powers of ten that are exact doubles, and the powers of five below 2^64.
inline constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
inline constexpr std::array<std::uint64_t, 23> kPow5 = [] {
    std::array<std::uint64_t, 23> p{};
    p[0] = 1;
    for (size_t i = 1; i < p.size(); ++i)
        p[i] = p[i - 1] * 5;
    return p;
}();
// The decades 10^-8 .. 10^15 (index i is 10^(i - 8)), nearest doubles.
inline constexpr double kDecade[] = {1e-8, 1e-7, 1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 1e0,  1e1,  1e2,  1e3,
                                     1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
// ceil(0.495 * 2^s): the fraction bits f of a value with s fraction bits
// satisfy f / 2^s >= 0.495 exactly when f >= this.
inline constexpr std::array<std::uint64_t, 64> kRoundUpFrom = [] {
    std::array<std::uint64_t, 64> t{};
    for (size_t s = 0; s < t.size(); ++s) {
        const unsigned __int128 scaled = static_cast<unsigned __int128>(99) << s;
        t[s] = static_cast<std::uint64_t>((scaled + 199) / 200);
    }
    return t;
}();

// Every value outside 1e-8 <= |x| < 1e15 (and the few the inline path leaves).
double outsideUsualRange(double x);

} // namespace round15_detail

// With e = floor(log10 |x|) and m = 14 - e (0..22 here), Y = |x| * 10^m lies
// in [1e14, 1e15) and equals mant * 5^m * 2^-s exactly (|x| = mant * 2^q,
// s = -(q + m), 1 <= s <= 63). The 15 digits are floor(Y), plus 1 when the
// fraction of Y is at least 0.495 (the 16th digit 5 or more after rounding to
// 17); dividing them by the exact 10^m reads them back in one rounding.
inline double round15(double x) {
    using namespace round15_detail;
    const double a = std::fabs(x);
    if (!(a >= 1e-8 && a < 1e15)) return outsideUsualRange(x);
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    int e = ((biased - 1023) * 78913) >> 18; // floor(log10 a) or one less
    // Without branches: the signs and decades of the values a method writes
    // are as good as random.
    e += a >= kDecade[std::clamp(e + 9, 0, 23)] ? 1 : 0;
    const int m = 14 - e;
    const int s = 1075 - biased - m;
    if (m < 0 || m > 22 || s < 1 || s > 63) return outsideUsualRange(x);
    const std::uint64_t mant = (bits & ((std::uint64_t(1) << 52) - 1)) | (std::uint64_t(1) << 52);
    const unsigned __int128 n = static_cast<unsigned __int128>(mant) * kPow5[size_t(m)];
    const std::uint64_t lo = static_cast<std::uint64_t>(n), hi = static_cast<std::uint64_t>(n >> 64);
    const std::uint64_t whole = (hi << (64 - s)) | (lo >> s);
    if (whole < 100000000000000ull || whole >= 1000000000000000ull) return outsideUsualRange(x);
    const std::uint64_t fraction = lo & ((std::uint64_t(1) << s) - 1);
    const std::uint64_t d15 = whole + (fraction >= kRoundUpFrom[size_t(s)] ? 1 : 0);
    return std::copysign(static_cast<double>(d15) / kPow10[m], x);
}

} // namespace tabulo
