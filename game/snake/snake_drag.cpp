// snake_drag.cpp: a drag by the head or by the tail on screen: rules::Drag turns the finger into
// single-square moves asked of the board; here the hub hears of them and the snake shows what
// is left of the finger's offset (the dragged end leaning toward the square ahead, the body
// after it, or the whole snake back along its way).
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "game/board/grid.hpp"
#include "game/events/action_controller.hpp"
#include "game/snake/snake.hpp"
#include "game/snake/snake_cells.hpp"

namespace inkworm {

void Snake::OnDrag(glm::vec2 pointer) {
    if (held_ && drag_.Head()) Drag(pointer);
}

void Snake::OnTailDrag(glm::vec2 pointer) {
    if (held_ && !drag_.Head()) Drag(pointer);
}

void Snake::Drag(glm::vec2 pointer) {
    const bool head = drag_.Head();
    if (engine::Log::Wants(engine::LogLevel::Debug))
        engine::Log::Debug(std::string(head ? "head" : "tail") + " drag, " +
                           std::to_string(Rules().StepsTaken()) + " steps");
    if (!grid || Rules().Length() == 0) return;
    if (grid->Version() != shownVersion_) ShowPosition();
    const rules::DragFrame frame =
        drag_.Follow(Rules(), {pointer.x, pointer.y}, [this, head](const Square& dir) {
            return head ? grid->StepHead(dir) : grid->StepTail(dir);
        });
    shownVersion_ = grid->Version();
    for (std::size_t i = 0; i < frame.moves.size(); ++i) {
        if (head)
            ActionController::FigureWasPuttedDown.Raise();
        else
            ActionController::TailWasMoved.Raise();
    }
    if (!frame.moves.empty()) {
        const rules::Position& p = Rules();
        for (std::size_t k = 1; k < p.Length(); ++k)
            snakeBodyPartList[k - 1]->SetGridCoordinates(p.Entry(k)[0], p.Entry(k)[1]);
        if (snakeCell) snakeCell->SetGridCoordinates(p.Head()[0], p.Head()[1]);
    }
    if (frame.refused) RefuseMove(head, *frame.refused);
    Lean(frame.lean);
}

void Snake::Place(std::size_t k, const Square& toward, float length, float z) {
    engine::SceneObject* object = EntryObject(k);
    if (!object) return;
    const Square at = Rules().Entry(k);
    object->SetPosition({static_cast<float>(at[0]) + length * static_cast<float>(toward[0] - at[0]),
                         static_cast<float>(at[1]) + length * static_cast<float>(toward[1] - at[1]),
                         z});
    SetLinePoint(static_cast<int>(k), object->position());
}

void Snake::Lean(const rules::Lean& lean) {
    const rules::Position& p = Rules();
    const std::size_t n = p.Length();
    const float z = gameObject().position().z;
    const auto& path = p.Path();
    const std::size_t last = path.size() - 1;
    switch (lean.kind) {
        case rules::Lean::Kind::Forward:
            StopNudge();
            Place(0, lean.ahead, lean.length, z);
            for (std::size_t k = 1; k < n; ++k) Place(k, p.Entry(k - 1), lean.length, z);
            break;
        case rules::Lean::Kind::Back:
            StopNudge();
            for (std::size_t k = 0; k < n; ++k) Place(k, path[last - k - 1], lean.length, z);
            break;
        case rules::Lean::Kind::Stand: {
            // An end that is leaning toward a refused square keeps leaning.
            const std::size_t leaning = !nudge_.IsActive() ? n : drag_.Head() ? 0 : n - 1;
            for (std::size_t k = 0; k < n; ++k)
                if (k != leaning) Place(k, p.Entry(k), 0, z);
            break;
        }
    }
}

}  // namespace inkworm
