// play_scene_tutorial.cpp: the tutorial part of "PlayScene" (nothing yet).
#include "game/scenes/play_scene_parts.hpp"

namespace inkworm::scene_parts {

void BuildTutorial() {}

}  // namespace inkworm::scene_parts
