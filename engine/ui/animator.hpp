// animator.hpp: named triggers that start animations set up in code (a tween, a callback),
// standing in for an animation state machine driven by triggers.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/core/component.hpp"

namespace engine {

class Animator : public Component {
  public:
    // The action that a trigger plays; registering again replaces it.
    void Register(const std::string& trigger, std::function<void()> action) {
        actions_[trigger] = std::move(action);
    }
    // Plays the trigger's action at once (nothing when none is registered) and counts it. A
    // disabled animator only counts.
    void SetTrigger(const std::string& trigger);
    int TriggerCount(const std::string& trigger) const {
        auto it = counts_.find(trigger);
        return it == counts_.end() ? 0 : it->second;
    }

  private:
    std::map<std::string, std::function<void()>> actions_;
    std::map<std::string, int> counts_;
};

}  // namespace engine
