// hint_playback.hpp: the hint routine that Grid::ShowHint hands out (the caller starts it on
// the grid's object): it plays the first quarter of the level's own solution for the player.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/routine.hpp"
#include "game/levels/location.hpp"

namespace inkworm {

class Grid;

// How many squares of the solution walk the hint plays for a snake of n segments: a quarter,
// halves to even, but at least one so that the button always does something.
std::int32_t HintLength(std::int32_t n);

// The solution walk the level was laid along: the head enters the tail's destination first
// and ends on its own, so walk square j is the destination of segment n - 1 - j.
std::vector<Vec2i> SolutionWalkOf(const LocationList& snake);

struct HintPlan {
    // k: how many walk squares the head is taken through.
    std::int32_t numberOfDeletedCells = 0;
    // Those squares as world positions, last first: the head goes to the back one next.
    std::vector<glm::vec3> positions;
};
// The plan for the grid's snake as it stands. The walk is cut short at the first square the
// head could not step onto (a level whose snake carries no walk), so the hint never jumps.
HintPlan PlanHint(const Grid& grid);

engine::Routine HintPlayback(Grid* grid);

}  // namespace inkworm
