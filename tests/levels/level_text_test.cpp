// Tests of the level tool's text: the drawing, the JSON lines, the argument rules and the
// colour count carrying over between levels unless each is made fresh.
#include "game/levels/level_text.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "game/levels/level_builder.hpp"

namespace inkworm {
namespace {

// Collects everything the writer hands over into one string. The sink returns true each time, so
// it never cuts the range short.
std::string run(const LevelToolOptions& options) {
    std::string out;
    writeLevels(options, [&out](std::string_view text) {
        out += text;
        return true;
    });
    return out;
}

// The tool writes to a full disk: the third write fails, and no level after it is made.
TEST(LevelText, WritingStopsAtTheFirstFailedWrite) {
    LevelToolOptions options;
    options.from = 1;
    options.to = 2147483647;
    int calls = 0;
    // The sink accepts calls 1 and 2 and refuses at 3, since 3 < 3 is false. The range runs to the
    // largest 32-bit number, so a writer that ignored the refusal would go on for about two
    // billion levels.
    EXPECT_FALSE(writeLevels(options, [&calls](std::string_view) { return ++calls < 3; }));
    EXPECT_EQ(calls, 3);
    options.to = 4;
    calls = 0;
    // With a sink that never refuses, levels 1 to 4 give exactly four calls: one write per level.
    EXPECT_TRUE(writeLevels(options, [&calls](std::string_view) { return ++calls > 0; }));
    EXPECT_EQ(calls, 4);
}

TEST(LevelText, DrawingMarksHeadTailAndColours) {
    LevelBuilder::MAX_COLORS = 6;
    // A cell is a mark (H, T or blank) and a colour. Board codes print as digits, 0 as a dot, and
    // snake codes as letters counted from 11 = a, so 13 at the head is "Hc".
    EXPECT_EQ(levelText(*LevelBuilder::buildLevel(3)),
              "level 3  3x3  snake 4\n"
              " b Hc  .\n"
              " c  3  3\n"
              "Tc  3  2\n");
    EXPECT_EQ(levelText(*LevelBuilder::buildSecondLevel()),
              "level 2  3x3  snake 4\n"
              " 2  3 Hf\n"
              " 5  6  e\n"
              " . Tc  b\n");
    EXPECT_EQ(levelText(CoilLevel(7)), "level 7  0x0  snake 0\n");
}

TEST(LevelText, JsonRowsAndSnakeHeadFirst) {
    // The field is listed row by row, although Field is indexed [x][y]. A snake entry is the
    // segment's x and y, then its destination's x and y.
    EXPECT_EQ(levelJson(*LevelBuilder::buildFirstLevel()),
              R"({"number":1,"width":2,"height":2,"field":[[13,2],[12,3]],)"
              R"("snake":[[0,0,1,1],[0,1,1,0]]})");
    EXPECT_EQ(levelJson(CoilLevel(-4)),
              R"({"number":-4,"width":0,"height":0,"field":[],"snake":[]})");
}

TEST(LevelText, RangeSharesStateUnlessFresh) {
    // Level 5 after level 4 draws from 4 colours; made fresh it draws from 6 as after start-up.
    LevelBuilder::MAX_COLORS = 6;
    const std::string inOrder = run({4, 5, true, false});
    // Level 4 leaves 4 colours, and 5 is divisible by neither 3 nor 4, so only a reset between the
    // levels can give level 5 six colours.
    LevelBuilder::MAX_COLORS = 4;
    const std::string fresh = run({4, 5, true, true});
    const auto secondLine = [](const std::string& s) { return s.substr(s.find('\n') + 1); };
    // Level 4 sets its own colour count, so its line is the same in both runs.
    EXPECT_EQ(inOrder.substr(0, inOrder.find('\n')), fresh.substr(0, fresh.find('\n')));
    LevelBuilder::MAX_COLORS = 6;
    EXPECT_EQ(secondLine(fresh), levelJson(*LevelBuilder::buildLevel(5)) + "\n");
    EXPECT_NE(secondLine(inOrder), secondLine(fresh));
    EXPECT_EQ(LevelBuilder::MAX_COLORS, 6);

    // Fixed levels in a range, and a range ending at INT_MAX ends.
    EXPECT_EQ(run({1, 2, true, true}), levelJson(*LevelBuilder::buildFirstLevel()) + "\n" +
                                           levelJson(*LevelBuilder::buildSecondLevel()) + "\n");
    // Counting past INT32_MAX would overflow, so the range has to stop on its last level without
    // stepping beyond it.
    const std::string top = run({INT32_MAX - 1, INT32_MAX, false, false});
    EXPECT_EQ(top.find("level 2147483646  "), 0u);
    EXPECT_NE(top.find("\nlevel 2147483647  "), std::string::npos);
}

}  // namespace
}  // namespace inkworm
