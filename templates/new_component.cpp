// new_component.cpp: the skeleton's behaviour: a hub handler and a routine on game time.
#include "templates/new_component.hpp"

#include "game/events/action_controller.hpp"

namespace inkworm {

void NewComponent::Awake() {
    ActionController::LevelLoaded.Add(this, &NewComponent::OnLevelLoaded);
}

void NewComponent::Start() {
    StartRoutine(WaitThenFinish());
}

void NewComponent::OnDestroy() {
    ActionController::LevelLoaded.Remove(this, &NewComponent::OnLevelLoaded);
}

void NewComponent::OnLevelLoaded(int) {
    ++levelsSeen;
}

engine::Routine NewComponent::WaitThenFinish() {
    co_await engine::WaitSeconds{delay};
    routineFinished = true;
}

}  // namespace inkworm
