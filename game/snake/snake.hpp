// snake.hpp: the player's snake: which segments form it, the square each one holds, the
// polyline drawn through them, and the drags by the head and by the tail that move it.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/tween.hpp"
#include "game/board/grid_cell.hpp"

namespace engine {
class Polyline;
}

namespace inkworm {

class Grid;
class SnakeCells;

class Snake : public engine::Component {
  public:
    using PositionList = std::shared_ptr<std::vector<glm::vec3>>;

    SnakeCells* snakeCell = nullptr;
    std::vector<SnakeCells*> snakeBodyPartList;
    // Entry 0 is the head's square, entry k the square of body segment k - 1. Entries change
    // in place; lastPositions and lastPosTiles key them by identity.
    std::vector<SquareRef> snakePositions;
    // The head's squares as seen by the head drag's steps, each once.
    std::vector<glm::vec2> movePositions;
    SquareRef m_gridCoordinates = NewSquare(0, 0);
    std::map<SquareRef, Square> lastPositions;
    std::map<SquareRef, Square> lastPosTiles;
    engine::Polyline* lineRenderer = nullptr;
    inkworm::Grid* Grid = nullptr;
    SquareRef dragLocation;
    float moveXStart = 0;
    float moveYStart = 0;

    void Awake() override;
    void OnDestroy() override;

    glm::vec2 GridСoordinates() const {
        return {static_cast<float>((*m_gridCoordinates)[0]),
                static_cast<float>((*m_gridCoordinates)[1])};
    }
    void SetGridСoordinates(std::int32_t x, std::int32_t y);
    void CreateSnakeBodyPart(SnakeCells* snake, int i);
    const SquareRef& GetGridPosition() const { return m_gridCoordinates; }
    bool ContainsInSnakePosition(const SquareRef& p, const Square& check) const;
    void updatePositions();
    void SetSnakeCell(SnakeCells* cell) { snakeCell = cell; }

    // Grab, drags and release (the input controller drives them). `pointer` is the pointer's
    // world position in this frame, mapped once by the input controller.
    void onTap(bool isHead, glm::vec2 pointer);
    void OnDrag(glm::vec2 pointer);
    void OnTailDrag(glm::vec2 pointer);
    void ButtonUp(bool isHead);
    void MagniteToPos();
    engine::Routine MoveAlongPositions(PositionList positions);
    void MoveToStartPos(PositionList positions);

    // How far the dragged end leans toward a refused square, and how long the lean and the
    // return take together.
    static constexpr float kNudgeDistance = 0.15f;
    static constexpr double kNudgeSeconds = 0.12;
    // A refusal counts once the pointer pushes at least this far toward the square, so the
    // jitter of a resting finger is not read as a push.
    static constexpr float kRefusalPush = 0.2f;

  private:
    // A drag asked the dragged end (standing for entry `entry`) to enter `target`, which it may
    // not: raises MoveWasRefused and nudges the end toward it and back, once per square a grab.
    void RefuseMove(bool isHead, std::size_t entry, const Square& target, float push);
    void StopNudge();

    // Squares refused since the grab.
    std::set<Square> refusedThisGrab_;
    engine::Tween nudge_;
    // The scene object standing for entry k: the head's for 0, body segment k - 1's after.
    engine::SceneObject* EntryObject(std::size_t k) const;
    void SetLinePoint(int index, glm::vec3 point);
};

}  // namespace inkworm
