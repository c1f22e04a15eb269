// boot_scene.cpp: the boot scene: one object with the boot component, which survives the
// hand-over to "PlayScene".
#include "game/scenes/boot_scene.hpp"

#include "engine/core/scene_object.hpp"
#include "game/flow/loading_controller.hpp"
#include "game/scenes/play_scene.hpp"

namespace inkworm {

void BuildBootScene() {
    auto& boot = engine::SceneObject::Create("LoadingController");
    auto& loading = boot.AddComponent<LoadingController>();
    loading.firstScene = kPlaySceneName;
}

}  // namespace inkworm
