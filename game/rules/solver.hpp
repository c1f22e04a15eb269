// solver.hpp: looking for a way to win from a position, and the hint's plan built on it: from
// where the snake stands, or backed out to the last position from which the level can still be
// solved, the head's next squares.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "game/rules/position.hpp"

namespace inkworm::rules {

// The head's squares from `p` to a won position, stepping onto unpainted cells only; empty
// when there is none or none was found within `budget` positions tried.
std::optional<std::vector<Square>> FindSolution(const Position& p, std::size_t budget);

struct HintPlan {
    // Tail steps back first (each takes the head's last step back), then the head walks
    // `ahead` to a win.
    std::size_t backSteps = 0;
    std::vector<Square> ahead;
};

// `walk` is the level's own solution walk (SolutionWalk): a position whose head squares so far
// begin it goes on along it; any other position goes on along a solution found from it, or is
// backed out square by square until one is found (at the latest where its walk and the level's
// part). An empty `ahead` means there is nothing to show.
HintPlan PlanHint(const Position& p, const std::vector<Square>& walk, std::size_t budget = 20000);

}  // namespace inkworm::rules
