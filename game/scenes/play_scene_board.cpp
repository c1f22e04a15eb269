// play_scene_board.cpp: the board part of "PlayScene" (nothing yet).
#include "game/scenes/play_scene_parts.hpp"

namespace inkworm::scene_parts {

void BuildBoard() {}

}  // namespace inkworm::scene_parts
