// loading_controller.hpp: the boot component. It lives for the whole run, fixes number
// formatting, loads the balance configuration once, and leaves the boot scene for "PlayScene".
#pragma once

#include <string>

#include "engine/core/object.hpp"
#include "engine/core/scene_object.hpp"

namespace inkworm {

class LoadingController : public engine::Component {
  public:
    static inline engine::Ref<LoadingController> Instance;

    // Whether the game library was built as a developer build (INKWORM_DEBUG_BUILD).
    static bool BuiltForDebug();

    // The debug panel removes itself unless this is set.
    bool isDebugBuild = BuiltForDebug();
    engine::SceneObject* analytics = nullptr;
    engine::SceneObject* adsManager = nullptr;
    // The scene that the boot scene hands over to; empty stays in the boot scene.
    std::string firstScene = "PlayScene";

    // "C" numbers for the whole process: every number the game writes or reads uses "."
    // and no digit grouping, whatever the device's language.
    static void SetProcessCulture();

    void Awake() override;
    void Start() override;
};

}  // namespace inkworm
