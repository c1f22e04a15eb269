// snake_drag.cpp: one frame of a drag by the head (forward, painting the squares the head
// leaves) or by the tail (backward along the tail's own trail, clearing what the head gives up).
// Between steps the segments stand between squares while the entries hold whole squares; an
// entry moves only when the dragged end passes the middle between two squares.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/polyline.hpp"
#include "game/board/grid.hpp"
#include "game/events/action_controller.hpp"
#include "game/snake/snake.hpp"
#include "game/snake/snake_cells.hpp"

namespace inkworm {

namespace {

struct DragAim {
    float dx = 0, dy = 0;
    bool horizontal = true;
    Square dir{0, 0};
};

// The pointer's offset from the anchor and the one direction it asks for; false when the
// pointer is more than one unit away on either axis (the snake waits for it to come back).
bool Aim(glm::vec2 pointer, float moveXStart, float moveYStart, DragAim& aim) {
    aim.dx = pointer.x - moveXStart;
    aim.dy = pointer.y - moveYStart;
    if (std::fabs(aim.dx) > 1 || std::fabs(aim.dy) > 1) return false;
    aim.horizontal = std::fabs(aim.dx) >= std::fabs(aim.dy);
    if (aim.horizontal)
        aim.dir = {aim.dx < 0 ? -1 : 1, 0};
    else
        aim.dir = {0, aim.dy < 0 ? -1 : 1};
    return true;
}

bool AtArrayEdge(const Square& at, const Square& dir, std::int32_t width, std::int32_t height) {
    if (dir[0] < 0) return at[0] == 0;
    if (dir[0] > 0) return at[0] == width - 1;
    if (dir[1] < 0) return at[1] == 0;
    return at[1] == height - 1;
}

glm::vec3 Toward(const Square& from, const Square& to, float length, float z) {
    return {static_cast<float>(from[0]) + length * static_cast<float>(to[0] - from[0]),
            static_cast<float>(from[1]) + length * static_cast<float>(to[1] - from[1]), z};
}

float Sign(float v) {
    return v > 0 ? 1.0f : -1.0f;
}

float Manhattan(glm::vec3 a, glm::vec3 b) {
    return std::fabs(a.x - b.x) + std::fabs(a.y - b.y);
}

}  // namespace

void Snake::OnDrag(glm::vec2 pointer) {
    if (engine::Log::Wants(engine::LogLevel::Debug))
        engine::Log::Debug("head drag, entries " + std::to_string(snakePositions.size()));
    if (!dragLocation || !Grid || snakePositions.empty()) return;
    DragAim aim;
    if (!Aim(pointer, moveXStart, moveYStart, aim)) return;

    Square& head = *dragLocation;
    const Square target{head[0] + aim.dir[0], head[1] + aim.dir[1]};
    const bool backward = snakePositions.size() > 1 && *snakePositions[1] == target;
    bool allowed = !AtArrayEdge(head, aim.dir, Grid->Width(), Grid->Height()) &&
                   Grid->ValidateGridPosition(target);
    for (std::size_t k = 0; allowed && k < snakePositions.size(); ++k)
        if (ContainsInSnakePosition(snakePositions[k], target)) allowed = false;
    if (!allowed) {
        RefuseMove(true, 0, target, aim.horizontal ? aim.dx : aim.dy);
    } else {
        StopNudge();
    }
    const float g = allowed && aim.horizontal ? aim.dx : 0;
    const float h = allowed && !aim.horizontal ? aim.dy : 0;
    const float length = std::fabs(g + h);

    engine::SceneObject& headObject = gameObject();
    const float z = headObject.position().z;
    const glm::vec3 next{static_cast<float>(head[0]) + g, static_cast<float>(head[1]) + h, z};
    // The neck trails by exactly the head's advance: coming nearer than one unit would mean
    // pulling the head back into the body.
    if (!snakeBodyPartList.empty() && snakeBodyPartList[0] &&
        Manhattan(next, snakeBodyPartList[0]->gameObject().position()) < 1) {
        // Pushed straight back at the neck: as refused as any other part of the body.
        if (backward) RefuseMove(true, 0, target, aim.horizontal ? aim.dx : aim.dy);
        return;
    }

    const glm::vec2 headSquare{static_cast<float>(head[0]), static_cast<float>(head[1])};
    if (std::find(movePositions.begin(), movePositions.end(), headSquare) == movePositions.end())
        movePositions.push_back(headSquare);
    headObject.SetPosition(next);
    SetLinePoint(0, next);

    for (std::size_t i = 0; i + 1 < snakePositions.size(); ++i) {
        const SquareRef& e = snakePositions[i + 1];
        const SquareRef& p = snakePositions[i];
        if (e == p) continue;
        if (i >= snakeBodyPartList.size() || !snakeBodyPartList[i]) break;
        SnakeCells& segment = *snakeBodyPartList[i];
        const auto last = backward ? lastPositions.find(e) : lastPositions.end();
        if (last != lastPositions.end()) {
            if (SideNeighbours(*e, last->second))
                segment.gameObject().SetPosition(Toward(*e, last->second, length, z));
        } else if (SideNeighbours(*e, *p)) {
            const glm::vec3 square{static_cast<float>((*e)[0]), static_cast<float>((*e)[1]), 0};
            if (std::find(segment.movePositions.begin(), segment.movePositions.end(), square) ==
                segment.movePositions.end())
                segment.movePositions.push_back(square);
            segment.gameObject().SetPosition(Toward(*e, *p, length, z));
        }
        SetLinePoint(static_cast<int>(i + 1), segment.gameObject().position());
    }

    if (std::fabs(g) <= 0.5f && std::fabs(h) <= 0.5f) return;
    // The head has passed the middle: every entry takes its predecessor's square.
    std::vector<Square> before;
    before.reserve(snakePositions.size());
    for (const SquareRef& entry : snakePositions) before.push_back(*entry);
    for (std::size_t k = 1; k < snakePositions.size(); ++k) {
        Square& entry = *snakePositions[k];
        if (!SideNeighbours(entry, before[k - 1])) continue;
        lastPositions[snakePositions[k]] = entry;
        entry = before[k - 1];
    }
    if (std::fabs(g) > 0.5f) {
        ActionController::FigureWasPuttedDown.Raise();
        Grid->PutFigure(head);
        head[0] += static_cast<std::int32_t>(Sign(g));
        moveXStart += Sign(g);
    }
    if (std::fabs(h) > 0.5f) {
        ActionController::FigureWasPuttedDown.Raise();
        Grid->PutFigure(head);
        head[1] += static_cast<std::int32_t>(Sign(h));
        moveYStart += Sign(h);
    }
}

void Snake::OnTailDrag(glm::vec2 pointer) {
    if (movePositions.empty() || !dragLocation || !Grid) return;
    const std::size_t n = snakePositions.size();
    if (n < 2 || snakeBodyPartList.empty() || !snakeBodyPartList.back()) return;
    DragAim aim;
    if (!Aim(pointer, moveXStart, moveYStart, aim)) return;

    Square& tail = *dragLocation;
    SnakeCells& tailSegment = *snakeBodyPartList.back();
    const Square target{tail[0] + aim.dir[0], tail[1] + aim.dir[1]};
    const bool backward = *snakePositions[n - 2] == target;
    const bool onTrail = std::any_of(tailSegment.movePositions.begin(),
                                     tailSegment.movePositions.end(), [&](glm::vec3 v) {
                                         return static_cast<std::int32_t>(v.x) == target[0] &&
                                                static_cast<std::int32_t>(v.y) == target[1];
                                     });
    // The trail holds every square the tail ever stood on, also squares the body has since
    // walked onto again (a head that laps a ring): backing onto one of those would put two
    // segments on one square. The tail's neighbour is left to the distance test below, as the
    // neck is in the head drag, so that the retreat rule keeps the body in step.
    bool free = true;
    for (std::size_t k = 0; free && k + 2 < n; ++k)
        if (*snakePositions[k] == target) free = false;
    const bool allowed =
        !AtArrayEdge(tail, aim.dir, Grid->Width(), Grid->Height()) && onTrail && free;
    if (!allowed) {
        RefuseMove(false, n - 1, target, aim.horizontal ? aim.dx : aim.dy);
    } else {
        StopNudge();
    }
    const float g = allowed && aim.horizontal ? aim.dx : 0;
    const float h = allowed && !aim.horizontal ? aim.dy : 0;
    const float length = std::fabs(g + h);

    const float z = gameObject().position().z;
    const glm::vec3 next{static_cast<float>(tail[0]) + g, static_cast<float>(tail[1]) + h, z};
    engine::SceneObject* neighbour = EntryObject(n - 2);
    if (neighbour && Manhattan(next, neighbour->position()) < 1) return;

    tailSegment.gameObject().SetPosition(next);
    SetLinePoint(static_cast<int>(n - 1), next);

    for (std::size_t k = n - 1; k-- > 0;) {
        const SquareRef& e = snakePositions[k];
        const SquareRef& s = snakePositions[k + 1];
        if (e == s) continue;
        engine::SceneObject* object = EntryObject(k);
        if (!object) continue;
        const auto last = backward ? lastPosTiles.find(e) : lastPosTiles.end();
        if (last != lastPosTiles.end()) {
            if (SideNeighbours(*e, last->second))
                object->SetPosition(Toward(*e, last->second, length, z));
        } else if (SideNeighbours(*e, *s)) {
            object->SetPosition(Toward(*e, *s, length, z));
        }
        SetLinePoint(static_cast<int>(k), object->position());
    }

    if (std::fabs(g) <= 0.5f && std::fabs(h) <= 0.5f) return;
    // The tail has passed the middle: every other entry takes its successor's square.
    std::vector<Square> before;
    before.reserve(n);
    for (const SquareRef& entry : snakePositions) before.push_back(*entry);
    for (std::size_t k = n - 1; k-- > 0;) {
        Square& entry = *snakePositions[k];
        if (!SideNeighbours(entry, before[k + 1])) continue;
        lastPosTiles[snakePositions[k]] = entry;
        entry = before[k + 1];
    }
    ActionController::TailWasMoved.Raise();
    // The square the head has just given up is no longer painted.
    const auto headGaveUp = lastPosTiles.find(snakePositions[0]);
    if (std::fabs(g) > 0.5f) {
        if (headGaveUp != lastPosTiles.end()) Grid->RemoveFigure(headGaveUp->second);
        tail[0] += static_cast<std::int32_t>(Sign(g));
        moveXStart += Sign(g);
    }
    if (std::fabs(h) > 0.5f) {
        if (headGaveUp != lastPosTiles.end()) Grid->RemoveFigure(headGaveUp->second);
        tail[1] += static_cast<std::int32_t>(Sign(h));
        moveYStart += Sign(h);
    }
}

}  // namespace inkworm
