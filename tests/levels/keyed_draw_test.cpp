// keyed_draw_test.cpp: the generator's look-ahead draws against the plain draws they stand
// for: the same numbers, on the same counter, whatever the key, the starting counter (a
// wrapping one included) and the mix of candidate picks and colour counts asked for.
#include "game/levels/keyed_draw.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace inkworm {
namespace {

TEST(KeyedDraw, GivesThePlainDrawsOnTheSameCounter) {
    // Candidate picks (1..4) as the walk asks, then colour counts and odd numbers as the
    // colours and the public draw may; 0 and -1 draw without a remainder range.
    const std::vector<int> picks = {1, 2, 3, 4, 4, 3, 2, 1, 3, 3, 4, 2};
    const std::vector<std::int32_t> numbers = {6, 3, 4, 7, 1000, 1, 0, -1, 6, 6};
    for (std::int32_t key : {3, 50, 2999, INT_MAX - 2, -3}) {
        for (std::int32_t start : {0, 100, INT_MAX - 5}) {
            SCOPED_TRACE("key " + std::to_string(key) + ", counter " + std::to_string(start));
            LevelBuilder::nextInt = start;
            std::vector<std::int32_t> plain;
            for (int round = 0; round < 3; ++round) {  // more draws than the look-ahead holds
                for (int count : picks)
                    plain.push_back(LevelBuilder::nextPseudoRandomFor(count, key));
                for (std::int32_t n : numbers)
                    plain.push_back(LevelBuilder::nextPseudoRandomFor(n, key));
            }
            const std::int32_t plainEnd = LevelBuilder::nextInt;

            LevelBuilder::nextInt = start;
            const detail::KeyedDraw draw(key);
            std::vector<std::int32_t> keyed;
            for (int round = 0; round < 3; ++round) {
                for (int count : picks) keyed.push_back(draw.pick(count));
                for (std::int32_t n : numbers) keyed.push_back(draw(n));
            }
            EXPECT_EQ(keyed, plain);
            EXPECT_EQ(LevelBuilder::nextInt, plainEnd);
        }
    }
}

}  // namespace
}  // namespace inkworm
