// draw_list_builder.hpp: turns the scene into the frame's draw list (world items sorted by
// sortingOrder, stable in scene order; camera from the main camera).
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/render/draw_list.hpp"
#include "engine/render/draw_sink.hpp"

namespace engine {

class SceneObject;

// Brings `out` up to date with the scene below `roots`, through `sink`, which keeps the items
// between frames (one sink per list, the same every frame). Says whether `out` changed.
bool BuildDrawList(const std::vector<SceneObject*>& roots, glm::ivec2 screenSize, DrawSink& sink,
                   DrawList& out);

}  // namespace engine
