// headless_platform.cpp: scripted input and a kept draw list instead of a window.
// Serves: HeadlessPlatform
// Limits: scripted events arrive with the next frame, in the order given
// Depends on: engine/input/pasted_text.hpp
#include "engine/backends/headless/headless_platform.hpp"

#include "engine/input/pasted_text.hpp"

namespace engine {

HeadlessPlatform::HeadlessPlatform(glm::ivec2 screenSize) : screen_(screenSize) {}

// Remembers the position for a later Release without arguments. Key::Escape merely fills the
// event's key field.
void HeadlessPlatform::Press(glm::vec2 p) {
    pointer_ = p;
    queued_.push_back({InputEvent::Type::PointerDown, 0, p, Key::Escape});
}
void HeadlessPlatform::MoveTo(glm::vec2 p) {
    pointer_ = p;
    queued_.push_back({InputEvent::Type::PointerMove, 0, p, Key::Escape});
}
void HeadlessPlatform::Release() {
    Release(pointer_);
}
void HeadlessPlatform::Release(glm::vec2 p) {
    pointer_ = p;
    queued_.push_back({InputEvent::Type::PointerUp, 0, p, Key::Escape});
}
// Touches carry their own id and leave pointer_ alone, so they do not move where Release() lets
// go.
void HeadlessPlatform::TouchBegin(int id, glm::vec2 p) {
    queued_.push_back({InputEvent::Type::TouchBegin, id, p, Key::Escape});
}
void HeadlessPlatform::TouchMove(int id, glm::vec2 p) {
    queued_.push_back({InputEvent::Type::TouchMove, id, p, Key::Escape});
}
void HeadlessPlatform::TouchEnd(int id, glm::vec2 p) {
    queued_.push_back({InputEvent::Type::TouchEnd, id, p, Key::Escape});
}
void HeadlessPlatform::KeyPress(Key key) {
    queued_.push_back({InputEvent::Type::KeyDown, 0, {0, 0}, key});
}
void HeadlessPlatform::KeyRelease(Key key) {
    queued_.push_back({InputEvent::Type::KeyUp, 0, {0, 0}, key});
}

// Queues one event per code point, so "ab" makes two.
void HeadlessPlatform::TypeText(const std::u32string& text) {
    for (char32_t c : text) {
        InputEvent ev;
        ev.type = InputEvent::Type::Text;
        ev.codepoint = c;
        queued_.push_back(ev);
    }
}

// Goes into the same queue, so pasted text keeps its place among typed keys.
void HeadlessPlatform::Paste(std::string_view utf8) {
    AppendPastedText(utf8, queued_);
}

// Appends after whatever events already holds, then empties the queue so that nothing is delivered
// twice.
void HeadlessPlatform::CollectInput(std::vector<InputEvent>& events) {
    events.insert(events.end(), queued_.begin(), queued_.end());
    queued_.clear();
}

void HeadlessPlatform::Present(const DrawList& list) {
    // Keeps a pointer, not a copy: the list must outlive any later use of last_.
    last_ = &list;
    ++presented_;
}

void HeadlessEngine::Seconds(double seconds, double dt) {
    // The small tolerance absorbs rounding: ten steps of 0.1 add up to just under 1, which would
    // otherwise cost an eleventh step.
    double end = engine.time() + seconds - 1e-9;
    while (engine.time() < end) engine.Step(dt);
}

}  // namespace engine
