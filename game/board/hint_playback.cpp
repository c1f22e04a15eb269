// hint_playback.cpp: the hint routine. It walks the snake's head through the first quarter of
// the solution walk, one square per hop, and leaves every entry, trail and painted cell as a
// player's head drag and release along those squares would, so that play, the tail's undo and
// the judgement carry on from there as if the player had made the move.
#include "game/board/hint_playback.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/object.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/time.hpp"
#include "engine/render/polyline.hpp"
#include "game/board/grid.hpp"
#include "game/events/action_controller.hpp"
#include "game/snake/snake.hpp"
#include "game/snake/snake_cells.hpp"

namespace inkworm {

namespace {

glm::vec3 World(const Square& s, float z) {
    return {static_cast<float>(s[0]), static_cast<float>(s[1]), z};
}

void SetPoint(engine::Polyline* line, int index, glm::vec3 point) {
    if (line && index >= 0 && index < line->positionCount()) line->SetPosition(index, point);
}

// What the head drag writes before the head leaves its square: the head's square on the
// snake's trail and every body entry's square on its segment's trail, each once.
void RecordTrails(Snake& snake) {
    const Square& head = *snake.m_gridCoordinates;
    const glm::vec2 headSquare{static_cast<float>(head[0]), static_cast<float>(head[1])};
    if (std::find(snake.movePositions.begin(), snake.movePositions.end(), headSquare) ==
        snake.movePositions.end())
        snake.movePositions.push_back(headSquare);
    for (std::size_t i = 0; i < snake.snakeBodyPartList.size(); ++i) {
        SnakeCells* segment = snake.snakeBodyPartList[i];
        if (!segment || i + 1 >= snake.snakePositions.size()) continue;
        const glm::vec3 square = World(*snake.snakePositions[i + 1], 0);
        if (std::find(segment->movePositions.begin(), segment->movePositions.end(), square) ==
            segment->movePositions.end())
            segment->movePositions.push_back(square);
    }
}

// The head drag's grid step onto `target`: every entry takes its predecessor's square in
// place (the entry arrays stay the segments' own), the square left is painted.
void StepEntries(Snake& snake, Grid& grid, const Square& target) {
    std::vector<Square> before;
    before.reserve(snake.snakePositions.size());
    for (const SquareRef& entry : snake.snakePositions) before.push_back(*entry);
    for (std::size_t k = 1; k < snake.snakePositions.size(); ++k) {
        Square& entry = *snake.snakePositions[k];
        if (!SideNeighbours(entry, before[k - 1])) continue;
        snake.lastPositions[snake.snakePositions[k]] = entry;
        entry = before[k - 1];
    }
    Square& head = *snake.m_gridCoordinates;
    ActionController::FigureWasPuttedDown.Raise();
    grid.PutFigure(head);
    head = target;
}

}  // namespace

std::int32_t HintLength(std::int32_t n) {
    if (n <= 0) return 0;
    const auto k = static_cast<std::int32_t>(std::nearbyint(static_cast<double>(n) * 0.25));
    return std::max<std::int32_t>(k, 1);
}

std::vector<Vec2i> SolutionWalkOf(const LocationList& snake) {
    std::vector<Vec2i> walk;
    walk.reserve(snake.size());
    for (auto it = snake.rbegin(); it != snake.rend(); ++it)
        if (*it) walk.push_back((*it)->Destination);
    return walk;
}

HintPlan PlanHint(const Grid& grid) {
    HintPlan plan;
    if (!grid.allSnakePos || !grid.snakeHead) return plan;
    const std::vector<Vec2i> walk = SolutionWalkOf(*grid.allSnakePos);
    const std::int32_t k = std::min(HintLength(static_cast<std::int32_t>(grid.allSnakePos->size())),
                                    static_cast<std::int32_t>(walk.size()));
    std::vector<Square> path{*grid.snakeHead->m_gridCoordinates};
    for (std::int32_t j = 0; j < k; ++j) {
        const Square next{walk[static_cast<std::size_t>(j)].x, walk[static_cast<std::size_t>(j)].y};
        if (!SideNeighbours(path.back(), next) || !grid.ValidateGridPosition(next) ||
            std::find(path.begin(), path.end(), next) != path.end())
            break;
        path.push_back(next);
    }
    plan.numberOfDeletedCells = static_cast<std::int32_t>(path.size()) - 1;
    for (std::size_t j = path.size(); j-- > 1;) plan.positions.push_back(World(path[j], 0));
    return plan;
}

engine::Routine HintPlayback(Grid* grid) {
    engine::Ref<Grid> board = grid;
    ActionController::PauseGame.Raise(true);
    ActionController::HintStarted.Raise();
    co_await engine::WaitSeconds{0.8};

    engine::Ref<Snake> snake = board ? board->snakeHead : nullptr;
    HintPlan plan = board && snake ? PlanHint(*board) : HintPlan{};
    const std::int32_t numberOfDeletedCells = plan.numberOfDeletedCells;
    std::vector<glm::vec3>& positions = plan.positions;

    while (board && snake && !positions.empty()) {
        const float z = snake->gameObject().position().z;
        const Square target{static_cast<std::int32_t>(positions.back().x),
                            static_cast<std::int32_t>(positions.back().y)};
        RecordTrails(*snake);
        // Every segment heads for the square of the one ahead of it, as a drag pulls them.
        std::vector<engine::Ref<SnakeCells>> segments;
        std::vector<glm::vec3> goals;
        for (std::size_t i = 0; i < snake->snakeBodyPartList.size(); ++i) {
            if (i >= snake->snakePositions.size()) break;
            segments.emplace_back(snake->snakeBodyPartList[i]);
            goals.push_back(World(*snake->snakePositions[i], z));
        }
        const glm::vec3 headGoal = World(target, z);
        // The return routine's motion: the factor grows with time, so a hop takes 1.25 s at most.
        const double t0 = engine::Time::timeAsDouble();
        for (;;) {
            if (!snake) co_return;
            const float factor =
                std::min(1.0f, static_cast<float>(engine::Time::timeAsDouble() - t0) * 0.8f);
            bool arrived = true;
            engine::SceneObject& head = snake->gameObject();
            if (glm::distance(head.position(), headGoal) > 0.01f) {
                arrived = false;
                head.SetPosition(glm::mix(head.position(), headGoal, factor));
            }
            SetPoint(snake->lineRenderer, 0, head.position());
            for (std::size_t i = 0; i < segments.size(); ++i) {
                if (!segments[i]) continue;
                engine::SceneObject& o = segments[i]->gameObject();
                if (glm::distance(o.position(), goals[i]) > 0.01f) {
                    arrived = false;
                    o.SetPosition(glm::mix(o.position(), goals[i], factor));
                }
                SetPoint(snake->lineRenderer, static_cast<int>(i + 1), o.position());
            }
            if (arrived) break;
            co_await engine::WaitFrame{};
        }
        if (!board) co_return;
        snake->gameObject().SetPosition(headGoal);
        SetPoint(snake->lineRenderer, 0, headGoal);
        for (std::size_t i = 0; i < segments.size(); ++i)
            if (segments[i]) {
                segments[i]->gameObject().SetPosition(goals[i]);
                SetPoint(snake->lineRenderer, static_cast<int>(i + 1), goals[i]);
            }
        StepEntries(*snake, *board, target);
        positions.pop_back();
    }

    // The release: segments settle and record their squares, the head grabbed last is the
    // dragged end, and the head's square is painted. No judgement is asked for: a quarter of
    // the walk leaves the next walk square free beside the head, so the level goes on.
    if (board && snake && numberOfDeletedCells > 0) {
        // What MagniteToPos records, without its snap tweens: the segments already stand on
        // their squares, and a tween still running when input resumes would fight a quick drag.
        for (std::size_t i = 0; i < snake->snakeBodyPartList.size(); ++i)
            if (SnakeCells* segment = snake->snakeBodyPartList[i]) {
                const glm::vec3 p = segment->gameObject().position();
                segment->movePositions.push_back({RoundHalfEven(p.x), RoundHalfEven(p.y), 0});
            }
        snake->dragLocation = snake->m_gridCoordinates;
        board->PutFigure(*snake->m_gridCoordinates);
    }
    co_await engine::WaitSeconds{0.1};
    ActionController::PauseGame.Raise(false);
    ActionController::HintEnded.Raise();
}

}  // namespace inkworm
