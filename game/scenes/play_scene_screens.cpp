// play_scene_screens.cpp: the screens part of "PlayScene" (nothing yet).
#include "game/scenes/play_scene_parts.hpp"

namespace inkworm::scene_parts {

void BuildScreens() {}

}  // namespace inkworm::scene_parts
