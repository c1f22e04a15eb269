// input.cpp: the per-frame input queries, read from what the engine gathered this frame.
#include "engine/input/input.hpp"

#include "engine/core/engine_state.hpp"

namespace engine {
namespace {
// Answers input queries from a single InputFrame: the running engine's, or a default-constructed
// static one when there is no engine state, so a query made then still has a valid object to read
// or refer to. The accessors only read, and the key queries share one range-checked bit lookup.
const InputFrame& Frame() {
    static const InputFrame none;
    EngineState* s = StateIfRunning();
    return s ? s->input : none;
}
bool Bit(const std::bitset<static_cast<int>(Key::Count)>& bits, Key key) {
    auto k = static_cast<std::size_t>(key);
    // The bitset's own indexing is unchecked, so a key at or past Key::Count must fail the size
    // test first.
    return k < bits.size() && bits[k];
}
}  // namespace

bool Input::PointerDown() {
    return Frame().pointerDown;
}
bool Input::PointerHeld() {
    return Frame().pointerHeld;
}
bool Input::PointerUp() {
    return Frame().pointerUp;
}
glm::vec2 Input::PointerPosition() {
    return Frame().pointerPosition;
}

float Input::GetAxis(std::string_view name) {
    if (name == "Mouse X") return Frame().pointerDelta.x;
    if (name == "Mouse Y") return Frame().pointerDelta.y;
    return 0;
}

int Input::TouchCount() {
    return static_cast<int>(Frame().touches.size());
}

Touch Input::GetTouch(int index) {
    const auto& t = Frame().touches;
    // A negative index is refused before the cast, which would turn -1 into a huge position.
    if (index < 0 || index >= static_cast<int>(t.size())) return {};
    return t[static_cast<std::size_t>(index)];
}

const std::vector<Touch>& Input::Touches() {
    return Frame().touches;
}

bool Input::KeyHeld(Key key) {
    return Bit(Frame().held, key);
}
bool Input::KeyDown(Key key) {
    return Bit(Frame().down, key);
}
const std::vector<Key>& Input::KeysDown() {
    return Frame().downOrder;
}

bool Input::KeyUp(Key key) {
    return Bit(Frame().up, key);
}
const std::u32string& Input::TypedText() {
    return Frame().typed;
}

}  // namespace engine
