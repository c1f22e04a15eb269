// input_frame.cpp: the input pass of a frame: the platform's events of the frame folded into
// the pointer, touch, key and text state that game code reads through Input.
#include "engine/input/input_frame.hpp"

#include <algorithm>

namespace engine {

// Folds one frame's events into the InputFrame in arrival order, with events held back by the
// previous call going first. One-frame facts (edges, deltas, typed text) are cleared at the start,
// while held keys, the pointer position and the live touches persist between calls. When an event
// would hide a press or release already recorded, the loop stops and carries that event and the
// rest over, so a call may consume only part of its input.
void GatherInput(InputFrame& in, std::vector<InputEvent> events) {
    std::vector<InputEvent> all = std::move(in.carried);
    in.carried.clear();
    all.insert(all.end(), events.begin(), events.end());

    in.pointerDown = in.pointerUp = false;
    in.typed.clear();
    in.pointerDelta = {0, 0};
    in.down.reset();
    in.downOrder.clear();
    in.up.reset();
    // Touches that ended last frame go; the rest are stationary until they move.
    in.touches.erase(std::remove_if(in.touches.begin(), in.touches.end(),
                                    [](const Touch& t) { return t.phase == TouchPhase::Ended; }),
                     in.touches.end());
    for (Touch& t : in.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }
    auto findTouch = [&](int id) -> Touch* {
        for (Touch& t : in.touches)
            if (t.fingerId == id) return &t;
        return nullptr;
    };
    // Deltas add up over the frame: moves from x 10 to 14 and then to 20 give 4 + 6 = 10.
    auto movePointer = [&](glm::vec2 p) {
        in.pointerDelta += p - in.pointerPosition;
        in.pointerPosition = p;
    };

    for (std::size_t i = 0; i < all.size(); ++i) {
        const InputEvent& ev = all[i];
        using T = InputEvent::Type;
        bool isPointerEdge =
            ev.type == T::PointerDown || ev.type == T::PointerUp ||
            ((ev.type == T::TouchBegin || ev.type == T::TouchEnd) &&
             (in.pointerFinger == ev.id || (in.pointerFinger < 0 && ev.type == T::TouchBegin)));
        // A second edge of the primary pointer in one frame waits for the next frame.
        if (isPointerEdge && (in.pointerDown || in.pointerUp)) {
            // The whole tail is carried, not just the edge, so later moves and keys cannot
            // overtake it. Down, up, down in one batch therefore plays out over three frames.
            in.carried.assign(all.begin() + static_cast<std::ptrdiff_t>(i), all.end());
            break;
        }
        if (ev.type == T::TouchEnd || ev.type == T::TouchMove) {
            Touch* t = findTouch(ev.id);
            // Ending a touch in the frame it began would overwrite Began before game code could
            // read it. This also covers fingers that do not drive the pointer, whose ends are not
            // pointer edges.
            if (t && t->phase == TouchPhase::Began && ev.type == T::TouchEnd) {
                in.carried.assign(all.begin() + static_cast<std::ptrdiff_t>(i), all.end());
                break;
            }
        }
        switch (ev.type) {
            case T::PointerDown:
                movePointer(ev.position);
                if (!in.pointerHeld) in.pointerDown = true;
                in.pointerHeld = true;
                in.pointerFinger = -1;
                break;
            case T::PointerMove:
                movePointer(ev.position);
                break;
            case T::PointerUp:
                movePointer(ev.position);
                if (in.pointerHeld) in.pointerUp = true;
                in.pointerHeld = false;
                break;
            case T::TouchBegin: {
                if (Touch* t = findTouch(ev.id)) {
                    t->position = ev.position;
                } else {
                    in.touches.push_back({ev.id, ev.position, {0, 0}, TouchPhase::Began});
                }
                if (!in.pointerHeld) {
                    in.pointerFinger = ev.id;
                    // Set directly rather than through movePointer: a finger landing far from the
                    // last position is a jump, not movement, and must add nothing to the delta.
                    in.pointerPosition = ev.position;
                    in.pointerDown = in.pointerHeld = true;
                }
                break;
            }
            case T::TouchMove:
                if (Touch* t = findTouch(ev.id)) {
                    t->deltaPosition += ev.position - t->position;
                    t->position = ev.position;
                    // A touch that began this frame stays Began even if it also moves; only its
                    // position and delta change.
                    if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
                }
                if (in.pointerFinger == ev.id) movePointer(ev.position);
                break;
            case T::TouchEnd:
                if (Touch* t = findTouch(ev.id)) {
                    t->deltaPosition += ev.position - t->position;
                    t->position = ev.position;
                    t->phase = TouchPhase::Ended;
                }
                if (in.pointerFinger == ev.id && in.pointerHeld) {
                    movePointer(ev.position);
                    in.pointerUp = true;
                    in.pointerHeld = false;
                    in.pointerFinger = -1;
                }
                break;
            case T::KeyDown: {
                auto k = static_cast<std::size_t>(ev.key);
                if (k >= in.held.size()) break;
                // Testing down as well as held keeps a key pressed, released and pressed again
                // within one frame from entering downOrder twice. Repeats of a held key add
                // nothing.
                if (!in.held[k] && !in.down[k]) {
                    in.down[k] = true;
                    in.downOrder.push_back(ev.key);
                }
                in.held[k] = true;
                break;
            }
            case T::KeyUp: {
                auto k = static_cast<std::size_t>(ev.key);
                if (k >= in.held.size()) break;
                // Keys are not spread over frames as the pointer is: a quick tap sets both down
                // and up in one frame and leaves held false, so a check of held alone misses it.
                if (in.held[k]) in.up[k] = true;
                in.held[k] = false;
                break;
            }
            case T::Text:
                in.typed.push_back(ev.codepoint);
                break;
        }
    }
}

}  // namespace engine
