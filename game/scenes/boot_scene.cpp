// boot_scene.cpp: the boot scene (empty until the boot component exists).
#include "game/scenes/boot_scene.hpp"

namespace inkworm {

void BuildBootScene() {}

}  // namespace inkworm
