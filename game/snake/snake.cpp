// snake.cpp: the snake on screen: showing the board's position, the grab, and one-square moves
// for keys, the pad and the hint.
#include "game/snake/snake.hpp"

#include <string>

#include "engine/core/find.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/polyline.hpp"
#include "game/board/grid.hpp"
#include "game/events/action_controller.hpp"
#include "game/snake/snake_cells.hpp"

namespace inkworm {

namespace {

glm::vec3 World(const Square& s, float z) {
    return {static_cast<float>(s[0]), static_cast<float>(s[1]), z};
}

}  // namespace

void Snake::Awake() {
    grid = engine::FindObjectOfType<inkworm::Grid>();
    hubSubscriptions_.push_back(ActionController::ButtonUp.Subscribe(this, &Snake::ButtonUp));
}

void Snake::OnDestroy() {}

// A position that changed under the snake (restored from the store, undone) is shown as it is.
void Snake::Update() {
    if (!grid || grid->Version() == shownVersion_) return;
    if (held_) CancelGrab();
    ShowPosition();
}

const rules::Position& Snake::Rules() const {
    static const rules::Position kNoBoard;
    return grid ? grid->Rules() : kNoBoard;
}

Square Snake::HeadSquare() const {
    const rules::Position& p = Rules();
    return p.Length() > 0 ? p.Head() : Square{0, 0};
}

void Snake::SetLinePoint(int index, glm::vec3 point) {
    if (lineRenderer && index >= 0 && index < lineRenderer->positionCount())
        lineRenderer->SetPosition(index, point);
}

engine::SceneObject* Snake::EntryObject(std::size_t k) const {
    if (k == 0) return &gameObject();
    return k - 1 < snakeBodyPartList.size() && snakeBodyPartList[k - 1]
               ? &snakeBodyPartList[k - 1]->gameObject()
               : nullptr;
}

void Snake::ShowPosition() {
    if (grid) shownVersion_ = grid->Version();
    const rules::Position& p = Rules();
    const float z = gameObject().position().z;
    for (std::size_t k = 0; k < p.Length(); ++k) {
        engine::SceneObject* object = EntryObject(k);
        if (!object) continue;
        engine::Tweens::KillAll(*object, false);
        object->SetPosition(World(p.Entry(k), z));
        SetLinePoint(static_cast<int>(k), object->position());
        if (k > 0) snakeBodyPartList[k - 1]->SetGridCoordinates(p.Entry(k)[0], p.Entry(k)[1]);
    }
    if (snakeCell) snakeCell->SetGridCoordinates(p.Entry(0)[0], p.Entry(0)[1]);
}

void Snake::FinishSlides() {
    // The slides of the last release are finished at once: left running, they would keep
    // writing the old squares over the drag's positions.
    engine::Tweens::KillAll(gameObject(), true);
    for (SnakeCells* segment : snakeBodyPartList)
        if (segment) engine::Tweens::KillAll(segment->gameObject(), true);
}

void Snake::onTap(bool isHead, glm::vec2 pointer) {
    if (grid && grid->Version() != shownVersion_) ShowPosition();
    // The tail has nothing to back out along before the head has been let go once.
    if (isHead || Rules().Started()) {
        FinishSlides();
        if (snakeCell) snakeCell->changeImage(true);
        for (SnakeCells* segment : snakeBodyPartList)
            if (segment) segment->changeImage(true);
        held_ = true;
        drag_ = rules::Drag(isHead, {pointer.x, pointer.y});
        ActionController::SnakeWasGrabbed.Raise(isHead);
    }
    engine::Log::Debug("snake grab, " + std::to_string(Rules().Length()) + " segments, " +
                       std::to_string(Rules().StepsTaken()) + " steps");
}

rules::MoveResult Snake::StepOnce(bool isHead, const Square& dir, double slideSeconds) {
    if (!grid) return {};
    if (held_) CancelGrab();
    FinishSlides();
    const rules::MoveResult r = isHead ? grid->StepHead(dir) : grid->StepTail(dir);
    if (!r.moved()) {
        RefuseMove(isHead, r);
        // A refused head move still ends as a release does: the head's square painted, the
        // position judged (a boxed-in head hears its verdict from any key).
        if (isHead) {
            grid->Settle();
            shownVersion_ = grid->Version();
            ActionController::MoveWasStopped.Raise();
        }
        return r;
    }
    shownVersion_ = grid->Version();
    const rules::Position& p = Rules();
    const float z = gameObject().position().z;
    for (std::size_t k = 0; k < p.Length(); ++k) {
        engine::SceneObject* object = EntryObject(k);
        if (!object) continue;
        const glm::vec3 target = World(p.Entry(k), z);
        engine::Tweens::Move(*object, target, slideSeconds);
        SetLinePoint(static_cast<int>(k), target);
        if (k > 0) {
            SnakeCells* segment = snakeBodyPartList[k - 1];
            segment->SetGridCoordinates(p.Entry(k)[0], p.Entry(k)[1]);
            segment->movePositions.push_back(World(p.Entry(k), 0));
        }
    }
    if (snakeCell) snakeCell->SetGridCoordinates(p.Head()[0], p.Head()[1]);
    if (isHead) {
        ActionController::FigureWasPuttedDown.Raise();
        grid->Settle();
        shownVersion_ = grid->Version();
        ActionController::MoveWasStopped.Raise();
    } else {
        ActionController::TailWasMoved.Raise();
    }
    return r;
}

}  // namespace inkworm
