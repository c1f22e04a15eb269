// scene_controller.cpp: scene loads behind a cleared event hub.
#include "game/flow/scene_controller.hpp"

#include "engine/core/scenes.hpp"
#include "game/events/action_controller.hpp"

namespace inkworm {

void SceneController::LoadScene(const std::string& sceneName) {
    ActionController::Clear();
    engine::Scenes::Load(sceneName);
}

void SceneController::LoadScene(int sceneIndex) {
    ActionController::Clear();
    engine::Scenes::Load(sceneIndex);
}

void SceneController::RestartScene() {
    // Copied: the active name changes while the load runs.
    const std::string name = engine::Scenes::ActiveName();
    LoadScene(name);
}

SceneController::Scene SceneController::GetActiveScene() {
    return {engine::Scenes::ActiveName(), engine::Scenes::ActiveIndex()};
}

}  // namespace inkworm
