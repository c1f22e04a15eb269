// pseudorandom.hpp: the deterministic number source behind every generated level: a draw is a
// pure function of a key and a call counter, so a level number always yields the same level.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

namespace inkworm {

// sqrt(key + 2), key + 2 wrapping in 32 bits: the part of a draw that depends on the key
// alone, so a level's walk works it out once.
inline double pseudoRandomRoot(std::int32_t key) {
    const auto shifted = static_cast<std::int32_t>(static_cast<std::uint32_t>(key) + 2u);
    return std::sqrt(static_cast<double>(shifted));
}

// c of one draw: sqrt((root + counter) * e), e the double nearest Euler's number.
inline double pseudoRandomValueFromRoot(double root, std::int32_t counter) {
    return std::sqrt((root + static_cast<double>(counter)) * 2.718281828459045);
}

inline double pseudoRandomValue(std::int32_t key, std::int32_t counter) {
    return pseudoRandomValueFromRoot(pseudoRandomRoot(key), counter);
}

// c written in the general 15-significant-digit form: the decimal expansion rounded correctly
// to 17 significant digits, that rounded half up to 15, trailing zeros after the point
// dropped, "." as the separator. The same bytes on every platform: no locale, no libc
// float formatting. Empty for values that form would write with an exponent, NaN or inf.
std::string pseudoRandomText(double c);

// The number a draw takes from c: the p + 4 digits after the point of that text, p being the
// count of digits before it. Digits the text does not have (trailing zeros it dropped, no
// point when c is whole) count as 0, the value they stand for. NaN, inf, zero, negative c and
// c of 100000 or more (whose digits would not fit in 32 bits) give 0. Always in 0..999999999.
std::int32_t pseudoRandomCut(double c);

// One draw with the counter value already advanced.
inline std::int32_t pseudoRandomDraw(std::int32_t key, std::int32_t counter) {
    return pseudoRandomCut(pseudoRandomValue(key, counter));
}

// A draw's remainder by number. A number below 1 has no remainder range: it gives 0 (the draw
// still counts) rather than dividing by zero.
inline std::int32_t remainderOrZero(std::int32_t draw, std::int32_t number) {
    return number >= 1 ? draw % number : 0;
}

// Advances a 32-bit counter by one, wrapping instead of overflowing.
inline std::int32_t advanceCounter(std::int32_t& counter) {
    counter = static_cast<std::int32_t>(static_cast<std::uint32_t>(counter) + 1u);
    return counter;
}

// The general-purpose copy of the number source, with a counter of its own: the level start
// resets it and list picks draw from it; the levels never see it.
class Pseudorandom {
  public:
    static std::int32_t getNextPseudoRandInt(std::int32_t key) {
        return pseudoRandomDraw(key, advanceCounter(nextInt));
    }
    // One draw, then its remainder by number.
    static std::int32_t NextPseudoRandomFor(std::int32_t number, std::int32_t key) {
        return remainderOrZero(getNextPseudoRandInt(key), number);
    }
    static void ResetCounter() { nextInt = 0; }

    static inline std::int32_t nextInt = 0;
};

}  // namespace inkworm
