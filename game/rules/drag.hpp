// drag.hpp: a finger dragging one end of the snake, turned into single-square moves. The
// finger's offset from the drag anchor asks for the square toward its larger axis; past the
// middle between two squares that move is made (as often as the finger has gone: a flick walks
// every square on its way and stops at the first refusal), and the anchor moves a square with
// it. A refusal is told once per square per grab, and only once the finger reaches kAsk into
// the refused square: a finger that wobbles about the middle asks for nothing. What is left of
// the offset says how the snake leans on screen.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <vector>

#include "game/rules/position.hpp"

namespace inkworm::rules {

struct Offset {
    float x = 0;
    float y = 0;
};

// How the snake shows the finger's offset that no move took.
struct Lean {
    enum class Kind : std::uint8_t {
        Stand,    // every segment on its square
        Forward,  // the head toward `ahead`, every other segment toward the one before it
        Back,     // every segment toward the square it held before its last step
    };
    Kind kind = Kind::Stand;
    Square ahead{0, 0};
    float length = 0;  // 0 to 0.5 squares
};

struct DragFrame {
    std::vector<MoveResult> moves;      // made this frame, in order
    std::optional<MoveResult> refused;  // to tell the player about
    Lean lean;
};

class Drag {
  public:
    // Past this the move toward the next square is made.
    static constexpr float kStep = 0.5f;
    // The finger asks for a refused square once it reaches this far toward it.
    static constexpr float kAsk = 0.7f;

    Drag() = default;
    Drag(bool head, Offset anchor) : head_(head), anchor_(anchor) {}

    bool Head() const { return head_; }
    Offset Anchor() const { return anchor_; }

    // One frame with the finger at `pointer`. `step` makes a move of the dragged end toward a
    // direction (the board's StepHead or StepTail, so that what shows the board follows) and
    // answers it; `p` is the position it moves.
    DragFrame Follow(const Position& p, Offset pointer,
                     const std::function<MoveResult(const Square&)>& step);

  private:
    bool head_ = true;
    Offset anchor_;
    std::set<Square> refused_;
    // The square the head gave up at this grab's last tail step, and the position's history
    // depth right after it (the lean toward it holds while nothing else moved).
    std::optional<Square> givenUp_;
    std::size_t givenUpDepth_ = 0;
};

}  // namespace inkworm::rules
