// decimal_digits.hpp: exact decimal digits of a double without any libc float formatting.
// c = m * 2^e with a 53-bit m; floor(c * 10^d) and its remainder are exact in 128 bits for
// every c the general form writes without an exponent, so the digits are the same on every
// platform and cost a multiply and a shift rather than a printf. Shared by the draw's text
// (pseudorandom.cpp) and the digit cut (digit_cut.cpp).
#pragma once

#include <cstdint>
#include <cstring>

namespace inkworm::detail {

__extension__ typedef unsigned __int128 u128;

inline constexpr std::uint64_t kPow10[] = {1ULL,
                                           10ULL,
                                           100ULL,
                                           1000ULL,
                                           10000ULL,
                                           100000ULL,
                                           1000000ULL,
                                           10000000ULL,
                                           100000000ULL,
                                           1000000000ULL,
                                           10000000000ULL,
                                           100000000000ULL,
                                           1000000000000ULL,
                                           10000000000000ULL,
                                           100000000000000ULL,
                                           1000000000000000ULL,
                                           10000000000000000ULL,
                                           100000000000000000ULL,
                                           1000000000000000000ULL,
                                           10000000000000000000ULL};

constexpr u128 pow10wide(int n) {
    u128 v = 1;
    for (int i = 0; i < n; ++i) v *= 10;
    return v;
}

// The general form writes 1e-5 <= c < 1e15 without an exponent.
constexpr int kMinExp10 = -5;
constexpr int kMaxExp10 = 14;

// c rounded to 15 significant digits as digits * 10^(exp10 - 14), 10^14 <= digits < 10^15.
struct Digits15 {
    std::uint64_t digits;
    int exp10;
};

// False when the general form of c would not be plain fixed-point text. Inlined into the
// cut, which every draw runs.
[[gnu::always_inline]] inline bool toDigits15(double c, Digits15& out) {
    if (!(c >= 1e-5 && c < 1e15)) return false;  // also rejects NaN
    std::uint64_t bits;
    std::memcpy(&bits, &c, sizeof bits);
    const int biased = static_cast<int>(bits >> 52);
    // Normal numbers only: the range above holds no subnormal and no power of two >= 2^53,
    // so the shift below is always to the right.
    const std::uint64_t m = (bits & ((1ULL << 52) - 1)) | (1ULL << 52);
    const int shift = 1075 - biased;  // c = m / 2^shift, shift in 4..69

    // First guess of floor(log10(c)); the exact digit count below corrects it.
    int e10 = 0;
    if (c >= 1.0) {
        while (e10 < kMaxExp10 && c >= static_cast<double>(kPow10[e10 + 1])) ++e10;
    } else {
        e10 = -1;
        while (e10 > kMinExp10 && c * static_cast<double>(kPow10[-e10]) < 1.0) --e10;
    }

    // 17 significant digits: q = floor(c * 10^(16 - e10)), r the remainder in units of 2^-shift.
    static constexpr u128 kPowWide[] = {
        pow10wide(0),  pow10wide(1),  pow10wide(2),  pow10wide(3),  pow10wide(4),  pow10wide(5),
        pow10wide(6),  pow10wide(7),  pow10wide(8),  pow10wide(9),  pow10wide(10), pow10wide(11),
        pow10wide(12), pow10wide(13), pow10wide(14), pow10wide(15), pow10wide(16), pow10wide(17),
        pow10wide(18), pow10wide(19), pow10wide(20), pow10wide(21), pow10wide(22), pow10wide(23)};
    std::uint64_t q = 0;
    u128 r = 0;
    for (;;) {
        const u128 p = static_cast<u128>(m) * kPowWide[16 - e10];
        q = static_cast<std::uint64_t>(p >> shift);
        r = p & ((static_cast<u128>(1) << shift) - 1);
        if (q >= kPow10[17]) {
            ++e10;  // guessed one digit short
        } else if (q < kPow10[16]) {
            --e10;  // guessed one digit long
        } else {
            break;
        }
    }
    // Correct rounding to 17 digits, ties to even.
    const u128 half = static_cast<u128>(1) << (shift - 1);
    if (r > half || (r == half && (q & 1) != 0)) ++q;
    if (q == kPow10[17]) {
        q = kPow10[16];
        ++e10;
    }
    // Then half up to 15 digits.
    std::uint64_t d15 = (q + 50) / 100;
    if (d15 == kPow10[15]) {
        d15 = kPow10[14];
        ++e10;
    }
    if (e10 > kMaxExp10) return false;  // rounded up to 1e15: the form turns to an exponent
    out = {d15, e10};
    return true;
}

}  // namespace inkworm::detail
