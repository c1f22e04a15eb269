// key_moves.cpp: the key and game pad moves of the play scene, asked of the board through the
// snake's one-square move.
#include "game/snake/key_moves.hpp"

#include <array>

#include "engine/core/find.hpp"
#include "engine/input/input.hpp"
#include "engine/services/vibration.hpp"
#include "engine/ui/widgets.hpp"
#include "game/board/grid.hpp"
#include "game/data/player_data.hpp"
#include "game/events/action_controller.hpp"
#include "game/snake/input_controller.hpp"
#include "game/snake/snake.hpp"

namespace inkworm {

namespace {

using engine::Input;
using engine::Key;

struct DirectionKeys {
    Square dir;
    std::array<Key, 3> keys;
};
constexpr std::array<DirectionKeys, 4> kDirections{{
    {{-1, 0}, {Key::Left, Key::A, Key::PadLeft}},
    {{1, 0}, {Key::Right, Key::D, Key::PadRight}},
    {{0, 1}, {Key::Up, Key::W, Key::PadUp}},
    {{0, -1}, {Key::Down, Key::S, Key::PadDown}},
}};

// A key move vibrates as a press on the snake does.
void Vibrate() {
    if (PlayerData::IsVibrationOn()) engine::Vibration::Vibrate(100);
}

KeyMoves::Request RequestFor(Key k, bool shift) {
    for (const DirectionKeys& d : kDirections)
        for (Key key : d.keys)
            if (key == k)
                // Shift backs the tail toward the direction; the pad has its shoulder for that.
                return {shift && k != d.keys[2] ? KeyMoves::Kind::Tail : KeyMoves::Kind::Head,
                        d.dir};
    if (k == Key::Backspace || k == Key::Z || k == Key::PadShoulder)
        return {KeyMoves::Kind::TailBack, {0, 0}};
    return {};
}

}  // namespace

std::vector<KeyMoves::Request> KeyMoves::ReadKeys() {
    std::vector<Request> out;
    const bool shift = Input::KeyHeld(Key::Shift);
    for (Key k : Input::KeysDown()) {
        const Request r = RequestFor(k, shift);
        if (r.kind != Kind::None) out.push_back(r);
    }
    return out;
}

bool KeyMoves::MoveHead(Snake& snake, Square dir) {
    Vibrate();
    return snake.StepOnce(true, dir).moved();
}

bool KeyMoves::MoveTail(Snake& snake, Square dir) {
    Vibrate();
    return snake.StepOnce(false, dir).moved();
}

Square KeyMoves::TailBackDirection(const Snake& snake) {
    const rules::Position& p = snake.Rules();
    const auto back = p.TailBackSquare();
    return back ? Minus(*back, p.Tail()) : Square{0, 0};
}

void KeyMoves::Update() {
    for (const Request& r : ReadKeys()) queued_.push_back(r);
    if (queued_.empty()) return;
    if (!mInput || mInput->isPause || mInput->isHintPlaying || mInput->draggedFigure ||
        engine::Input::PointerHeld() || engine::TypingInField()) {
        // Keys that find the game busy are dropped, not saved for later.
        queued_.clear();
        return;
    }
    inkworm::Grid* grid = mInput->Grid();
    Snake* snake = grid ? grid->snakeHead : nullptr;
    if (!snake || snake->Rules().Length() == 0) {
        queued_.clear();
        return;
    }
    const Request request = queued_.front();
    queued_.pop_front();
    switch (request.kind) {
        case Kind::Head:
            MoveHead(*snake, request.dir);
            break;
        case Kind::Tail:
            MoveTail(*snake, request.dir);
            break;
        case Kind::TailBack: {
            const Square dir = TailBackDirection(*snake);
            if (dir[0] != 0 || dir[1] != 0) {
                MoveTail(*snake, dir);
            } else {
                // No square left to back out to: the tail itself is where it stops.
                const Square tail = snake->Rules().Tail();
                ActionController::MoveWasRefused.Raise(false, tail[0], tail[1]);
            }
            break;
        }
        case Kind::None:
            break;
    }
}

}  // namespace inkworm
