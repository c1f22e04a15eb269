// snake.cpp: the snake's body model: entries, body parts, the polyline, and the grab.
#include "game/snake/snake.hpp"

#include <algorithm>
#include <string>

#include "engine/core/find.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/tween.hpp"
#include "engine/render/polyline.hpp"
#include "game/board/grid.hpp"
#include "game/events/action_controller.hpp"
#include "game/snake/snake_cells.hpp"

namespace inkworm {

void Snake::Awake() {
    // The lists start empty at construction: the builder may fill them before Awake runs.
    Grid = engine::FindObjectOfType<inkworm::Grid>();
    ActionController::ButtonUp.Add(this, &Snake::ButtonUp);
}

void Snake::OnDestroy() {
    ActionController::ButtonUp.Remove(this, &Snake::ButtonUp);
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

void Snake::SetGridСoordinates(std::int32_t x, std::int32_t y) {
    m_gridCoordinates = NewSquare(x, y);
    snakePositions.insert(snakePositions.begin(), m_gridCoordinates);
    SetLinePoint(0, gameObject().position());
}

void Snake::CreateSnakeBodyPart(SnakeCells* snake, int i) {
    if (!snake) return;
    snakePositions.push_back(snake->m_gridCoordinates);
    snakeBodyPartList.push_back(snake);
    SetLinePoint(i, snake->gameObject().position());
}

bool Snake::ContainsInSnakePosition(const SquareRef& p, const Square& check) const {
    const auto at = std::find(snakePositions.begin(), snakePositions.end(), p);
    if (at == snakePositions.end() || at - snakePositions.begin() <= 1) return false;
    return *p == check;
}

void Snake::updatePositions() {
    snakePositions.clear();
    snakePositions.push_back(m_gridCoordinates);
    for (const SnakeCells* segment : snakeBodyPartList) {
        if (!segment) continue;
        const glm::vec3 p = segment->gameObject().position();
        snakePositions.push_back(NewSquare(static_cast<std::int32_t>(RoundHalfEven(p.x)),
                                           static_cast<std::int32_t>(RoundHalfEven(p.y))));
    }
}

void Snake::onTap(bool isHead, glm::vec2 pointer) {
    if (isHead || !movePositions.empty()) {
        // The slides of the last release are finished at once: left running, they would keep
        // writing the old squares over the drag's positions, and a step taken meanwhile would
        // leave the segments a square apart from their entries for good.
        engine::Tweens::KillAll(gameObject(), true);
        for (SnakeCells* segment : snakeBodyPartList)
            if (segment) engine::Tweens::KillAll(segment->gameObject(), true);
        if (snakeCell) snakeCell->changeImage(true);
        for (SnakeCells* segment : snakeBodyPartList)
            if (segment) segment->changeImage(true);
        dragLocation = isHead ? m_gridCoordinates : snakePositions.back();
        moveXStart = pointer.x;
        moveYStart = pointer.y;
        refusedThisGrab_.clear();
        ActionController::SnakeWasGrabbed.Raise(isHead);
    }
    engine::Log::Debug("snake grab, entries " + std::to_string(snakePositions.size()));
}

}  // namespace inkworm
