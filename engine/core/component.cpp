// component.cpp: enabling, routines and delayed calls of components.
#include "engine/core/component.hpp"

#include "engine/core/engine_state.hpp"

namespace engine {

const std::string& Component::name() const {
    return object_->name();
}

// Before Awake only the flag changes, so OnEnable cannot run ahead of Awake. Enabling under an
// inactive object delivers no OnEnable either, since the object's state counts too.
void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (EngineState* s = StateIfRunning())
        if (awoken_) s->SetComponentActive(*this, isActiveAndEnabled());
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && object_ && object_->activeInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return State().StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    // The empty handle StartRoutine gives for an inactive component stops nothing.
    if (handle.id == 0) return;
    if (EngineState* s = StateIfRunning()) s->StopRoutinesOf(this, handle.id);
}

void Component::StopAllRoutines() {
    if (EngineState* s = StateIfRunning()) s->StopRoutinesOf(this);
}

namespace {
// Parameters are taken by value so the coroutine frame owns them; a reference would dangle once
// the wait suspends.
Routine Delayed(double seconds, std::function<void()> action) {
    co_await WaitSeconds{seconds};
    action();  // an empty action throws here and is logged with the owner's name
}
}  // namespace

// The handle is dropped, so a single call cannot be cancelled alone; StopAllRoutines cancels it
// along with the component's other routines.
void Component::CallLater(double seconds, std::function<void()> action) {
    StartRoutine(Delayed(seconds, std::move(action)));
}

}  // namespace engine
