// key_moves.hpp: play without a pointer: a direction key (arrows, WASD, a game pad's d-pad or
// left stick) moves the head one square; Shift with a direction, Backspace, Z or a shoulder
// button backs the tail out one square along its way. Each key asks the board for the move
// directly; the snake slides, and a head move is painted and judged as a released drag is.
#pragma once

#include <deque>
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
    InputController* mInput = nullptr;

    enum class Kind { None, Head, Tail, TailBack };
    struct Request {
        Kind kind = Kind::None;
        Square dir{0, 0};
    };
    // The moves this frame's keys ask for, in the order the keys went down.
    static std::vector<Request> ReadKeys();

    // One square by the head or the tail toward `dir`; true when the snake moved. A refused
    // move changes nothing, and the hub's MoveWasRefused goes out for it.
    static bool MoveHead(Snake& snake, Square dir);
    static bool MoveTail(Snake& snake, Square dir);
    // The tail's way back as a direction from the tail; (0, 0) when it has none.
    static Square TailBackDirection(const Snake& snake);

    void Update() override;

  private:
    // Keys pressed together are played one a frame, in press order.
    std::deque<Request> queued_;
};

}  // namespace inkworm
