// Scenario test of input while the hint plays: the hint moves the snake itself, so the board
// takes no grab until it has ended, even when a dialog that closes meanwhile lifts the pause.
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/levels/level_builder.hpp"
#include "game/rules/level_position.hpp"
#include "game/snake/hint_playback.hpp"
#include "game/snake/hint_starter.hpp"
#include "tests/board/board_scene.hpp"

namespace inkworm {
namespace {

using testing::BoardScene;

glm::vec2 At(const Square& s) {
    return {static_cast<float>(s[0]), static_cast<float>(s[1])};
}

// Every entry a side neighbour of the one before it, every body segment resting on its entry.
void ExpectWholeSnake(const BoardScene& s) {
    const std::vector<Square> entries = s.grid->Rules().Entries();
    for (std::size_t k = 1; k < entries.size(); ++k) {
        EXPECT_TRUE(SideNeighbours(entries[k - 1], entries[k])) << k << ' ' << s.State();
        testing::Near(s.SegmentPos(k - 1), At(entries[k]), s.State());
    }
}

// Drags the tail one square back onto the square it held before its latest step.
void TailBackOneSquare(BoardScene& s) {
    const Square back = s.grid->Rules().TailBackSquare().value_or(s.grid->Rules().Tail());
    s.Press(s.TailPos());
    s.Walk({At(back)});
    s.Release();
}

TEST(HintInput, ADialogClosingDuringTheHintLetsNoDragIn) {
    // The levels on which random play first tore the snake apart this way.
    for (int number : {4, 13}) {
        SCOPED_TRACE("level " + std::to_string(number));
        BoardScene s;
        s.Build(LevelBuilder::buildLevel(number));
        const std::vector<Square> walk = rules::SolutionWalk(*s.level->snake);
        const int k = HintLength(static_cast<int>(s.level->snake->size()));
        ASSERT_GE(k, 2) << "the gesture lands between the hint's hops";
        bool ended = false;
        ActionController::HintEnded.Add(&ended, "ended", [&ended] { ended = true; });
        ASSERT_TRUE(HintStarter::TryStart(*s.grid));

        const Square start = s.Entry(0);
        for (int f = 0; f < 600 && s.Entry(0) == start; ++f) s.h.Step();
        ASSERT_NE(s.Entry(0), start) << "the hint's first hop " << s.State();
        // What the game controller raises when the last open dialog closes.
        ActionController::PauseGame.Raise(false);
        TailBackOneSquare(s);
        for (int f = 0; f < 600 && !ended; ++f) s.h.Step();
        ActionController::HintEnded.Remove(&ended, "ended");
        ASSERT_TRUE(ended) << s.State();
        s.Settle();

        EXPECT_EQ(s.Entry(0), walk[static_cast<std::size_t>(k - 1)])
            << "the hint's move, untouched " << s.State();
        ExpectWholeSnake(s);

        // Once the hint has handed input back, the same gesture undoes a square.
        const Square tailBefore = s.grid->Rules().Tail();
        TailBackOneSquare(s);
        s.Settle();
        EXPECT_NE(s.grid->Rules().Tail(), tailBefore) << s.State();
        ExpectWholeSnake(s);
    }
}

}  // namespace
}  // namespace inkworm
