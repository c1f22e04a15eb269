// grid_math.cpp: the board's geometry helpers.
#include "game/board/grid_math.hpp"

#include <algorithm>
#include <cmath>

namespace inkworm {

const std::array<glm::vec2, 4> GridMath::m_shortDirections{glm::vec2{0, 1}, glm::vec2{1, 0},
                                                           glm::vec2{0, -1}, glm::vec2{-1, 0}};
// The order matters: GetPointsAround lists neighbours in it and FindBestPlaceNearGrid keeps the
// first of equal candidates, so reordering these changes which placement wins a tie.
const std::array<glm::vec2, 8> GridMath::m_fullDirections{
    glm::vec2{0, 1},  glm::vec2{1, 1},   glm::vec2{1, 0},  glm::vec2{1, -1},
    glm::vec2{0, -1}, glm::vec2{-1, -1}, glm::vec2{-1, 0}, glm::vec2{-1, 1}};

namespace {
// Compares floats exactly, which works as long as squares hold whole numbers.
bool Holds(const GridMath::Points& points, glm::vec2 p) {
    return std::find(points.begin(), points.end(), p) != points.end();
}
}  // namespace

GridMath::Points GridMath::CombineFiguresIntoGrid(const Field& field) {
    Points out;
    for (std::int32_t x = 0; x < field.width(); ++x)
        for (std::int32_t y = 0; y < field.height(); ++y)
            if (field[x][y] > 0) out.emplace_back(static_cast<float>(x), static_cast<float>(y));
    return out;
}

GridMath::Points GridMath::GetPointsAround(glm::vec2 point, bool isFullDir) {
    Points out;
    if (isFullDir)
        for (glm::vec2 d : m_fullDirections) out.push_back(point + d);
    else
        for (glm::vec2 d : m_shortDirections) out.push_back(point + d);
    return out;
}

GridMath::Points GridMath::GetPointsAround(const Points& basePoints, bool isFullDir) {
    Points out;
    for (glm::vec2 base : basePoints)
        for (glm::vec2 p : GetPointsAround(base, isFullDir))
            if (!Holds(basePoints, p) && !Holds(out, p)) out.push_back(p);
    return out;
}

bool GridMath::HasCommonEdge(glm::vec2 v1, glm::vec2 v2) {
    auto one = [](float d) { return static_cast<int>(std::fabs(d)) == 1; };
    return (v1.x == v2.x && one(v1.y - v2.y)) || (v1.y == v2.y && one(v1.x - v2.x));
}

int GridMath::CommonEdgesCount(const Points& points1, const Points& points2) {
    int count = 0;
    // Counts touching pairs, not squares: one square of points1 beside two of points2 adds 2.
    for (glm::vec2 a : points1)
        for (glm::vec2 b : points2)
            if (HasCommonEdge(a, b)) ++count;
    return count;
}

glm::vec2 GridMath::RoundVec2(glm::vec2 v) {
    return {std::nearbyint(v.x), std::nearbyint(v.y)};
}

GridMath::Points GridMath::FindBestPlaceNearGrid(const Points& gridPoints,
                                                 const Points& figurePoints) {
    Points best;
    int bestEdges = 0;
    // Diagonal anchors count too, because an offset can bring the figure back to an edge: with the
    // grid at (0,0), anchor (1,1) and offset (0,-1) give (1,0).
    for (glm::vec2 anchor : GetPointsAround(gridPoints, true)) {
        Points placed;
        bool fits = true;
        for (glm::vec2 offset : figurePoints) {
            glm::vec2 p = anchor + offset;
            if (Holds(gridPoints, p)) {
                fits = false;
                break;
            }
            placed.push_back(p);
        }
        if (!fits) continue;
        int edges = CommonEdgesCount(placed, gridPoints);
        // Strictly greater from a start of 0, so the first of equals stays and a placement without
        // a shared edge is not taken. The result is empty when nothing qualifies.
        if (edges > bestEdges) {
            bestEdges = edges;
            best = std::move(placed);
        }
    }
    return best;
}

void GridMath::ResetToZero(Points& points, std::vector<Points>& figures) {
    if (points.empty()) return;
    // The minimum is taken per axis, so it need not be one of the points: (2,5) and (4,3) give
    // (2,3) and become (0,2) and (2,0). The figures move by the same amount and keep their
    // position relative to the points, even if that leaves some of their squares negative.
    glm::vec2 low = points.front();
    for (glm::vec2 p : points) low = glm::min(low, p);
    for (glm::vec2& p : points) p -= low;
    for (Points& figure : figures)
        for (glm::vec2& p : figure) p -= low;
}

}  // namespace inkworm
