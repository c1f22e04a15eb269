// snake_release.cpp: letting go of the snake: the segments settle on their squares; a head
// release paints the head's square and asks for a judgement.
#include "engine/core/scene_object.hpp"
#include "engine/core/tween.hpp"
#include "game/board/grid.hpp"
#include "game/events/action_controller.hpp"
#include "game/snake/snake.hpp"
#include "game/snake/snake_cells.hpp"

namespace inkworm {

void Snake::ButtonUp(bool isHead) {
    StopNudge();
    if (snakeCell) snakeCell->changeImage(false);
    for (SnakeCells* segment : snakeBodyPartList)
        if (segment) segment->changeImage(false);
    const bool wasHeld = held_;
    held_ = false;
    if (Rules().Length() == 0) return;
    SnapToSquares();
    engine::SceneObject& headObject = gameObject();
    const Square square = HeadSquare();
    const glm::vec3 target{static_cast<float>(square[0]), static_cast<float>(square[1]),
                           headObject.position().z};
    engine::Tweens::Move(headObject, target, 0.2);
    SetLinePoint(0, target);
    // A release of a grab that never took (a tail before the first head move) settles only.
    if (!isHead || !wasHeld || !grid) return;
    grid->Settle();
    shownVersion_ = grid->Version();
    ActionController::MoveWasStopped.Raise();
}

void Snake::CancelGrab() {
    StopNudge();
    if (snakeCell) snakeCell->changeImage(false);
    for (SnakeCells* segment : snakeBodyPartList)
        if (segment) segment->changeImage(false);
    held_ = false;
    if (Rules().Length() > 0) ShowPosition();
}

void Snake::SnapToSquares() {
    const rules::Position& p = Rules();
    for (std::size_t k = p.Length(); k-- > 1;)
        if (SnakeCells* segment = snakeBodyPartList[k - 1])
            segment->SnapTo(p.Entry(k), lineRenderer, static_cast<int>(k));
}

}  // namespace inkworm
