// digit_cut.cpp: the digit cut's fast path. Why: every draw of the generator is cut, and the
// plain form (write the text, take the p + 4 digits after its point) makes a string per draw;
// here the same digits come from the 15-digit integer by constant divisions.
// tests/levels/digit_cut_test.cpp holds the fast path equal to cutting the text.
#include "game/levels/decimal_digits.hpp"
#include "game/levels/pseudorandom.hpp"

namespace inkworm {

using detail::Digits15;
using detail::kPow10;
using detail::toDigits15;

std::int32_t pseudoRandomCut(double c) {
    if (!(c > 0.0 && c < 1e5)) return 0;
    Digits15 d;
    if (!toDigits15(c, d)) return 0;  // c below 1e-5: the form would use an exponent
    // The k = p + 4 digits after the point are floor(value * 10^k) mod 10^k, with
    // value = digits * 10^(exp10 - 14). Constant divisors per case let the compiler use
    // multiplications instead of 64-bit divisions.
    const std::uint64_t v = d.digits;
    switch (d.exp10) {
        case -5:
            return static_cast<std::int32_t>((v / kPow10[14]) % kPow10[5]);
        case -4:
            return static_cast<std::int32_t>((v / kPow10[13]) % kPow10[5]);
        case -3:
            return static_cast<std::int32_t>((v / kPow10[12]) % kPow10[5]);
        case -2:
            return static_cast<std::int32_t>((v / kPow10[11]) % kPow10[5]);
        case -1:
            return static_cast<std::int32_t>((v / kPow10[10]) % kPow10[5]);
        case 0:
            return static_cast<std::int32_t>((v / kPow10[9]) % kPow10[5]);
        case 1:
            return static_cast<std::int32_t>((v / kPow10[7]) % kPow10[6]);
        case 2:
            return static_cast<std::int32_t>((v / kPow10[5]) % kPow10[7]);
        case 3:
            return static_cast<std::int32_t>((v / kPow10[3]) % kPow10[8]);
        case 4:
            return static_cast<std::int32_t>((v / kPow10[1]) % kPow10[9]);
        default:
            return 0;  // rounded up to 100000: every digit after the point is 0
    }
}

}  // namespace inkworm
