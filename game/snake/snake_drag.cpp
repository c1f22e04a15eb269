// snake_drag.cpp: a drag by the head or by the tail. The finger's offset from the drag anchor
// asks for squares: each time it passes the middle toward the next square, that one-square move
// is asked of the board, as often as the finger has gone (a fast flick walks every square on
// its way, stopping at the first refusal). What is left of the offset only leans the snake: the
// dragged end toward the square ahead, the body after it, or the whole snake back along its
// way. A refusal is reported when the finger reaches into a square the rules refuse.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "game/board/grid.hpp"
#include "game/events/action_controller.hpp"
#include "game/snake/snake.hpp"
#include "game/snake/snake_cells.hpp"

namespace inkworm {

namespace {

struct Aim {
    Square dir{0, 0};
    float amount = 0;  // how far toward dir, in squares
};

// The one direction the offset asks for: the larger axis (equal ones go sideways), right or up
// for a zero.
Aim AimOf(glm::vec2 offset) {
    Aim aim;
    if (std::fabs(offset.x) >= std::fabs(offset.y)) {
        aim.dir = {offset.x < 0 ? -1 : 1, 0};
        aim.amount = std::fabs(offset.x);
    } else {
        aim.dir = {0, offset.y < 0 ? -1 : 1};
        aim.amount = std::fabs(offset.y);
    }
    return aim;
}

// A flick walks at most this many squares in one frame: no board is wider.
constexpr int kMaxSquaresPerFrame = 64;

}  // namespace

void Snake::OnDrag(glm::vec2 pointer) {
    if (held_ && heldByHead_) Drag(pointer);
}

void Snake::OnTailDrag(glm::vec2 pointer) {
    if (held_ && !heldByHead_) Drag(pointer);
}

void Snake::Drag(glm::vec2 pointer) {
    if (engine::Log::Wants(engine::LogLevel::Debug))
        engine::Log::Debug(std::string(heldByHead_ ? "head" : "tail") + " drag, " +
                           std::to_string(Rules().StepsTaken()) + " steps");
    if (!Grid || Rules().Length() == 0) return;
    if (Grid->Version() != shownVersion_) ShowPosition();
    const bool head = heldByHead_;
    for (int walked = 0; walked < kMaxSquaresPerFrame; ++walked) {
        const Aim aim = AimOf(pointer - glm::vec2(moveXStart, moveYStart));
        if (aim.amount <= 0.5f) break;
        const Square headBefore = HeadSquare();
        const rules::MoveResult r = head ? Grid->StepHead(aim.dir) : Grid->StepTail(aim.dir);
        if (!r.moved()) {
            if (aim.amount >= 0.5f + kRefusalPush) RefuseMove(head, r, true);
            break;
        }
        shownVersion_ = Grid->Version();
        moveXStart += static_cast<float>(aim.dir[0]);
        moveYStart += static_cast<float>(aim.dir[1]);
        if (head) {
            ActionController::FigureWasPuttedDown.Raise();
        } else {
            givenUp_ = headBefore;
            givenUpVersion_ = Grid->Version();
            ActionController::TailWasMoved.Raise();
        }
        const rules::Position& p = Rules();
        for (std::size_t k = 1; k < p.Length(); ++k)
            snakeBodyPartList[k - 1]->SetGridCoordinates(p.Entry(k)[0], p.Entry(k)[1]);
        if (snakeCell) snakeCell->SetGridCoordinates(p.Head()[0], p.Head()[1]);
    }
    Lean(pointer - glm::vec2(moveXStart, moveYStart));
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

void Snake::Lean(glm::vec2 offset) {
    const rules::Position& p = Rules();
    const std::size_t n = p.Length();
    const bool head = heldByHead_;
    const Aim aim = AimOf(offset);
    const float length = std::min(aim.amount, 0.5f);
    const float z = gameObject().position().z;
    const auto& path = p.Path();
    const std::size_t last = path.size() - 1;
    // The way back: every segment toward the square it held before its last step (the tail
    // toward the square it backs onto). It needs one head step left to take back.
    auto leanBack = [&] {
        for (std::size_t k = 0; k < n; ++k) Place(k, path[last - k - 1], length, z);
    };
    // The way forward: the head toward `ahead`, every other segment toward the one before it.
    auto leanForward = [&](const Square& ahead) {
        Place(0, ahead, length, z);
        for (std::size_t k = 1; k < n; ++k) Place(k, p.Entry(k - 1), length, z);
    };
    // On its squares; a dragged end that is leaning toward a refused square keeps leaning.
    auto stand = [&] {
        const std::size_t leaning = !nudge_.IsActive() ? n : head ? 0 : n - 1;
        for (std::size_t k = 0; k < n; ++k)
            if (k != leaning) Place(k, p.Entry(k), 0, z);
    };

    const Square end = head ? p.Head() : p.Tail();
    const Square target = Plus(end, aim.dir);
    const bool allowed = head ? p.TryHead(aim.dir).moved() : p.TryTail(aim.dir).moved();
    if (allowed) StopNudge();
    if (head && allowed) {
        leanForward(target);
    } else if (!head && allowed) {
        leanBack();
    } else if (head && n >= 2 && target == p.Entry(1) && p.StepsTaken() > 0) {
        // Pulled back toward the neck after a step: the snake stays on the line between its
        // squares and the ones it came from, so the step never shows as a jump.
        leanBack();
    } else if (!head && n >= 2 && target == p.Entry(n - 2) && givenUpVersion_ == Grid->Version()) {
        leanForward(givenUp_);
    } else {
        stand();
    }
}

}  // namespace inkworm
