// hint_playback.cpp: the hint routine. It does nothing yet: this is where the playback that
// solves the front of a level for the player goes.
#include "game/board/hint_playback.hpp"

namespace inkworm {

engine::Routine HintPlayback(Grid* /*grid*/) {
    co_return;
}

}  // namespace inkworm
