// level_setup.cpp: a level built into the scene, with a plain camera fit.
#include "game/scenes/level_setup.hpp"

#include <algorithm>

#include "engine/core/scene_object.hpp"
#include "engine/core/scenes.hpp"
#include "engine/render/camera.hpp"
#include "game/board/grid.hpp"
#include "game/scenes/play_scene_parts.hpp"
#include "game/snake/snake_builder.hpp"

namespace inkworm {

// Builds a level into the loaded scene and frames it. A null field stops BuildLevelIntoScene
// before it touches the scene, and the camera is fitted only once BuildBoard has returned a grid.
// The Has check makes a repeated registration a no-op.
void RegisterBoardScene() {
    if (!engine::Scenes::Has(kBoardSceneName))
        engine::Scenes::Register(kBoardSceneName, [] { scene_parts::BuildBoard(); });
}

void FitCameraToBoard(int width, int height) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera || width <= 0 || height <= 0) return;
    const float margin = 1.0f;
    const float halfHeight = static_cast<float>(height) / 2 + margin;
    const float halfWidth = static_cast<float>(width) / 2 + margin;
    const float aspect = camera->aspect() > 0 ? camera->aspect() : 1.0f;
    // The size is half the visible height, so the half width is divided by the aspect: a 5 x 5
    // board at aspect 0.5 needs max(3.5, 3.5 / 0.5) = 7.
    camera->orthographicSize = std::max(halfHeight, halfWidth / aspect);
    const glm::vec3 p = camera->gameObject().position();
    camera->gameObject().SetPosition(
        {static_cast<float>(width - 1) / 2, static_cast<float>(height - 1) / 2, p.z});
}

Grid* BuildLevelIntoScene(const CoilLevel& level) {
    if (!level.field) return nullptr;
    Grid* grid = BuildBoard(*level.field, level.snake);
    if (grid) FitCameraToBoard(level.field->width(), level.field->height());
    return grid;
}

}  // namespace inkworm
