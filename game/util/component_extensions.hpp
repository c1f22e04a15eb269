// component_extensions.hpp: the delayed call, a routine on the owner component that runs an
// action once, one frame or some seconds of game time later, unless the owner goes first.
#pragma once

#include <functional>
#include <utility>

#include "engine/core/component.hpp"
#include "engine/core/routine.hpp"

namespace inkworm {

class ComponentExtensions {
  public:
    // In the next frame, never in the frame of the call.
    static void Invoke(engine::Component& owner, std::function<void()> action) {
        owner.StartRoutine(NextFrame(std::move(action)));
    }
    // In the first frame at least `time` seconds later (the next frame for 0 or less).
    static void Invoke(engine::Component& owner, std::function<void()> action, float time) {
        owner.StartRoutine(After(time, std::move(action)));
    }
    template <class T>
    static void Invoke(engine::Component& owner, std::function<void(T)> action, T arg) {
        Invoke(owner, std::function<void()>([action = std::move(action), arg]() { action(arg); }));
    }
    template <class T>
    static void Invoke(engine::Component& owner, std::function<void(T)> action, float time, T arg) {
        Invoke(owner, std::function<void()>([action = std::move(action), arg]() { action(arg); }),
               time);
    }

  private:
    // An empty action throws when called; the engine logs it and the routine ends.
    static engine::Routine NextFrame(std::function<void()> action) {
        co_await engine::WaitFrame{};
        action();
    }
    static engine::Routine After(float time, std::function<void()> action) {
        co_await engine::WaitSeconds{time};
        action();
    }
};

}  // namespace inkworm
