// boot_scene.hpp: the first scene of a run; it holds the boot component, which loads
// "PlayScene".
#pragma once

namespace inkworm {

void BuildBootScene();

}  // namespace inkworm
