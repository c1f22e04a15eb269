// pseudorandom.cpp: a draw's value as its 15-significant-digit text, from the exact decimal
// digits (decimal_digits.hpp) without any libc float formatting.
#include "game/levels/pseudorandom.hpp"

#include "game/levels/decimal_digits.hpp"

namespace inkworm {

using detail::Digits15;
using detail::toDigits15;

std::string pseudoRandomText(double c) {
    Digits15 d;
    if (!toDigits15(c, d)) return {};
    char digits[15];
    std::uint64_t v = d.digits;
    for (int i = 14; i >= 0; --i) {
        digits[i] = static_cast<char>('0' + v % 10);
        v /= 10;
    }
    int last = 14;  // last significant digit kept after trailing zeros are dropped
    std::string text;
    if (d.exp10 >= 0) {
        const int intDigits = d.exp10 + 1;
        text.assign(digits, digits + intDigits);
        while (last >= intDigits && digits[last] == '0') --last;
        if (last >= intDigits) {
            text += '.';
            text.append(digits + intDigits, digits + last + 1);
        }
    } else {
        while (digits[last] == '0') --last;
        text = "0.";
        text.append(static_cast<std::size_t>(-d.exp10 - 1), '0');
        text.append(digits, digits + last + 1);
    }
    return text;
}

}  // namespace inkworm
