// digit_cut_test.cpp: the digit cut's fast path against its plain form (write the text, take
// the p + 4 digits after the point, missing digits as zeros) over the game's draws and every
// decade the cut accepts, and the defined results where the text cannot be cut.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "game/levels/pseudorandom.hpp"

namespace inkworm {
namespace {

// The plain form of the cut, from the text.
std::int32_t cutFromText(double c) {
    if (!(c > 0.0 && c < 1e5)) return 0;
    const std::string text = pseudoRandomText(c);
    if (text.empty()) return 0;
    const std::size_t point = text.find('.');
    const std::size_t before = point == std::string::npos ? text.size() : point;
    const std::string after = point == std::string::npos ? "" : text.substr(point + 1);
    std::int32_t value = 0;
    for (std::size_t k = 0; k < before + 4; ++k)
        value = value * 10 + (k < after.size() ? after[k] - '0' : 0);
    return value;
}

TEST(DigitCut, DrawsOverTheGameRangeMatchTheCutText) {
    // The digits taken from the text, cut literally, for every key and counter the first
    // levels use.
    for (std::int32_t key = -2; key <= 3000; key += 7) {
        for (std::int32_t counter = 1; counter < 900; counter += 13) {
            const double c = pseudoRandomValue(key, counter);
            const std::string text = pseudoRandomText(c);
            const auto p = text.find('.');
            ASSERT_NE(p, std::string::npos) << text;
            ASSERT_GE(text.size(), 2 * p + 5) << text;
            EXPECT_EQ(pseudoRandomCut(c), std::stoi(text.substr(p + 1, p + 4))) << text;
        }
    }
}

TEST(DigitCut, TextsThatCannotBeCutHaveDefinedResults) {
    // Missing digits stand for zeros: 3.1 is 3.10000, a whole number has a zero fraction.
    EXPECT_EQ(pseudoRandomText(3.1), "3.1");
    EXPECT_EQ(pseudoRandomCut(3.1), 10000);
    EXPECT_EQ(pseudoRandomCut(4.0), 0);
    EXPECT_EQ(pseudoRandomCut(12.25), 250000);
    // Below 1 the text starts "0." and the five digits after the point are taken.
    EXPECT_EQ(pseudoRandomText(0.0123456789), "0.0123456789");
    EXPECT_EQ(pseudoRandomCut(0.0123456789), 1234);
    // Rounding up to the next power of ten moves the point.
    EXPECT_EQ(pseudoRandomText(9.99999999999999999), "10");
    EXPECT_EQ(pseudoRandomCut(99999.9999999999999), 0);
    // Nothing to cut: 0.
    for (double c :
         {0.0, -1.0, std::nan(""), double(INFINITY), -double(INFINITY), 1e5, 1e300, 1e-7})
        EXPECT_EQ(pseudoRandomCut(c), 0) << c;
    EXPECT_EQ(pseudoRandomText(std::nan("")), "");
    EXPECT_EQ(pseudoRandomText(1e15), "");
}

TEST(DigitCut, FastPathEqualsThePlainFormInEveryDecade) {
    // Values spread over each decade from 1e-5 to 1e5, and the powers of ten and their
    // neighbours, where the digit count and the rounding carry change.
    std::mt19937_64 random(20261224);
    for (int decade = -5; decade < 5; ++decade) {
        SCOPED_TRACE("decade 1e" + std::to_string(decade));
        std::uniform_real_distribution<double> mantissa(1.0, 10.0);
        for (int i = 0; i < 20000; ++i) {
            const double c = mantissa(random) * std::pow(10.0, decade);
            ASSERT_EQ(pseudoRandomCut(c), cutFromText(c)) << "c = " << c;
        }
        const double edge = std::pow(10.0, decade);
        for (double c : {edge, std::nextafter(edge, 0.0), std::nextafter(edge, 1e9),
                         edge * 9.99999999999999, edge * 9.999999999999995})
            EXPECT_EQ(pseudoRandomCut(c), cutFromText(c)) << "c = " << c;
    }
}

}  // namespace
}  // namespace inkworm
