// routine.hpp: routines, C++20 coroutines that a component starts and the engine resumes once
// per frame: co_await WaitFrame{}, WaitSeconds{s} (game time) or WaitUntil{predicate}.
#pragma once

#include <exception>
#include <functional>
#include <utility>

#include "engine/core/coroutine_compat.hpp"

namespace engine {

// Resume in the next frame.
struct WaitFrame {};
// Resume in the first frame in which at least `seconds` of game time have passed.
struct WaitSeconds {
    double seconds = 0;
};
// Resume in the first later frame in which the predicate holds (tested once per frame).
struct WaitUntil {
    std::function<bool()> predicate;
};

namespace detail {
struct RoutineWait {
    enum class Kind { Frame, Seconds, Until } kind = Kind::Frame;
    double until = 0;
    std::function<bool()> predicate;
};
double CurrentGameTime();
}  // namespace detail

// The return type of a routine function: `Routine Blink(...) { ... co_await WaitFrame{}; }`.
// A routine does nothing until it is handed to Component::StartRoutine.
class Routine {
  public:
    struct promise_type {
        detail::RoutineWait wait;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        coro::suspend_always await_transform(WaitFrame) {
            wait = {detail::RoutineWait::Kind::Frame, 0, nullptr};
            return {};
        }
        coro::suspend_always await_transform(WaitSeconds w) {
            wait = {detail::RoutineWait::Kind::Seconds, detail::CurrentGameTime() + w.seconds,
                    nullptr};
            return {};
        }
        coro::suspend_always await_transform(WaitUntil w) {
            wait = {detail::RoutineWait::Kind::Until, 0, std::move(w.predicate)};
            return {};
        }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle Release() { return std::exchange(handle_, nullptr); }
    bool valid() const { return static_cast<bool>(handle_); }

  private:
    Handle handle_;
};

// Names a started routine so it can be stopped; 0 is "none".
struct RoutineHandle {
    int id = 0;
    explicit operator bool() const { return id != 0; }
};

}  // namespace engine
