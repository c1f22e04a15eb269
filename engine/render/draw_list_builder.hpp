// draw_list_builder.hpp: turns the scene into the frame's draw list (world items sorted by
// sortingOrder, stable in scene order; camera from the main camera).
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/render/draw_list.hpp"

namespace engine {

class SceneObject;

void BuildDrawList(const std::vector<SceneObject*>& roots, glm::ivec2 screenSize, DrawList& out);

}  // namespace engine
