// Tests of the search for a win and of the hint's plan: from the level's own walk, from a
// position off it that can still be solved, and from one that cannot (backed out first).
#include "game/rules/solver.hpp"

#include <gtest/gtest.h>

#include "game/levels/level_builder.hpp"
#include "game/rules/level_position.hpp"
#include "tests/rules/rules_board.hpp"

namespace inkworm::rules {
namespace {

Position Play(Position p, const std::vector<Square>& ahead) {
    for (const Square& s : ahead) EXPECT_TRUE(p.StepHead(Minus(s, p.Head())).moved());
    p.Settle();
    return p;
}

TEST(RulesSolver, FindsAWinOnGeneratedLevelsFromTheirStart) {
    for (int n : {3, 10, 25, 60}) {
        SCOPED_TRACE("level " + std::to_string(n));
        const auto level = LevelBuilder::levelFor(n);
        const Position start = *StartPosition(*level->field, *level->snake);
        const auto found = FindSolution(start, 200000);
        ASSERT_TRUE(found);
        EXPECT_EQ(Play(start, *found).Judge().outcome, Outcome::Won);
    }
}

TEST(RulesSolver, AWalkMustLeaveEveryBodySegmentOnItsColour) {
    // A 3x1 row over a corridor; only a walk that leaves the colours under the right segments
    // wins, and a position whose squares already contradict the colours has none.
    const Position p = Drawn({"121", "1.."}, {{0, 0}, {1, 0}, {2, 0}}, {1, 2, 1});
    const auto found = FindSolution(p, 1000);
    ASSERT_TRUE(found);
    EXPECT_EQ(*found, (std::vector<Square>{{0, 1}, {1, 1}, {2, 1}}));
    const Position wrong = Drawn({"121", "1.."}, {{0, 0}, {1, 0}, {2, 0}}, {1, 1, 1});
    EXPECT_FALSE(FindSolution(wrong, 1000));
}

TEST(RulesHint, GoesOnFromWhereTheSnakeStands) {
    const auto level = LevelBuilder::levelFor(30);
    const std::vector<Square> walk = SolutionWalk(*level->snake);
    Position p = *StartPosition(*level->field, *level->snake);
    // Half the level's own walk played: the hint goes on with the rest, backing nothing out.
    const std::size_t half = walk.size() / 2;
    for (std::size_t j = 0; j < half; ++j)
        ASSERT_TRUE(p.StepHead(Minus(walk[j], p.Head())).moved());
    const HintPlan plan = PlanHint(p, walk);
    EXPECT_EQ(plan.backSteps, 0u);
    EXPECT_EQ(plan.ahead,
              std::vector<Square>(walk.begin() + static_cast<std::ptrdiff_t>(half), walk.end()));
}

TEST(RulesHint, BacksOutOnlyAsFarAsTheLevelCannotBeSolved) {
    // A 3x2 board of one colour above its entry (0, 0). Up, right, up leaves the head on (1, 2)
    // between the corner (0, 2) and the column x = 2: whichever it takes, the other is lost.
    const Position start = Drawn({"111", "111", "1.."}, {{0, 0}, {1, 0}, {2, 0}});
    Position p = start;
    for (const Square& d : {kUp, kRight, kUp}) ASSERT_TRUE(p.StepHead(d).moved());
    ASSERT_FALSE(FindSolution(p, 100000));
    const HintPlan plan = PlanHint(p, {});
    EXPECT_EQ(plan.backSteps, 1u);  // back on (1,1), from where the snake can still win
    Position q = p;
    for (std::size_t i = 0; i < plan.backSteps; ++i) ASSERT_TRUE(q.BackTail().moved());
    EXPECT_EQ(Play(q, plan.ahead).Judge().outcome, Outcome::Won);

    // A position that can still win is not backed out at all.
    Position fine = start;
    ASSERT_TRUE(fine.StepHead(kUp).moved());
    EXPECT_EQ(PlanHint(fine, {}).backSteps, 0u);
}

}  // namespace
}  // namespace inkworm::rules
