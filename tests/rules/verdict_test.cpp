// Tests of the verdict on a position: go on while a free cell lies beside the head, won on a
// painted board with every body segment on its own colour, failed otherwise, each with the
// cells or segments that decide it.
#include <gtest/gtest.h>

#include "game/rules/position.hpp"
#include "tests/rules/rules_board.hpp"

namespace inkworm::rules {
namespace {

struct Case {
    const char* name;
    std::vector<std::string> rows;
    std::vector<Square> snake;
    std::vector<std::int32_t> colours;
    std::vector<Square> walk;  // head steps, then the head is let go
    Outcome outcome;
    std::vector<Square> cells;
    std::vector<std::size_t> segments;
};

TEST(RulesVerdict, EachPositionIsJudgedWithWhatDecidesIt) {
    const std::vector<Case> cases{
        // Board "12" over a corridor; the snake enters at (0, 1).
        {"a free cell beside the head",
         {"12", ".."},
         {{0, 1}, {0, 0}, {1, 0}},
         {2, 1, 1},
         {},
         Outcome::GoOn,
         {{1, 1}},
         {}},
        {"painted, and the colours match",
         {"112", "..."},
         {{0, 1}, {0, 0}, {1, 0}},
         {2, 1, 1},
         {kRight, kRight},
         Outcome::Won,
         {},
         {}},
        {"painted, and the colours do not match",
         {"112", "..."},
         {{0, 1}, {0, 0}, {1, 0}},
         {1, 2, 2},
         {kRight, kRight},
         Outcome::Failed,
         {},
         {1, 2}},
        // The head turns into the dead end on the right and leaves the left column unpainted.
        {"boxed in before the board is painted",
         {"111", "1.."},
         {{1, 1}, {1, 0}, {2, 0}},
         {},
         {kRight},
         Outcome::Failed,
         {{0, 0}, {0, 1}},
         {2}},  // the tail still in the corridor, on no cell
        // Nothing beside the head counts as free when a segment holds it, painted or not.
        {"a body square beside the head is closed",
         {"11", "11"},
         {{0, 1}, {0, 0}, {1, 0}},
         {},
         {},
         Outcome::GoOn,
         {{1, 1}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Position p = Drawn(c.rows, c.snake, c.colours);
        for (const Square& d : c.walk) ASSERT_TRUE(p.StepHead(d).moved());
        p.Settle();
        const Verdict v = p.Judge();
        EXPECT_EQ(v.outcome, c.outcome);
        EXPECT_EQ(v.cells, c.cells);
        EXPECT_EQ(v.segments, c.segments);
        EXPECT_EQ(v.boardFull, p.PaintedCount() == p.CellCount());
    }
}

}  // namespace
}  // namespace inkworm::rules
