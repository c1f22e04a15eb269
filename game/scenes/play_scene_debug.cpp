// play_scene_debug.cpp: the debug part of "PlayScene" (nothing yet).
#include "game/scenes/play_scene_parts.hpp"

namespace inkworm::scene_parts {

void BuildDebug() {}

}  // namespace inkworm::scene_parts
