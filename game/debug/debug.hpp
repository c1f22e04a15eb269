// debug.hpp: the developer debug screen: opened by a small button (or F1), it shows the
// "Different" panel; closing it or wiping the stored preferences reloads the play scene.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/object.hpp"
#include "engine/core/scene_object.hpp"
#include "game/debug/debug_panel.hpp"
#include "game/debug/panel.hpp"

namespace inkworm {

class Debug : public engine::Component {
  public:
    // The stored level number the panel steps stays inside these.
    static constexpr std::int32_t kMinLevelNumber = 1;
    static constexpr std::int32_t kMaxLevelNumber = 100000;

    engine::Ref<engine::SceneObject> debugScreen;
    // Template names: a button with a child label, a label, a one-line input.
    std::string mButton;
    std::string mText;
    std::string inputField;
    engine::Ref<DebugPanel> mDifferentPanel;

    void Awake() override;
    void Update() override;

    void Open();
    void Close();
    void ClearPreferences();
    static Panel differentPanel();
};

}  // namespace inkworm
