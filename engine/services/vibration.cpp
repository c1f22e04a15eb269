// vibration.cpp: the vibration service: forwards to the platform hook or logs the request.
#include "engine/services/vibration.hpp"

#include <string>

#include "engine/core/log.hpp"

namespace engine {

namespace {
// Holds the hook and the request counters in one function-local state, which Vibrate updates
// before it calls the hook or logs.
struct VibrationState {
    Vibration::Hook hook;
    int count = 0;
    int last = 0;
};
VibrationState& State() {
    static VibrationState state;
    return state;
}
}  // namespace

void Vibration::SetHook(Hook hook) {
    State().hook = std::move(hook);
}
bool Vibration::HasHook() {
    return static_cast<bool>(State().hook);
}

void Vibration::Vibrate(int milliseconds) {
    if (milliseconds <= 0) return;
    VibrationState& s = State();
    // Counted before the hook runs, so a hook that reads RequestCount sees its own request
    // included.
    ++s.count;
    s.last = milliseconds;
    if (s.hook)
        s.hook(milliseconds);
    else
        Log::Debug("vibrate " + std::to_string(milliseconds) +
                   " ms (no vibration on this platform)");
}

int Vibration::RequestCount() {
    return State().count;
}
int Vibration::LastDuration() {
    return State().last;
}
// Leaves the hook installed; LastDuration gives 0 until the next counted request.
void Vibration::ResetCount() {
    State().count = 0;
    State().last = 0;
}

}  // namespace engine
