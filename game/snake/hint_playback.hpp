// hint_playback.hpp: the hint routine (HintStarter starts it on the grid's object): from where
// the snake stands it plays the next squares of a way to win, first backing the tail out as far
// as the position cannot be won, one square per hop, every move asked of the board.
#pragma once

#include <cstdint>

#include "engine/core/routine.hpp"
#include "game/rules/solver.hpp"

namespace inkworm {

class Grid;

// How many squares of the way ahead the hint shows for a snake of n segments: a quarter,
// halves to even, but at least one so that the button always does something.
std::int32_t HintLength(std::int32_t n);

// The plan for the grid's position as it stands, cut to what the `nth` hint of the level
// shows (the first a quarter of the snake's length, each further one a quarter more).
rules::HintPlan PlanHint(const Grid& grid, std::int32_t nth = 1);

engine::Routine HintPlayback(Grid* grid, std::int32_t nth = 1);

}  // namespace inkworm
