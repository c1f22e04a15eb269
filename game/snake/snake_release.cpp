// snake_release.cpp: letting go of the snake (segments settle on their squares; a head release
// paints the head's square and asks for a judgement) and pulling it back through positions.
#include <algorithm>

#include "engine/core/object.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/time.hpp"
#include "engine/core/tween.hpp"
#include "engine/render/polyline.hpp"
#include "game/board/grid.hpp"
#include "game/events/action_controller.hpp"
#include "game/snake/snake.hpp"
#include "game/snake/snake_cells.hpp"

namespace inkworm {

// Settles the snake after a drag and pulls it back through stored positions. A release rests the
// looks, snaps the body, then slides the head to its square. The two pull-back methods consume a
// shared list from its back, one leg per position: MoveAlongPositions starts itself again as a
// routine, while MoveToStartPos calls itself from its tween's completion.
void Snake::ButtonUp(bool isHead) {
    // Comes before the slides below, because a running nudge would keep writing the dragged end's
    // position and line point.
    StopNudge();
    if (snakeCell) snakeCell->changeImage(false);
    for (SnakeCells* segment : snakeBodyPartList)
        if (segment) segment->changeImage(false);
    MagniteToPos();
    if (snakePositions.empty() && !dragLocation) return;
    engine::SceneObject& headObject = gameObject();
    const float z = headObject.position().z;
    // In a tail drag dragLocation is the tail's square, so the head's square is taken from the
    // first entry.
    const Square& square = isHead && dragLocation ? *dragLocation : *snakePositions.front();
    const glm::vec3 target{static_cast<float>(square[0]), static_cast<float>(square[1]), z};
    engine::Tweens::Move(headObject, target, 0.2);
    SetLinePoint(0, target);
    if (!isHead) return;
    // Painted before the event goes out, so the judgement it asks for can count the head's square.
    if (Grid) Grid->PutFigure(square);
    ActionController::MoveWasStopped.Raise();
}

void Snake::MagniteToPos() {
    // Testing before decrementing lets the unsigned index stop at 0 without wrapping. Three
    // segments give i = 2, 1, 0 and line points 3, 2, 1; point 0 is the head's.
    for (std::size_t i = snakeBodyPartList.size(); i-- > 0;)
        if (snakeBodyPartList[i]) snakeBodyPartList[i]->Move(lineRenderer, static_cast<int>(i + 1));
}

engine::Routine Snake::MoveAlongPositions(PositionList positions) {
    engine::Ref<Snake> self = this;
    // An exhausted list is the normal end of the chain: a list of three positions runs three legs,
    // and the fourth call lands here to lift the pause.
    if (!positions || positions->empty()) {
        updatePositions();
        co_await engine::WaitSeconds{0.1};
        if (self) ActionController::PauseGame.Raise(false);
        co_return;
    }
    const double t0 = engine::Time::timeAsDouble();
    for (std::size_t i = snakeBodyPartList.size(); i-- > 0;) {
        SnakeCells* segment = snakeBodyPartList[i];
        if (!segment) continue;
        // Entry 0 is the head and entry i + 1 is segment i, so entry i is the one just ahead.
        // Going from the tail forward reads each leader's position before its own routine can move
        // it.
        engine::SceneObject* leader = EntryObject(i);
        if (!leader) continue;
        StartRoutine(
            segment->MoveToStartPos(leader->position(), static_cast<int>(i + 1), lineRenderer));
    }
    const glm::vec3 goal = positions->back();
    SetGridСoordinates(static_cast<std::int32_t>(goal.x), static_cast<std::int32_t>(goal.y));
    while (self && glm::distance(self->gameObject().position(), goal) > 0.01f) {
        const float factor =
            std::min(1.0f, static_cast<float>(engine::Time::timeAsDouble() - t0) * 0.8f);
        const glm::vec3 next = glm::mix(self->gameObject().position(), goal, factor);
        self->gameObject().SetPosition(next);
        self->SetLinePoint(0, next);
        co_await engine::WaitFrame{};
    }
    if (!self) co_return;
    // Must precede the restart, or the next leg would aim at the same goal again.
    positions->pop_back();
    StartRoutine(MoveAlongPositions(positions));
}

void Snake::MoveToStartPos(PositionList positions) {
    if (!positions || positions->empty()) return;
    for (std::size_t i = snakeBodyPartList.size(); i-- > 0;) {
        SnakeCells* segment = snakeBodyPartList[i];
        if (!segment) continue;
        glm::vec3 target;
        // The first segment follows the head's grid square, not its drawn position; the others
        // take the present position of the segment ahead.
        if (i == 0) {
            target = {static_cast<float>((*m_gridCoordinates)[0]),
                      static_cast<float>((*m_gridCoordinates)[1]), 0};
        } else if (snakeBodyPartList[i - 1]) {
            target = snakeBodyPartList[i - 1]->gameObject().position();
        } else {
            continue;
        }
        segment->MoveForward(target, static_cast<int>(i + 1), lineRenderer);
    }
    SetLinePoint(0, gameObject().position());
    engine::Ref<Snake> self = this;
    // Lasts 0.35 s like MoveForward, so head and body finish a leg together. The callback updates
    // the grid square before the next leg, which aims segment 0 at m_gridCoordinates.
    engine::Tweens::Move(gameObject(), positions->back(), 0.35).OnComplete([self, positions] {
        if (!self) return;
        const glm::vec3 p = self->gameObject().position();
        self->SetGridСoordinates(static_cast<std::int32_t>(p.x), static_cast<std::int32_t>(p.y));
        positions->pop_back();
        self->MoveToStartPos(positions);
    });
}

}  // namespace inkworm
