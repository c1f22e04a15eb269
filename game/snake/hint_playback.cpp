// hint_playback.cpp: the hint routine. Each hop asks the board for one move (a tail step back,
// then head steps), then slides the snake onto its new squares with the hint's own easing; the
// end is a release by the head: the head's square painted and the position judged.
#include "game/snake/hint_playback.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/time.hpp"
#include "game/board/grid.hpp"
#include "game/events/action_controller.hpp"
#include "game/rules/level_position.hpp"
#include "game/snake/snake.hpp"
#include "game/snake/snake_cells.hpp"

namespace inkworm {

std::int32_t HintLength(std::int32_t n) {
    if (n <= 0) return 0;
    const auto k = static_cast<std::int32_t>(std::nearbyint(static_cast<double>(n) * 0.25));
    return std::max<std::int32_t>(k, 1);
}

rules::HintPlan PlanHint(const Grid& grid, std::int32_t nth) {
    const rules::Position& p = grid.Rules();
    if (p.Length() == 0) return {};
    const std::vector<Square> walk =
        grid.allSnakePos ? rules::SolutionWalk(*grid.allSnakePos) : std::vector<Square>{};
    rules::HintPlan plan = rules::PlanHint(p, walk);
    const auto shown = static_cast<std::size_t>(HintLength(static_cast<std::int32_t>(p.Length())) *
                                                std::max<std::int32_t>(nth, 1));
    if (plan.ahead.size() > shown) plan.ahead.resize(shown);
    return plan;
}

engine::Routine HintPlayback(Grid* grid, std::int32_t nth) {
    engine::Ref<Grid> board = grid;
    ActionController::PauseGame.Raise(true);
    ActionController::HintStarted.Raise();
    co_await engine::WaitSeconds{0.8};

    engine::Ref<Snake> snake = board ? board->snakeHead : nullptr;
    if (snake && snake->Held()) snake->CancelGrab();
    const rules::HintPlan plan = board && snake ? PlanHint(*board, nth) : rules::HintPlan{};
    const std::size_t moves = plan.backSteps + plan.ahead.size();

    for (std::size_t m = 0; m < moves && board && snake; ++m) {
        const bool back = m < plan.backSteps;
        const rules::MoveResult r =
            back ? board->StepTail(Minus(*board->Rules().TailBackSquare(), board->Rules().Tail()))
                 : board->StepHead(Minus(plan.ahead[m - plan.backSteps], board->Rules().Head()));
        if (!r.moved()) break;  // the plan was made on this position: nothing else moves it
        if (back)
            ActionController::TailWasMoved.Raise();
        else
            ActionController::FigureWasPuttedDown.Raise();
        const rules::Position& p = board->Rules();
        const float z = snake->gameObject().position().z;
        std::vector<engine::Ref<engine::SceneObject>> objects;
        std::vector<glm::vec3> goals;
        for (std::size_t k = 0; k < p.Length(); ++k) {
            objects.emplace_back(snake->EntryObject(k));
            goals.push_back(
                {static_cast<float>(p.Entry(k)[0]), static_cast<float>(p.Entry(k)[1]), z});
        }
        // The factor grows with time, so a hop takes 1.25 s at most and slows as it closes in.
        const double t0 = engine::Time::timeAsDouble();
        for (;;) {
            if (!snake) co_return;
            const float factor =
                std::min(1.0f, static_cast<float>(engine::Time::timeAsDouble() - t0) * 0.8f);
            bool arrived = true;
            for (std::size_t k = 0; k < objects.size(); ++k) {
                if (!objects[k]) continue;
                engine::SceneObject& o = *objects[k];
                if (glm::distance(o.position(), goals[k]) > 0.01f) {
                    arrived = false;
                    o.SetPosition(glm::mix(o.position(), goals[k], factor));
                }
                snake->SetLinePoint(static_cast<int>(k), o.position());
            }
            if (arrived) break;
            co_await engine::WaitFrame{};
        }
        if (!snake) co_return;
        snake->ShowPosition();
    }

    // The release: the segments record their squares and the head's square is painted.
    if (board && snake && moves > 0) {
        const rules::Position& p = board->Rules();
        for (std::size_t k = 1; k < p.Length(); ++k)
            if (SnakeCells* segment = snake->snakeBodyPartList[k - 1])
                segment->movePositions.push_back(
                    {static_cast<float>(p.Entry(k)[0]), static_cast<float>(p.Entry(k)[1]), 0});
        board->Settle();
        snake->ShowPosition();
    }
    co_await engine::WaitSeconds{0.1};
    ActionController::PauseGame.Raise(false);
    ActionController::HintEnded.Raise();
    // Judged as any released move: the hint may have played the level to its end.
    if (board && moves > 0 && !plan.ahead.empty()) ActionController::MoveWasStopped.Raise();
}

}  // namespace inkworm
