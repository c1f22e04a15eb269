// level_position.hpp: a level's field and snake as the rules see them: the position the level
// starts in, and the walk the generator laid the level along.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/levels/coil_level.hpp"
#include "game/rules/position.hpp"

namespace inkworm::rules {

// The board covers the field's occupied squares from (0, 0) to the largest x and y that hold
// anything. A square holds a cell where the field holds a colour (1 to 9), and at the head's
// starting square (with the head's colour); the snake's other squares are its corridor. A
// segment's colour is its field value less 10. Empty with the reason in `error` when the level
// does not make a position (no snake, a segment off its snake squares, a broken chain).
std::optional<Position> StartPosition(const Field& field, const LocationList& snake,
                                      std::string* error = nullptr);

// The head's squares the generator laid: it enters the tail's destination first and ends on
// its own, so walk square j is the destination of segment n - 1 - j.
std::vector<Square> SolutionWalk(const LocationList& snake);

}  // namespace inkworm::rules
