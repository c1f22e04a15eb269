// Tests of the number source: the worked draws, the digit text against an independent
// decimal conversion, extreme keys and counters, and the two counters. (The cut of the text
// into a draw has its own tests, in digit_cut_test.cpp.)
#include "game/levels/pseudorandom.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "game/levels/level_builder.hpp"

namespace inkworm {
namespace {

struct WorkedDraw {
    std::int32_t key;
    std::int32_t counter;
    const char* text;
    std::int32_t result;
};

constexpr WorkedDraw kWorked[] = {
    {3, 1, "2.96589696026276", 96589}, {3, 2, "3.39335035140124", 39335},
    {3, 3, "3.77267921188828", 77267}, {50, 1, "4.72441433997921", 72441},
    {50, 2, "5.0038357970921", 383},   {3, 41, "10.8410247632435", 841024},
};

TEST(PseudorandomDraw, WorkedValuesGiveTheirTextAndDigits) {
    for (const auto& w : kWorked) {
        SCOPED_TRACE("key " + std::to_string(w.key) + " counter " + std::to_string(w.counter));
        const double c = pseudoRandomValue(w.key, w.counter);
        EXPECT_EQ(pseudoRandomText(c), w.text);
        EXPECT_EQ(pseudoRandomDraw(w.key, w.counter), w.result);
    }
}

TEST(PseudorandomDraw, TwoStepRoundingKeepsTheSeventeenDigitCarry) {
    // c = 10.84102476324344977...: correctly rounded to 15 digits it ends in ...434, but the
    // 17-digit form ...43450 rounds half up to ...435.
    EXPECT_EQ(pseudoRandomText(pseudoRandomValue(3, 41)), "10.8410247632435");
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", pseudoRandomValue(3, 41));
    EXPECT_STREQ(buf, "10.8410247632434");
}

// An independent route to the same text: glibc's correctly rounded 17-digit conversion,
// rounded half up to 15 digits by string arithmetic, trailing zeros dropped.
std::string referenceText(double c) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.16e", c);  // d.dddddddddddddddde[+-]XX
    std::string digits;
    digits += buf[0];
    digits.append(buf + 2, buf + 18);
    int exp10 = std::atoi(buf + 19);
    std::string d15 = digits.substr(0, 15);
    if (digits[15] >= '5') {
        int i = 14;
        while (i >= 0 && d15[i] == '9') d15[i--] = '0';
        if (i < 0) {
            d15.pop_back();  // all nines rounded up: 1 followed by fourteen zeros
            d15.insert(d15.begin(), '1');
            ++exp10;
        } else {
            ++d15[i];
        }
    }
    std::string text;
    if (exp10 >= 0) {
        text = d15.substr(0, exp10 + 1) + "." + d15.substr(exp10 + 1);
    } else {
        text = "0." + std::string(-exp10 - 1, '0') + d15;
    }
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
}

TEST(PseudorandomDraw, TextMatchesIndependentConversionOverManyValues) {
    std::mt19937_64 rng(12345);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 50000; ++i) {
        // Spread over every decade the fixed-point form covers.
        const double c = std::pow(10.0, -5.0 + 19.99 * unit(rng));
        ASSERT_EQ(pseudoRandomText(c), referenceText(c)) << "c = " << c;
    }
    // Values with a few fraction bits stress ties at the 17th digit and trailing zeros.
    for (int k = 1; k <= 52; ++k) {
        for (double base : {1.0, 3.0, 9.0, 99.0, 12345.0}) {
            const double c = base + std::ldexp(1.0, -k);
            ASSERT_EQ(pseudoRandomText(c), referenceText(c)) << "c = " << c;
        }
    }
    for (double c : {1.0, 2.5, 10.0, 99999.99999999999, 9.9999999999999982, 0.00001})
        EXPECT_EQ(pseudoRandomText(c), referenceText(c)) << "c = " << c;
}

TEST(PseudorandomDraw, ExtremeKeysAndCountersStayInRange) {
    // key + 2 wraps for INT_MAX; keys below -2 make c NaN; a wrapped counter can push c
    // below 1. None may crash or leave 0..999999999.
    for (std::int32_t key :
         {INT_MIN, INT_MIN + 1, -3, -2, -1, 0, INT_MAX - 2, INT_MAX - 1, INT_MAX}) {
        for (std::int32_t counter : {INT_MIN, -46340, -2, -1, 0, 1, 2, 1000, INT_MAX}) {
            const std::int32_t r = pseudoRandomDraw(key, counter);
            EXPECT_GE(r, 0);
            EXPECT_LE(r, 999999999);
        }
    }
    EXPECT_EQ(pseudoRandomDraw(INT_MAX, 1), 0);  // sqrt of a negative: nothing to cut
    EXPECT_EQ(pseudoRandomDraw(-3, 5), 0);
    EXPECT_GT(pseudoRandomDraw(INT_MAX - 2, 1), 0);
    std::int32_t counter = INT_MAX;
    EXPECT_EQ(advanceCounter(counter), INT_MIN);
}

TEST(PseudorandomCounters, FirstDrawUsesOneAndCopiesAgree) {
    Pseudorandom::ResetCounter();
    EXPECT_EQ(Pseudorandom::getNextPseudoRandInt(3), 96589);
    EXPECT_EQ(Pseudorandom::nextInt, 1);
    EXPECT_EQ(Pseudorandom::getNextPseudoRandInt(3), 39335);

    LevelBuilder::nextInt = 0;
    EXPECT_EQ(LevelBuilder::getNextPseudoRandInt(3), 96589);
    EXPECT_EQ(LevelBuilder::getNextPseudoRandInt(3), 39335);
    EXPECT_EQ(LevelBuilder::nextPseudoRandomFor(10, 3), 77267 % 10);

    Pseudorandom::ResetCounter();
    EXPECT_EQ(Pseudorandom::NextPseudoRandomFor(1000, 50), 72441 % 1000);
    EXPECT_EQ(Pseudorandom::NextPseudoRandomFor(1000, 50), 383);
    // A count below 1 still draws but gives 0 instead of dividing by zero.
    EXPECT_EQ(Pseudorandom::NextPseudoRandomFor(0, 50), 0);
    EXPECT_EQ(Pseudorandom::nextInt, 3);
}

TEST(PseudorandomCounters, ResetsAndGenerationDoNotTouchTheOtherCounter) {
    Pseudorandom::ResetCounter();
    Pseudorandom::getNextPseudoRandInt(7);
    Pseudorandom::getNextPseudoRandInt(7);
    LevelBuilder::buildLevel(3);
    const std::int32_t builderCounter = LevelBuilder::nextInt;
    EXPECT_EQ(builderCounter, 7);  // 3 walk steps, 4 colours
    EXPECT_EQ(Pseudorandom::nextInt, 2);

    Pseudorandom::ResetCounter();
    EXPECT_EQ(LevelBuilder::nextInt, builderCounter);
    EXPECT_EQ(Pseudorandom::nextInt, 0);
}

}  // namespace
}  // namespace inkworm
