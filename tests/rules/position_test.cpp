// Tests of the rules of a move: what the head and the tail may step onto and why not, what a
// step paints and clears, the undo of every move, and the saved form of a position.
#include "game/rules/position.hpp"

#include <gtest/gtest.h>

#include "tests/rules/rules_board.hpp"

namespace inkworm::rules {
namespace {

// A 4x3 board whose bottom row is the corridor the snake lies in, entering at (3, 1):
//   y=2  1111
//   y=1  1111
//   y=0  ....   snake (3,1) head, (3,0), (2,0), (1,0) tail
Position Corridor() {
    return Drawn({"1111", "1111", "...."}, {{3, 1}, {3, 0}, {2, 0}, {1, 0}});
}

TEST(RulesHead, EachDirectionIsAnsweredByWhatLiesThere) {
    struct Case {
        const char* name;
        std::vector<Square> before;  // head steps taken first
        Square dir;
        Refusal expected;
    };
    const std::vector<Case> cases{
        {"free cell", {}, kLeft, Refusal::None},
        {"free cell up", {}, kUp, Refusal::None},
        {"array edge", {}, kRight, Refusal::Edge},
        {"the neck", {}, kDown, Refusal::Neck},
        {"array edge at the top", {kUp}, kUp, Refusal::Edge},
        {"a body segment", {kLeft, kUp, kRight}, kDown, Refusal::Body},
        {"the tail in the corridor", {kLeft}, kDown, Refusal::Body},
        {"a square without a cell", {kLeft, kLeft, kLeft}, kDown, Refusal::Wall},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Position p = Corridor();
        for (const Square& d : c.before) ASSERT_TRUE(p.StepHead(d).moved());
        const Square head = p.Head();
        const MoveResult r = p.StepHead(c.dir);
        EXPECT_EQ(r.refusal, c.expected) << RefusalName(r.refusal);
        EXPECT_EQ(r.from, head);
        EXPECT_EQ(r.to, Plus(head, c.dir));
        EXPECT_EQ(p.Head(), c.expected == Refusal::None ? Plus(head, c.dir) : head);
    }
}

TEST(RulesHead, TheHeadMayReenterACellItsTailHasLeft) {
    // A ring of 2x3 cells and a two-segment snake: once round, the head meets painted cells
    // that nothing holds.
    Position p = Drawn({"11", "11", "11"}, {{0, 0}, {0, 1}}, {1, 1});
    for (const Square& d : {kRight, kUp, kUp, kLeft}) ASSERT_TRUE(p.StepHead(d).moved());
    // Head (0, 2), neck (1, 2); (0, 1) was the starting neck square, painted by nobody yet.
    EXPECT_TRUE(p.StepHead(kDown).moved());
    EXPECT_TRUE(p.StepHead(kDown).moved());  // (0, 0): the start, painted, now free
    EXPECT_TRUE(p.Painted({0, 0}));
    // Backing the tail out takes the revisit back, but the start stays painted: the head's
    // walk covered it earlier.
    ASSERT_TRUE(p.BackTail().moved());
    EXPECT_EQ(p.Head(), (Square{0, 1}));
    EXPECT_TRUE(p.Painted({0, 0}));
}

TEST(RulesPaint, StepsPaintWhatTheHeadLeavesAndTheTailClearsWhatTheHeadGivesUp) {
    Position p = Corridor();
    EXPECT_EQ(p.PaintedCount(), 0u);
    EXPECT_EQ(p.CellCount(), 8u);
    ASSERT_TRUE(p.StepHead(kLeft).moved());
    ASSERT_TRUE(p.StepHead(kUp).moved());
    ASSERT_TRUE(p.StepHead(kRight).moved());
    EXPECT_EQ(p.PaintedCells(), (std::vector<Square>{{2, 1}, {2, 2}, {3, 1}}));
    EXPECT_TRUE(p.Settle());  // let go: the head's own square too
    EXPECT_EQ(p.PaintedCells(), (std::vector<Square>{{2, 1}, {2, 2}, {3, 1}, {3, 2}}));
    EXPECT_EQ(p.Entries(), (std::vector<Square>{{3, 2}, {2, 2}, {2, 1}, {3, 1}}));

    ASSERT_TRUE(p.StepTail(kDown).moved());  // back onto (3, 0), where it came from
    EXPECT_EQ(p.Entries(), (std::vector<Square>{{2, 2}, {2, 1}, {3, 1}, {3, 0}}));
    EXPECT_FALSE(p.Painted({3, 2}));
    ASSERT_TRUE(p.BackTail().moved());
    ASSERT_TRUE(p.BackTail().moved());
    // Back on its starting squares: only the head's starting square, painted by the first
    // step, stays painted.
    EXPECT_EQ(p.Entries(), (std::vector<Square>{{3, 1}, {3, 0}, {2, 0}, {1, 0}}));
    EXPECT_EQ(p.PaintedCells(), (std::vector<Square>{{3, 1}}));
    EXPECT_EQ(p.BackTail().refusal, Refusal::NotYet);
}

TEST(RulesPaint, LettingGoPaintsTheHeadsSquareOnce) {
    Position p = Corridor();
    EXPECT_TRUE(p.Settle());
    EXPECT_TRUE(p.Painted({3, 1}));
    EXPECT_FALSE(p.Settle());
    ASSERT_TRUE(p.StepHead(kUp).moved());
    EXPECT_EQ(p.PaintedCount(), 1u);
    EXPECT_FALSE(p.HeadPainted());
    EXPECT_TRUE(p.Settle());
    EXPECT_EQ(p.PaintedCount(), 2u);
}

TEST(RulesTail, TheTailOnlyGoesBackTheWayItCame) {
    struct Case {
        const char* name;
        std::vector<Square> before;
        Square dir;
        Refusal expected;
    };
    const std::vector<Case> cases{
        {"no head step yet", {}, kLeft, Refusal::NotYet},
        {"back to where it came from", {kLeft}, kLeft, Refusal::None},
        {"its own neighbour", {kLeft}, kRight, Refusal::Body},
        {"the array edge", {kLeft}, kDown, Refusal::Edge},
        {"a free cell it never held", {kLeft, kLeft, kLeft, kUp}, kUp, Refusal::OffTrail},
        {"a square without a cell", {kLeft, kLeft, kLeft, kUp}, kDown, Refusal::Wall},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Position p = Corridor();
        for (const Square& d : c.before) ASSERT_TRUE(p.StepHead(d).moved());
        const Position before = p;
        const MoveResult r = p.StepTail(c.dir);
        EXPECT_EQ(r.refusal, c.expected) << RefusalName(r.refusal);
        if (!r.moved()) {
            EXPECT_EQ(p, before);
        }
    }
}

TEST(RulesTail, ATwoSegmentSnakeBacksOutWithoutMeetingItsHead) {
    Position p = Drawn({"111", "..."}, {{0, 1}, {0, 0}}, {1, 1});
    ASSERT_TRUE(p.StepHead(kRight).moved());
    ASSERT_TRUE(p.StepHead(kRight).moved());
    EXPECT_EQ(p.TailBackSquare(), (Square{0, 1}));
    EXPECT_EQ(p.StepTail(kRight).refusal, Refusal::Body);
    ASSERT_TRUE(p.StepTail(kLeft).moved());
    EXPECT_EQ(p.Entries(), (std::vector<Square>{{1, 1}, {0, 1}}));
}

TEST(RulesUndo, EveryMoveIsTakenBackExactly) {
    Position p = Corridor();
    std::vector<Position> seen{p};
    ASSERT_TRUE(p.Settle());
    seen.push_back(p);
    for (const Square& d : {kLeft, kUp, kRight})
        if (p.StepHead(d).moved()) seen.push_back(p);
    ASSERT_TRUE(p.BackTail().moved());
    seen.push_back(p);
    ASSERT_TRUE(p.StepHead(kLeft).moved());  // a new way after backing out
    seen.push_back(p);
    EXPECT_FALSE(p.StepHead(kRight).moved());  // refusals leave no history
    ASSERT_EQ(p.UndoDepth(), seen.size() - 1);
    while (p.UndoDepth() > 0) {
        seen.pop_back();
        ASSERT_TRUE(p.Undo());
        EXPECT_EQ(p, seen.back());
        EXPECT_EQ(p.PaintedCount(), seen.back().PaintedCount());
    }
    EXPECT_FALSE(p.Undo());
}

TEST(RulesSaved, APositionReplaysFromItsSavedForm) {
    Position p = Corridor();
    for (const Square& d : {kLeft, kUp, kRight}) ASSERT_TRUE(p.StepHead(d).moved());
    ASSERT_TRUE(p.BackTail().moved());
    const SavedPosition saved = p.Save();
    EXPECT_TRUE(saved.started);
    EXPECT_EQ(saved.walk, (std::vector<Square>{{2, 1}, {2, 2}}));
    std::string error;
    const auto restored = Position::Restore(Corridor(), saved, &error);
    ASSERT_TRUE(restored) << error;
    EXPECT_EQ(*restored, p);
    EXPECT_EQ(restored->UndoDepth(), 0u);

    Position tapped = Corridor();
    tapped.Settle();
    EXPECT_EQ(*Position::Restore(Corridor(), tapped.Save()), tapped);
}

TEST(RulesSaved, AWalkThatDoesNotFitTheLevelIsRefusedWithItsReason) {
    struct Case {
        const char* name;
        SavedPosition saved;
        const char* reason;
    };
    const std::vector<Case> cases{
        {"a jump", {true, {{2, 1}, {0, 1}}}, "step 2"},
        {"into the body", {true, {{2, 1}, {2, 0}}}, "refused (body)"},
        {"off the board", {true, {{3, 2}, {3, 3}}}, "refused (edge)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(Position::Restore(Corridor(), c.saved, &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    Position moved = Corridor();
    moved.StepHead(kLeft);
    EXPECT_FALSE(Position::Restore(moved, {true, {}}));
}

TEST(RulesMake, PiecesThatDoNotFitAreRefused) {
    struct Case {
        const char* name;
        std::vector<Square> snake;
        const char* reason;
    };
    const std::vector<Case> cases{
        {"outside", {{0, 1}, {0, 2}}, "outside"},
        {"apart", {{0, 1}, {1, 0}}, "share no edge"},
        {"doubled", {{0, 1}, {0, 0}, {0, 1}}, "two segments"},
        {"head off the cells", {{0, 0}, {0, 1}}, "no cell"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const std::vector<std::int32_t> cells{0, 1, 0, 1};  // 2x2, cells on y = 1
        EXPECT_FALSE(Position::Make(2, 2, cells, c.snake,
                                    std::vector<std::int32_t>(c.snake.size(), 1), &error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace inkworm::rules
