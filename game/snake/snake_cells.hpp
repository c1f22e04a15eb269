// snake_cells.hpp: one snake segment: a board cell that knows whether it is the head or the
// tail, remembers the squares it stood on, and animates itself (lift, snap, follow a leader).
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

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
    bool isSnakeHead = false;
    bool isSnakeTail = false;

    void changeImage(bool shadow);
    // Snaps to the nearest square (halves to even), records it, slides there in 0.2 s.
    void Move(engine::Polyline* lineRenderer, int i);
    // The same onto a given square (the release knows each segment's square).
    void SnapTo(const Square& square, engine::Polyline* lineRenderer, int i);

  protected:
    // A segment looks like the snake, painted or not.
    void ApplyStateLook() override {}
};

// Nearest whole number, halves to the even one.
float RoundHalfEven(float v);

}  // namespace inkworm
