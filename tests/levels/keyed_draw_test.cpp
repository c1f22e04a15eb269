// keyed_draw_test.cpp: the generator's look-ahead draws against the plain draws they stand
// for: the same numbers, on the same counter, whatever the key, the starting counter (a
// wrapping one included) and the candidate picks and colour counts asked for.
#include "game/levels/keyed_draw.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace inkworm {
namespace {

TEST(KeyedDraw, GivesThePlainDrawsOnTheSameCounter) {
    // Candidate picks (1..4) as the walk asks; then runs of draws by one number, as the colours
    // take them (3, 4 or 6) and as other numbers may (0 and -1 draw without a remainder range),
    // taken one by one and in one fill. The runs first take the values worked out ahead, then
    // draw directly: a tail longer than the look-ahead and one shorter than it are both asked.
    struct Run {
        std::int32_t number;
        int count;
    };
    const std::vector<int> picks = {1, 2, 3, 4, 4, 3, 2, 1, 3, 3, 4, 2};
    const std::vector<std::vector<Run>> tails = {
        {{6, 3}, {3, 5}, {4, 4}, {6, 2}, {7, 2}, {1000, 1}, {1, 1}, {0, 1}, {-1, 2}}, {{4, 2}}};
    for (std::int32_t key : {3, 50, 2999, INT_MAX - 2, -3}) {
        for (std::int32_t start : {0, 100, INT_MAX - 5}) {
            for (const std::vector<Run>& tail : tails) {
                for (bool oneByOne : {true, false}) {
                    SCOPED_TRACE("key " + std::to_string(key) + ", counter " +
                                 std::to_string(start) + ", tail of " +
                                 std::to_string(tail.size()) + (oneByOne ? ", one by one" : ""));
                    LevelBuilder::nextInt = start;
                    std::vector<std::int32_t> plain;
                    for (int round = 0; round < 3; ++round)  // more than the look-ahead holds
                        for (int count : picks)
                            plain.push_back(LevelBuilder::nextPseudoRandomFor(count, key));
                    for (const Run& run : tail)
                        for (int k = 0; k < run.count; ++k)
                            plain.push_back(LevelBuilder::nextPseudoRandomFor(run.number, key));
                    const std::int32_t plainEnd = LevelBuilder::nextInt;

                    LevelBuilder::nextInt = start;
                    detail::KeyedDraw draw(key);
                    std::vector<std::int32_t> keyed;
                    for (int round = 0; round < 3; ++round)
                        for (int count : picks) keyed.push_back(draw.pick(count));
                    for (const Run& run : tail) {
                        std::vector<int> out(static_cast<std::size_t>(run.count));
                        if (oneByOne) {
                            for (int& value : out) value = draw(run.number);
                        } else {
                            draw.fill(run.number, out.data(), run.count);
                        }
                        keyed.insert(keyed.end(), out.begin(), out.end());
                    }
                    EXPECT_EQ(keyed, plain);
                    EXPECT_EQ(draw.counter(), plainEnd);
                }
            }
        }
    }
}

}  // namespace
}  // namespace inkworm
