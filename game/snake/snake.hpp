// snake.hpp: the player's snake on screen: its segment objects and the polyline drawn through
// them, showing the board's rules::Position; the grab, the drag by the head or the tail (which
// turns the finger into single-square moves asked of the board, and keeps only the look: the
// segments' slide and the lean toward a refused square), the release, and one-square moves for
// keys, the pad and the hint.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <set>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/tween.hpp"
#include "game/board/grid_cell.hpp"
#include "game/events/action_controller.hpp"
#include "game/rules/drag.hpp"
#include "game/rules/position.hpp"

namespace engine {
class Polyline;
class SceneObject;
}  // namespace engine

namespace inkworm {

class Grid;
class SnakeCells;

class Snake : public engine::Component {
  public:
    // The head's own segment (on this object) and the body from the neck to the tail: entry k
    // of the position is shown by the head for k = 0 and by snakeBodyPartList[k - 1] after.
    SnakeCells* snakeCell = nullptr;
    std::vector<SnakeCells*> snakeBodyPartList;
    engine::Polyline* lineRenderer = nullptr;
    inkworm::Grid* grid = nullptr;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // The board's position (an empty one before the board is built).
    const rules::Position& Rules() const;
    Square HeadSquare() const;
    glm::vec2 GridCoordinates() const {
        const Square h = HeadSquare();
        return {static_cast<float>(h[0]), static_cast<float>(h[1])};
    }
    // A grab is held, and by which end.
    bool Held() const { return held_; }
    bool HeldByHead() const { return held_ && drag_.Head(); }
    // The drag anchor: the pointer's world position at the grab, moved by one unit with every
    // square the dragged end steps.
    rules::Offset DragAnchor() const { return drag_.Anchor(); }

    // Grab, drag steps and release (the input controller drives them). `pointer` is the
    // pointer's world position in this frame, mapped once by the input controller.
    void onTap(bool isHead, glm::vec2 pointer);
    void OnDrag(glm::vec2 pointer);
    void OnTailDrag(glm::vec2 pointer);
    void ButtonUp(bool isHead);
    // Every body segment slides onto its entry's square and records it.
    void SnapToSquares();
    // A drag that stops without a judgement (the game paused, the board moved away): the
    // segments settle, nothing is painted or judged.
    void CancelGrab();

    // One square by a key, the pad or the hint: the move asked of the board, the segments
    // sliding onto their new squares in `slideSeconds`, the step's event, and for the head
    // the release's paint and judgement. A refusal raises MoveWasRefused and leans the end.
    rules::MoveResult StepOnce(bool isHead, const Square& dir, double slideSeconds = 0.2);
    // Every segment on its entry's square at once, the polyline through them.
    void ShowPosition();

    // The scene object standing for entry k: the head's for 0, body segment k - 1's after.
    engine::SceneObject* EntryObject(std::size_t k) const;
    void SetLinePoint(int index, glm::vec3 point);

    // How far the dragged end leans toward a refused square, and how long the lean and the
    // return take together.
    static constexpr float kNudgeDistance = 0.15f;
    static constexpr double kNudgeSeconds = 0.12;
    // A finger asks for a square once it reaches this far past the middle into it: a finger
    // that wobbles about the middle asks for nothing.
    static constexpr float kRefusalPush = 0.2f;

  private:
    void Drag(glm::vec2 pointer);
    // The snake shows what is left of the finger's offset.
    void Lean(const rules::Lean& lean);
    // Places entry k's object `length` of the way from its square toward `toward`.
    void Place(std::size_t k, const Square& toward, float length, float z);
    // A refused move: MoveWasRefused, and the end leans toward the square and back (not
    // toward its own neck).
    void RefuseMove(bool isHead, const rules::MoveResult& r);
    void StopNudge();
    void FinishSlides();

    engine::Tween nudge_;
    bool held_ = false;
    rules::Drag drag_;
    // The board's position version this snake last showed.
    std::uint64_t shownVersion_ = 0;

  private:
    // The hub's handlers, let go when the component goes.
    std::vector<Subscription> hubSubscriptions_;
};

}  // namespace inkworm
