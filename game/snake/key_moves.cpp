// key_moves.cpp: the key and game pad moves of the play scene, driven through the snake's own
// grab, drag step and release.
#include "game/snake/key_moves.hpp"

#include <algorithm>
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
#include "game/snake/snake_cells.hpp"

namespace inkworm {

namespace {

using engine::Input;
using engine::Key;

// How far past the anchor the aimed point lies: beyond the middle between two squares, so the
// drag step takes the square, and within the one unit a drag step accepts.
constexpr float kReach = 0.6f;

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

glm::vec2 World(const Square& s) {
    return {static_cast<float>(s[0]), static_cast<float>(s[1])};
}

glm::vec2 Aimed(const Square& from, const Square& dir) {
    return World(from) + kReach * World(dir);
}

// A focused text field takes the letters, Backspace and Enter for itself.
bool TypingInField() {
    for (const engine::TextInput* field : engine::FindObjectsOfType<engine::TextInput>())
        if (field->focused && field->gameObject().activeInHierarchy()) return true;
    return false;
}

// A key grab vibrates as a press does; the grab itself (onTap) finishes the slides of the last
// release, so quick presses never meet a segment still on its way.
void VibrateAsAGrab() {
    if (PlayerData::IsVibrationOn()) engine::Vibration::Vibrate(100);
}

}  // namespace

KeyMoves::Request KeyMoves::ReadKeys() {
    Request r;
    const bool shift = Input::KeyHeld(Key::Shift);
    for (const DirectionKeys& d : kDirections)
        for (Key k : d.keys)
            if (Input::KeyDown(k)) {
                // Shift backs the tail toward the direction; the pad has its shoulder for that.
                r.kind = shift && k != d.keys[2] ? Kind::Tail : Kind::Head;
                r.dir = d.dir;
                return r;
            }
    if (Input::KeyDown(Key::Backspace) || Input::KeyDown(Key::Z) ||
        Input::KeyDown(Key::PadShoulder))
        r.kind = Kind::TailBack;
    return r;
}

namespace {

// Counts the refusals the drag step itself reports while it lives.
class RefusalWatch {
  public:
    RefusalWatch() {
        ActionController::MoveWasRefused.Add(this, "key move",
                                             [this](bool, int, int) { ++count_; });
    }
    ~RefusalWatch() { ActionController::MoveWasRefused.Remove(this, "key move"); }
    RefusalWatch(const RefusalWatch&) = delete;
    RefusalWatch& operator=(const RefusalWatch&) = delete;
    int count() const { return count_; }

  private:
    int count_ = 0;
};

// A refusal the drag step could not tell (the tail has nothing set up or no trail left) is
// reported here, aimed at the square the key pointed to.
void ReportRefusal(const RefusalWatch& watch, bool isHead, const Square& from, const Square& dir) {
    if (watch.count() == 0)
        ActionController::MoveWasRefused.Raise(isHead, from[0] + dir[0], from[1] + dir[1]);
}

}  // namespace

bool KeyMoves::MoveHead(Snake& snake, Square dir) {
    VibrateAsAGrab();
    snake.onTap(true, World(*snake.m_gridCoordinates));
    const Square before = *snake.dragLocation;
    bool moved = false;
    {
        RefusalWatch watch;
        snake.OnDrag(Aimed(before, dir));
        moved = *snake.dragLocation != before;
        if (!moved) ReportRefusal(watch, true, before, dir);
    }
    ActionController::ButtonUp.Raise(true);
    return moved;
}

bool KeyMoves::MoveTail(Snake& snake, Square dir) {
    if (snake.snakePositions.empty()) return false;
    VibrateAsAGrab();
    const Square tail = *snake.snakePositions.back();
    snake.onTap(false, World(tail));
    bool moved = false;
    {
        RefusalWatch watch;
        if (!snake.movePositions.empty()) snake.OnTailDrag(Aimed(tail, dir));
        moved = *snake.snakePositions.back() != tail;
        if (!moved) ReportRefusal(watch, false, tail, dir);
    }
    ActionController::ButtonUp.Raise(false);
    return moved;
}

Square KeyMoves::TailBackDirection(const Snake& snake) {
    const std::size_t n = snake.snakePositions.size();
    if (n < 2 || snake.snakeBodyPartList.empty() || !snake.snakeBodyPartList.back()) return {0, 0};
    const Square tail = *snake.snakePositions[n - 1];
    auto held = [&](const Square& s) {
        return std::any_of(snake.snakePositions.begin(), snake.snakePositions.end(),
                           [&](const SquareRef& e) { return e && *e == s; });
    };
    // The trail lists the squares in the order the tail stood on them; the newest side
    // neighbour that no segment holds now is where the tail came from.
    const auto& trail = snake.snakeBodyPartList.back()->movePositions;
    for (auto it = trail.rbegin(); it != trail.rend(); ++it) {
        const Square s{static_cast<std::int32_t>(it->x), static_cast<std::int32_t>(it->y)};
        if (SideNeighbours(s, tail) && !held(s)) return {s[0] - tail[0], s[1] - tail[1]};
    }
    return {0, 0};
}

void KeyMoves::Update() {
    const Request request = ReadKeys();
    if (request.kind == Kind::None) return;
    if (!m_Input || m_Input->isPause || m_Input->isHintPlaying || m_Input->draggedFigure) return;
    if (engine::Input::PointerHeld() || TypingInField()) return;
    inkworm::Grid* grid = m_Input->Grid();
    Snake* snake = grid ? grid->snakeHead : nullptr;
    if (!snake || !snake->m_gridCoordinates) return;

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
            } else if (!snake->snakePositions.empty()) {
                // No square left to back out to: the tail itself is where it stops.
                const Square tail = *snake->snakePositions.back();
                ActionController::MoveWasRefused.Raise(false, tail[0], tail[1]);
            }
            break;
        }
        case Kind::None:
            break;
    }
}

}  // namespace inkworm
