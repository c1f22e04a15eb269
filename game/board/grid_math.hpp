// grid_math.hpp: small geometry on squares of the board (2-vectors holding whole numbers):
// listing a field's occupied squares, neighbours, shared edges and placing figures.
#pragma once

#include <array>
#include <glm/glm.hpp>
#include <vector>

#include "game/levels/coil_level.hpp"

namespace inkworm {

class GridMath {
  public:
    using Points = std::vector<glm::vec2>;

    static const std::array<glm::vec2, 4> m_shortDirections;
    static const std::array<glm::vec2, 8> m_fullDirections;

    // Every square whose value is above 0, x in the outer loop, y in the inner one.
    static Points CombineFiguresIntoGrid(const Field& field);
    static Points GetPointsAround(glm::vec2 point, bool isFullDir);
    // Neighbours of a figure, each once, leaving out the figure's own squares.
    static Points GetPointsAround(const Points& basePoints, bool isFullDir);
    static bool HasCommonEdge(glm::vec2 v1, glm::vec2 v2);
    static int CommonEdgesCount(const Points& points1, const Points& points2);
    // Halves go to the even whole number.
    static glm::vec2 RoundVec2(glm::vec2 v);
    static Points FindBestPlaceNearGrid(const Points& gridPoints, const Points& figurePoints);
    static void ResetToZero(Points& points, std::vector<Points>& figures);
};

}  // namespace inkworm
