// input_event.hpp: raw input as a backend delivers it for one frame, and the keys the game
// knows. The per-frame queries (went down, held, axes, touches) are in engine/input/input.hpp.
#pragma once

#include <glm/glm.hpp>

namespace engine {

enum class Key {
    Escape,  // also Android's back key
    F1,
    Space,
    Enter,
    Left,
    Right,
    Up,
    Down,
    Backspace,
    Tab,
    Shift,  // either shift key
    W,      // letter keys by their place on a US layout (WASD stays WASD on any layout)
    A,
    S,
    D,
    Z,
    H,  // the screen reader's "where is the head"
    // A game pad in its standard mapping; the left stick counts as the d-pad.
    PadA,
    PadB,
    PadLeft,
    PadRight,
    PadUp,
    PadDown,
    PadShoulder,  // either shoulder button
    Count,
    Back = Escape,
};

// Positions are screen pixels, origin at the bottom-left corner.
struct InputEvent {
    // Text: one typed character (`codepoint`), as the platform's keyboard layout produced it.
    enum class Type {
        PointerDown,
        PointerMove,
        PointerUp,
        TouchBegin,
        TouchMove,
        TouchEnd,
        KeyDown,
        KeyUp,
        Text
    };
    Type type = Type::PointerMove;
    int id = 0;  // finger id for touches
    glm::vec2 position{0, 0};
    Key key = Key::Escape;
    char32_t codepoint = 0;
};

}  // namespace engine
