// Scenario tests of the drags driven by pointer input: the head drag's steps, refusals against
// walls and the body, the frozen pointer and turning; the tail drag backing onto squares the
// body holds again, or pulled back toward the body; and seeded random drags over many levels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

#include "game/levels/level_builder.hpp"
#include "game/rules/level_position.hpp"
#include "tests/board/board_scene.hpp"

namespace inkworm {
namespace {

using testing::BoardScene;
using V = glm::vec2;

struct DragCase {
    const char* name;
    std::vector<V> walk;   // smooth pointer path from the head, 0.2 units a frame
    std::vector<V> jumps;  // then one frame per point
    V head;                // where the head object stands
    Square entry;          // the head's square
    int painted;
    int stepsRaised;  // FigureWasPuttedDown
};

TEST(HeadDrag, PointerScenarios) {
    const DragCase cases[] = {
        {"0.4 toward a free square", {{0, 1}}, {{0.4f, 1}}, {0.4f, 1}, {0, 1}, 1, 1},
        {"0.6 steps and paints", {{0, 1}}, {{0.6f, 1}}, {0.6f, 1}, {1, 1}, 2, 2},
        // A flick past a whole square walks it and leans on toward the next.
        {"a flick beyond one unit walks the square",
         {{0, 1}},
         {{1.2f, 1}},
         {1.2f, 1},
         {1, 1},
         2,
         2},
        {"a flick over three squares walks them all", {{0, 1}}, {{3.2f, 1}}, {3, 1}, {3, 1}, 4, 4},
        // Pulled back past the middle the head cannot go into its neck: it waits there.
        {"pulled back after a flick", {{0, 1}}, {{1.2f, 1}, {0.4f, 1}}, {0.5f, 1}, {1, 1}, 2, 2},
        {"pulling back within the square the head follows the finger",
         {{0, 1}},
         {{0.3f, 1}, {0.2f, 1}},
         {0.2f, 1},
         {0, 1},
         1,
         1},
        {"equal offsets go sideways", {{0, 1}}, {{0.3f, 1.3f}}, {0.3f, 1}, {0, 1}, 1, 1},
        {"wall side refused", {{0, 1}, {3, 1}}, {{3.4f, 1}}, {3, 1}, {3, 1}, 4, 4},
        {"body beyond the neck refused",
         {{0, 1}, {1, 1}, {1, 2}, {0, 2}},
         {{0, 1.6f}},
         {0, 2},
         {0, 2},
         4,
         4},
        {"turning follows the pointer", {{0, 1}, {1, 1}, {1, 2}, {2, 2}}, {}, {2, 2}, {2, 2}, 4, 4},
    };
    for (const DragCase& c : cases) {
        BoardScene s;
        s.Build(testing::Playground());
        int raised = 0;
        ActionController::FigureWasPuttedDown.Add(&raised, "count", [&raised] { ++raised; });
        s.Press(s.HeadPos());
        s.Walk(c.walk);
        for (V p : c.jumps) s.MoveTo(p);
        const std::string state = std::string(c.name) + ": " + s.State();
        testing::Near(s.HeadPos(), c.head, state);
        EXPECT_EQ(s.Entry(0), c.entry) << state;
        EXPECT_EQ(s.PaintedCount(), c.painted) << state;
        EXPECT_EQ(raised, c.stepsRaised) << state;
    }
}

TEST(HeadDrag, BodyFollowsByTheHeadsAdvanceAndStaysPutOnTheStepFrame) {
    BoardScene s;
    s.Build(testing::Playground());
    s.Press(s.HeadPos());
    s.Walk({{0, 1}});  // entries now (0,1) (0,0) (1,0) (2,0)
    s.MoveTo({0.4f, 1});
    testing::Near(s.SegmentPos(0), {0, 0.4f}, s.State());
    testing::Near(s.SegmentPos(1), {0.6f, 0}, s.State());
    testing::Near(s.SegmentPos(2), {1.6f, 0}, s.State());

    s.MoveTo({0.6f, 1});
    EXPECT_EQ(s.Entry(1), (Square{0, 1})) << s.State();
    EXPECT_EQ(s.Entry(3), (Square{1, 0})) << s.State();
    EXPECT_NEAR(s.snake->DragAnchor().x, 1.0f, 1e-3f);
    testing::Near(s.SegmentPos(0), {0, 0.6f}, s.State());
    // The next frame's offset points back to the neck; the retreat rule keeps the body in step.
    s.MoveTo({0.8f, 1});
    testing::Near(s.HeadPos(), {0.8f, 1}, s.State());
    testing::Near(s.SegmentPos(0), {0, 0.8f}, s.State());
}

TEST(HeadDrag, ARefusedSmallMoveAndReleaseStillStartTheHead) {
    BoardScene s;
    s.Build(testing::Playground());
    s.Press(s.HeadPos());
    s.MoveTo({-0.3f, 0});  // the array's left edge
    testing::Near(s.HeadPos(), {0, 0}, s.State());
    s.Release();
    EXPECT_TRUE(s.grid->Rules().Started());
    EXPECT_EQ(s.grid->CellAt(0, 0)->State(), CellState::Full);
    s.Press(s.TailPos());  // from now on the tail can be taken
    EXPECT_TRUE(s.snake->Held());
}

// A 5 x 2 board over a corridor of five segments. The head laps the 2 x 3 ring twice and leaves
// entries (1,2) (2,2) (3,2) (3,1) (2,1); the tail has stood on every square of the ring.
void LapTheRingTwice(BoardScene& s) {
    s.Build(testing::LevelFromRows({"11111", "11111", "aaaaa"},
                                   {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}));
    s.Press(s.HeadPos());
    s.Walk({{0, 1}, {3, 1}, {3, 2}, {1, 2}, {1, 1}, {3, 1}, {3, 2}, {1, 2}});
    s.Release();
    s.Settle();
}

TEST(TailDrag, BackingOntoASquareTheBodyHoldsAgainIsRefused) {
    BoardScene s;
    LapTheRingTwice(s);
    const Square lapped[] = {{1, 2}, {2, 2}, {3, 2}, {3, 1}, {2, 1}};
    for (std::size_t k = 0; k < 5; ++k) ASSERT_EQ(s.Entry(k), lapped[k]) << s.State();
    // Up from (2,1) is on the tail's trail, but the neck stands there now.
    s.Press(s.TailPos());
    s.Walk({{2, 1.8f}});
    s.Release();
    s.Settle();
    for (std::size_t k = 0; k < 5; ++k) EXPECT_EQ(s.Entry(k), lapped[k]) << s.State();
    EXPECT_EQ(s.grid->CellAt(1, 2)->State(), CellState::Full) << s.State();
    // The square the tail left last is free: backing onto it still undoes the head's step.
    s.Press(s.TailPos());
    s.Walk({{1, 1}});
    s.Release();
    s.Settle();
    const Square backed[] = {{2, 2}, {3, 2}, {3, 1}, {2, 1}, {1, 1}};
    for (std::size_t k = 0; k < 5; ++k) EXPECT_EQ(s.Entry(k), backed[k]) << s.State();
    // The head gave (1, 2) up, but its first lap painted it: backing out the second lap keeps
    // what the first one did.
    EXPECT_EQ(s.grid->CellAt(1, 2)->State(), CellState::Full) << s.State();
    EXPECT_EQ(s.PaintedCount(), 8) << s.State();
}

// After the tail steps back a square, the pointer pulled toward the body is refused: the tail
// keeps a unit from its neighbour, which stays on the line between its new square and the one
// it left, and the entries stay where the step put them.
TEST(TailDrag, PulledBackTowardTheBodyTheTailKeepsItsDistance) {
    BoardScene s;
    s.Build(testing::Playground());
    s.Press(s.HeadPos());
    s.Walk({{0, 1}, {2, 1}});  // entries (2,1) (1,1) (0,1) (0,0)
    s.Release();
    s.Settle();
    s.Press(s.TailPos());
    for (V p : {V{0.2f, 0}, V{0.4f, 0}, V{0.6f, 0}, V{0.8f, 0}, V{0.6f, 0}, V{0.4f, 0}, V{0.2f, 0},
                V{0, 0}}) {
        s.MoveTo(p);
        const std::string state = "pointer " + std::to_string(p.x) + ": " + s.State();
        const glm::vec2 d = s.TailPos() - s.SegmentPos(1);
        EXPECT_GE(std::fabs(d.x) + std::fabs(d.y), 1 - 1e-3f) << state;
        EXPECT_NEAR(s.SegmentPos(1).x, 0, 1e-3f) << state;
    }
    EXPECT_EQ(s.Entry(3), (Square{1, 0})) << s.State();
    s.Release();
    s.Settle();
    const Square expected[] = {{1, 1}, {0, 1}, {0, 0}, {1, 0}};
    for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(s.Entry(k), expected[k]) << s.State();
}

// Seeded random drags by the head and by the tail over many levels: after every frame each entry
// holds a square of its own and shares an edge with the next one.
TEST(SnakeDrag, RandomDragsKeepTheSnakeWholeOnEveryFrame) {
    std::mt19937 random(20261224u);
    auto unit = [&random] { return std::uniform_real_distribution<float>(0, 1)(random); };
    for (std::int32_t number = 1; number <= 40; ++number) {
        BoardScene s;
        s.Build(number == 1   ? LevelBuilder::buildFirstLevel()
                : number == 2 ? LevelBuilder::buildSecondLevel()
                              : LevelBuilder::buildLevel(number));
        auto check = [&s](const char* when) {
            const std::vector<Square> entries = s.grid->Rules().Entries();
            for (std::size_t k = 0; k < entries.size(); ++k) {
                for (std::size_t j = k + 1; j < entries.size(); ++j)
                    if (entries[k] == entries[j])
                        return ::testing::AssertionFailure()
                               << when << ": entries " << k << " and " << j << " share a square; "
                               << s.State();
                if (k + 1 < entries.size() && !SideNeighbours(entries[k], entries[k + 1]))
                    return ::testing::AssertionFailure()
                           << when << ": entries " << k << " and " << k + 1 << " share no edge; "
                           << s.State();
            }
            return ::testing::AssertionSuccess();
        };
        const V directions[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (int gesture = 0; gesture < 60; ++gesture) {
            const bool head = unit() < 0.6f;
            auto end = [&] { return head ? s.HeadPos() : s.TailPos(); };
            s.Press(end());
            ASSERT_TRUE(check("press"));
            for (int stroke = 1 + static_cast<int>(unit() * 4); stroke > 0; --stroke) {
                const V dir = directions[static_cast<std::size_t>(unit() * 4) % 4];
                for (int frame = 1 + static_cast<int>(unit() * 12); frame > 0; --frame) {
                    V next = s.pointer + dir * (0.1f + 0.3f * unit());
                    // A finger that ran ahead of a stuck snake comes back to it.
                    if (glm::distance(next, end()) > 1.2f) next = end();
                    s.MoveTo(next);
                    ASSERT_TRUE(check("drag"));
                }
            }
            s.Release();
            ASSERT_TRUE(check("release"));
            for (int frame = 0; frame < 12; ++frame) {
                s.h.Step();
                ASSERT_TRUE(check("settle"));
            }
        }
    }
}

}  // namespace
}  // namespace inkworm

namespace inkworm {
namespace {

// A finger that wobbles as a real one does while it solves a level: every frame's point is the
// path's point plus noise of up to 0.02 square on each axis. The rules refuse nothing, so the
// player hears no refusal, and the level is won.
TEST(SnakeDrag, AWobblySolvingDragIsNeverRefusedAndWins) {
    std::mt19937 random(20270102u);
    std::uniform_real_distribution<float> noise(-0.02f, 0.02f);
    for (int number : {2, 3, 12, 40}) {
        SCOPED_TRACE("level " + std::to_string(number));
        BoardScene s;
        s.Build(LevelBuilder::levelFor(number));
        int refused = 0;
        ActionController::MoveWasRefused.Add(&refused, "count",
                                             [&refused](bool, int, int) { ++refused; });
        s.Press(s.HeadPos());
        glm::vec2 at = s.HeadPos();
        for (const Square& w : rules::SolutionWalk(*s.level->snake)) {
            const glm::vec2 target{static_cast<float>(w[0]), static_cast<float>(w[1])};
            while (glm::distance(at, target) > 1e-4f) {
                const float left = glm::distance(at, target);
                at = left <= 0.1f ? target : at + (target - at) * (0.1f / left);
                s.MoveTo(at + glm::vec2(noise(random), noise(random)));
            }
        }
        s.Release();
        s.Settle();
        EXPECT_EQ(refused, 0) << s.State();
        EXPECT_EQ(s.grid->Rules().Judge().outcome, rules::Outcome::Won) << s.State();
    }
}

TEST(TailDrag, AFlickWalksTheTailBackEverySquareUpToTheFirstRefusal) {
    BoardScene s;
    s.Build(testing::Playground());
    s.Press(s.HeadPos());
    s.Walk({{0, 1}, {2, 1}});  // entries (2,1) (1,1) (0,1) (0,0); the tail came from (1,0)
    s.Release();
    s.Settle();
    s.Press(s.TailPos());
    // One frame, three squares to the right: (1,0) and (2,0) are the way back, (3,0) is too;
    // all three are walked, the body following.
    s.MoveTo({3.1f, 0});
    EXPECT_EQ(s.Entry(3), (Square{3, 0})) << s.State();
    EXPECT_EQ(s.Entry(0), (Square{0, 0})) << s.State();
    // Beyond the start the tail has nowhere to go: the flick stops there.
    s.MoveTo({5.0f, 0});
    EXPECT_EQ(s.Entry(3), (Square{3, 0})) << s.State();
    s.Release();
    s.Settle();
    EXPECT_EQ(s.PaintedCount(), 1) << s.State();
}

}  // namespace
}  // namespace inkworm
