// Tests of a level's start position: the board and the snake as the generator laid them, and
// the generator's own walk played through the rules wins every level.
#include "game/rules/level_position.hpp"

#include <gtest/gtest.h>

#include "game/levels/level_builder.hpp"

namespace inkworm::rules {
namespace {

TEST(RulesLevel, TheGeneratorsWalkWinsEveryLevelThroughTheRules) {
    // The seed is the level number alone, so a failure is replayed from the number in the trace.
    for (int n = 1; n <= 300; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        const auto level = LevelBuilder::levelFor(n);
        std::string error;
        auto start = StartPosition(*level->field, *level->snake, &error);
        ASSERT_TRUE(start) << error;
        Position p = *start;
        ASSERT_EQ(p.Length(), level->snake->size());
        EXPECT_EQ(p.PaintedCount(), 0u);
        const std::vector<Square> walk = SolutionWalk(*level->snake);
        for (std::size_t j = 0; j < walk.size(); ++j) {
            // StepHead takes a direction, so each walk square is turned into a step from the
            // head's present square: from (3, 1) to (2, 1) is (-1, 0).
            const MoveResult r = p.StepHead(Minus(walk[j], p.Head()));
            ASSERT_TRUE(r.moved()) << "walk square " << j << " " << SquareText(walk[j]) << ": "
                                   << RefusalName(r.refusal);
            // The last square is left out here, since the final verdict is taken only after
            // Settle.
            if (j + 1 < walk.size()) {
                ASSERT_EQ(p.Judge().outcome, Outcome::GoOn);
            }
        }
        // A step paints the square the head leaves, not the one it enters, so the walk's last
        // square stays unpainted until this call.
        p.Settle();  // let go on the last square
        const Verdict v = p.Judge();
        EXPECT_EQ(v.outcome, Outcome::Won)
            << v.cells.size() << " cells, " << v.segments.size() << " segments";
    }
}

TEST(RulesLevel, ALevelWhoseSnakeIsNotOnItsSnakeSquaresMakesNoPosition) {
    Field field(3, 2);
    field[0][1] = 1;
    field[1][1] = 1;
    // Only (0, 0) is marked as a snake square. The list below also puts a segment on (1, 0), which
    // nothing here marks, so the error must name segment 1, counting from the head as 0.
    field[0][0] = 11;
    LocationList snake{std::make_shared<Location>(Vec2i{0, 0}),
                       std::make_shared<Location>(Vec2i{1, 0})};
    std::string error;
    EXPECT_FALSE(StartPosition(field, snake, &error));
    EXPECT_NE(error.find("segment 1"), std::string::npos) << error;
    // A snake without segments has no head to start from and is refused too.
    EXPECT_FALSE(StartPosition(field, {}, &error));
}

TEST(RulesLevel, TheHeadsStartingSquareIsACellOfTheHeadsColour) {
    Field field(2, 2);
    field[0][1] = 3;
    field[1][1] = 4;
    field[1][0] = 12;  // the head, colour 2
    // Snake squares hold the colour plus 10, so 13 is a body segment of colour 3.
    field[0][0] = 13;
    LocationList snake{std::make_shared<Location>(Vec2i{1, 0}),
                       std::make_shared<Location>(Vec2i{0, 0})};
    const auto p = StartPosition(field, snake);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->CellColour({1, 0}), 2);
    EXPECT_EQ(p->CellColour({0, 0}), 0);
    // The two plain cells and the head's square count; the body's square (0, 0) does not.
    EXPECT_EQ(p->CellCount(), 3u);
    EXPECT_EQ(p->SegmentColour(1), 3);
}

}  // namespace
}  // namespace inkworm::rules
