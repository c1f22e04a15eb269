// snake_cells.hpp: one snake segment: a board cell that knows whether it is the head or the
// tail, remembers the squares it stood on, and animates itself (lift, snap, follow a leader).
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/routine.hpp"
#include "game/board/grid_cell.hpp"

namespace engine {
class Polyline;
}

namespace inkworm {

class SnakeCells : public GridCell {
  public:
    // Squares this segment has stood on, as (x, y, 0); the last one is what the solution judges.
    std::vector<glm::vec3> movePositions;
    std::string blockWithOutShadow;  // resting look (texture name)
    std::string blockWithShadow;     // lifted look
    bool IsSnakeHead = false;
    bool IsSnakeTail = false;

    void changeImage(bool shadow);
    // Snaps to the nearest square (halves to even), records it, slides there in 0.2 s.
    void Move(engine::Polyline* lineRenderer, int i);
    void MoveForward(glm::vec3 newPos, int i, engine::Polyline* lineRenderer);
    engine::Routine MoveToStartPos(glm::vec3 newPos, int i, engine::Polyline* lineRenderer);

  protected:
    // A segment looks like the snake, painted or not.
    void ApplyStateLook() override {}
};

// Nearest whole number, halves to the even one.
float RoundHalfEven(float v);

}  // namespace inkworm
