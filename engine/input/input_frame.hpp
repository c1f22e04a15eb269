// input_frame.hpp: what the engine gathers from the platform's input events in one frame, and
// the pass that gathers it. The engine runs the pass at the start of each frame; Input reads
// the result.
#pragma once

#include <bitset>
#include <string>
#include <vector>

#include "engine/core/input_event.hpp"
#include "engine/input/input.hpp"

namespace engine {

struct InputFrame {
    bool pointerHeld = false, pointerDown = false, pointerUp = false;
    glm::vec2 pointerPosition{0, 0}, pointerDelta{0, 0};
    int pointerFinger = -1;  // the touch acting as the pointer, -1 for the mouse
    std::vector<Touch> touches;
    std::bitset<static_cast<int>(Key::Count)> held, down, up;
    std::vector<Key> downOrder;       // the keys of `down`, in the order they went down
    std::u32string typed;             // characters typed this frame, in order
    std::vector<InputEvent> carried;  // events held back for the next frame
};

// Folds this frame's events, after any carried over from the last, into `in`. A second edge
// of the primary pointer in one frame, or the end of a touch that began this frame, waits for
// the next frame with everything after it, so no press or release is lost between two reads.
void GatherInput(InputFrame& in, std::vector<InputEvent> events);

}  // namespace engine
