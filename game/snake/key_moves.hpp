// key_moves.hpp: play without a pointer: a direction key (arrows, WASD, a game pad's d-pad or
// left stick) moves the head one square; Shift with a direction, Backspace, Z or a shoulder
// button backs the tail out one square along its trail. Each key move is a grab, one drag step
// and a release, so it paints, vibrates and is judged exactly as a drag by hand is.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.hpp"
#include "game/board/grid_cell.hpp"

namespace inkworm {

class InputController;
class Snake;

class KeyMoves : public engine::Component {
  public:
    // The pointer's controller: key moves wait while it pauses, while the hint plays and while
    // the pointer holds the snake.
    InputController* m_Input = nullptr;

    enum class Kind { None, Head, Tail, TailBack };
    struct Request {
        Kind kind = Kind::None;
        Square dir{0, 0};
    };
    // The move this frame's keys ask for (the first one found when several went down).
    static Request ReadKeys();

    // One square by the head toward `dir`, or by the tail toward `dir`; true when the snake
    // moved. A refused move changes nothing but the segments' settling, and the hub's
    // MoveWasRefused goes out for it once (sound, haptics and the screen reader's word).
    static bool MoveHead(Snake& snake, Square dir);
    static bool MoveTail(Snake& snake, Square dir);
    // The square the tail came from most recently (along its trail), as a direction from the
    // tail; (0, 0) when it has none left to go back to.
    static Square TailBackDirection(const Snake& snake);

    void Update() override;
};

}  // namespace inkworm
