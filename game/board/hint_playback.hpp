// hint_playback.hpp: the hint routine that Grid::ShowHint hands out; the caller starts it on
// the grid's object.
#pragma once

#include "engine/core/routine.hpp"

namespace inkworm {

class Grid;

engine::Routine HintPlayback(Grid* grid);

}  // namespace inkworm
