// debug.cpp: the debug screen's life in the play scene: gone unless the boot component allows
// it, and its open, close and wipe operations.
#include "game/debug/debug.hpp"

#include <algorithm>
#include <cstdint>

#include "engine/input/input.hpp"
#include "engine/services/preferences.hpp"
#include "game/data/player_data.hpp"
#include "game/flow/loading_controller.hpp"
#include "game/flow/scene_controller.hpp"

namespace inkworm {

namespace {
const std::string kPlayScene = "PlayScene";
}

void Debug::Awake() {
    if (LoadingController::Instance && !LoadingController::Instance->isDebugBuild) {
        engine::Destroy(gameObject());
        return;
    }
    // Without a boot component (the play scene started on its own) the screen stays.
    if (debugScreen) debugScreen->SetActive(false);
    transform().SetLocalPosition({0, 0, 0});
}

void Debug::Update() {
    if (engine::Input::KeyDown(engine::Key::F1) && debugScreen && !debugScreen->activeSelf())
        Open();
}

void Debug::Open() {
    if (debugScreen) debugScreen->SetActive(true);
    if (!mDifferentPanel) return;
    mDifferentPanel->Clear();
    mDifferentPanel->Init(differentPanel(), mButton, mText, inputField);
}

void Debug::Close() {
    if (debugScreen) debugScreen->SetActive(false);
    SceneController::LoadScene(kPlayScene);
}

void Debug::ClearPreferences() {
    engine::Preferences::DeleteAll();
    engine::Preferences::Save();
    SceneController::LoadScene(kPlayScene);
}

Panel Debug::differentPanel() {
    Panel panel;
    panel.name = "Different";
    EditValueRow<int> level;
    level.index = 0;
    level.name = "L number";
    level.getter = [] { return static_cast<int>(PlayerData::LevelNumber()); };
    level.adder = [](bool up) {
        // Widened, so a stored value at either end of the 32-bit range cannot wrap round, and
        // clamped before it is stored, so no out-of-range level is ever written in between.
        const std::int64_t stepped = std::int64_t{PlayerData::LevelNumber()} + (up ? 1 : -1);
        PlayerData::SetLevelNumber(static_cast<std::int32_t>(
            std::clamp<std::int64_t>(stepped, kMinLevelNumber, kMaxLevelNumber)));
    };
    panel.editIntValueRows.push_back(std::move(level));
    return panel;
}

}  // namespace inkworm
