// snake_builder.hpp: the whole board of a level in the play scene: the board builder's cells
// and position, and the snake on it (segment objects with their marks, the polyline, the
// Snake component on the head).
#pragma once

#include <memory>

#include "game/levels/coil_level.hpp"

namespace inkworm {

class Grid;
class Snake;

// Builds the level into the loaded play scene; nullptr when the scene has no Grid.
Grid* BuildBoard(const Field& field, const std::shared_ptr<LocationList>& snake);

// The snake of the grid's start position, its segments placed on their squares.
Snake* BuildSnake(Grid& grid, const Field& field);

}  // namespace inkworm
