// play_scene_flow.cpp: the flow part of "PlayScene" (nothing yet).
#include "game/scenes/play_scene_parts.hpp"

namespace inkworm::scene_parts {

void BuildFlow() {}

}  // namespace inkworm::scene_parts
