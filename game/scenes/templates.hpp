// templates.hpp: the built-in object templates of the board ("Block_1".."Block_9",
// "Snake_1".."Snake_9", "Wall", "Head", "Tail") and any others the scenes instantiate.
#pragma once

#include <glm/glm.hpp>

namespace inkworm {

// The layer of the snake's segment colliders; the input controller's grab mask is 1 << it.
inline constexpr int kSnakeLayer = 8;
inline constexpr glm::vec3 kWallTemplateScale{100, 10, 1};

// Drawing order on the board, bottom to top.
inline constexpr int kTileSortingOrder = -10;
inline constexpr int kCellSortingOrder = 0;
inline constexpr int kWallSortingOrder = 2;
inline constexpr int kSnakeLineSortingOrder = 5;
inline constexpr int kSegmentSortingOrder = 10;
inline constexpr int kMarkSortingOrder = 12;

void RegisterTemplates();

}  // namespace inkworm
