// new_backend.cpp: the skeleton backend's queue, presentation and frame loop.
#include "templates/new_backend.hpp"

#include <algorithm>

namespace engine {

// Queues the system's input between frames and hands it to the engine in arrival order, each event
// once. RunNewLoop drives the engine until the platform is asked to quit or the pump answers
// false, and it checks for quitting before it pumps again.
void NewPlatform::OnPointer(InputEvent::Type type, glm::vec2 pixels) {
    InputEvent ev;
    ev.type = type;
    ev.position = pixels;
    queued_.push_back(ev);
}

void NewPlatform::OnKey(Key key, bool down) {
    InputEvent ev;
    ev.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
    ev.key = key;
    queued_.push_back(ev);
}

void NewPlatform::CollectInput(std::vector<InputEvent>& events) {
    events.insert(events.end(), queued_.begin(), queued_.end());
    queued_.clear();
}

void NewPlatform::Present(const DrawList&) {
    // renderer_.Render(list, framebufferSize); then show the frame.
    ++presented_;
}

PlatformFacts NewPlatform::Facts() const {
    PlatformFacts facts;
    facts.name = "new";
    return facts;
}

void RunNewLoop(Engine& engine, NewPlatform& platform, const std::function<double()>& clock,
                const std::function<bool()>& pump, double maxStep) {
    double last = clock();
    while (!platform.QuitAsked() && pump()) {
        const double now = clock();
        // With maxStep 0.1, a 3 second stall steps 0.1 and the rest is dropped; a clock that runs
        // backwards steps 0.
        engine.Step(std::clamp(now - last, 0.0, maxStep));
        last = now;
    }
}

}  // namespace engine
