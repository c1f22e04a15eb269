// new_component.hpp: a skeleton for a new game component (copy, rename, fill in).
#pragma once

#include "engine/core/routine.hpp"
#include "engine/core/scene_object.hpp"

namespace inkworm {

class NewComponent : public engine::Component {
  public:
    // Fields with the m_ prefix are set by the scene builder before Awake runs.
    float delay = 0.5f;

    // How many times the hub told it a level was loaded (the skeleton's one job).
    int levelsSeen = 0;
    bool routineFinished = false;

    void Awake() override;      // once, after the scene builder set the fields
    void Start() override;      // the first frame it is active
    void OnDestroy() override;  // with its scene: drop hub handlers here

    void OnLevelLoaded(int levelNumber);

  private:
    engine::Routine WaitThenFinish();
};

}  // namespace inkworm
