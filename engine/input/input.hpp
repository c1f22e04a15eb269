// input.hpp: what the player did this frame: the primary pointer (mouse button or first
// touch), the pointer axes, touches with their phases and keys. Screen pixels, origin at the
// bottom-left corner, like the camera's screen space.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/input_event.hpp"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0, 0};
    glm::vec2 deltaPosition{0, 0};
    TouchPhase phase = TouchPhase::Began;
};

class Input {
  public:
    // The primary button or first touch went down / is held / went up in this frame. A press
    // and a release that arrive in one frame are spread over two, so every press is seen.
    static bool PointerDown();
    static bool PointerHeld();
    static bool PointerUp();
    static glm::vec2 PointerPosition();
    // "Mouse X" and "Mouse Y": the pointer's movement this frame in pixels; 0 for other names.
    static float GetAxis(std::string_view name);

    static int TouchCount();
    static Touch GetTouch(int index);  // a Began touch at (0, 0) when out of range
    static const std::vector<Touch>& Touches();

    static bool KeyHeld(Key key);
    static bool KeyDown(Key key);
    // The keys that went down this frame, in the order they went down.
    static const std::vector<Key>& KeysDown();
    static bool KeyUp(Key key);

    // Characters typed this frame (text entry), in the order typed.
    static const std::u32string& TypedText();
};

}  // namespace engine
