// drag.cpp: following the finger of a drag.
#include "game/rules/drag.hpp"

#include <algorithm>
#include <cmath>

namespace inkworm::rules {

namespace {

struct Aim {
    Square dir{0, 0};
    float amount = 0;
};

// The larger axis (equal ones go sideways), right or up for a zero.
Aim AimOf(Offset d) {
    if (std::fabs(d.x) >= std::fabs(d.y)) return {{d.x < 0 ? -1 : 1, 0}, std::fabs(d.x)};
    return {{0, d.y < 0 ? -1 : 1}, std::fabs(d.y)};
}

// No board is wider: a flick walks at most this many squares in one frame.
constexpr int kMaxSquaresPerFrame = 64;

}  // namespace

DragFrame Drag::Follow(const Position& p, Offset pointer,
                       const std::function<MoveResult(const Square&)>& step) {
    DragFrame frame;
    if (p.Length() == 0) return frame;
    for (int walked = 0; walked < kMaxSquaresPerFrame; ++walked) {
        const Aim aim = AimOf({pointer.x - anchor_.x, pointer.y - anchor_.y});
        if (aim.amount <= kStep) break;
        const Square headBefore = p.Head();
        const MoveResult r = step(aim.dir);
        if (!r.moved()) {
            if (aim.amount >= kAsk && refused_.insert(r.to).second) frame.refused = r;
            break;
        }
        frame.moves.push_back(r);
        anchor_.x += static_cast<float>(aim.dir[0]);
        anchor_.y += static_cast<float>(aim.dir[1]);
        if (!head_) {
            givenUp_ = headBefore;
            givenUpDepth_ = p.UndoDepth();
        }
    }

    const Aim aim = AimOf({pointer.x - anchor_.x, pointer.y - anchor_.y});
    const std::size_t n = p.Length();
    frame.lean.length = std::min(aim.amount, kStep);
    const Square end = head_ ? p.Head() : p.Tail();
    const Square target = Plus(end, aim.dir);
    const bool allowed = head_ ? p.TryHead(aim.dir).moved() : p.TryTail(aim.dir).moved();
    if (head_ && allowed) {
        frame.lean.kind = Lean::Kind::Forward;
        frame.lean.ahead = target;
    } else if (!head_ && allowed) {
        frame.lean.kind = Lean::Kind::Back;
    } else if (head_ && n >= 2 && target == p.Entry(1) && p.StepsTaken() > 0) {
        // Pulled back toward the neck after a step: the snake stays on the line between its
        // squares and the ones it came from, so the step never shows as a jump.
        frame.lean.kind = Lean::Kind::Back;
    } else if (!head_ && n >= 2 && target == p.Entry(n - 2) && givenUp_ &&
               givenUpDepth_ == p.UndoDepth()) {
        frame.lean.kind = Lean::Kind::Forward;
        frame.lean.ahead = *givenUp_;
    } else {
        frame.lean = {};
    }
    return frame;
}

}  // namespace inkworm::rules
