// loading_controller.cpp: start-up of a run.
#include "game/flow/loading_controller.hpp"

#include "engine/services/number_culture.hpp"
#include "game/data/balance.hpp"
#include "game/flow/scene_controller.hpp"

namespace inkworm {

// Awake keeps this object alive across scene loads, then fixes number formatting before the
// balance data is loaded. Start hands over to the first scene.
bool LoadingController::BuiltForDebug() {
#ifdef INKWORM_DEBUG_BUILD
    return true;
#else
    return false;
#endif
}

void LoadingController::SetProcessCulture() {
    engine::NumberCulture::UseClassic();
}

void LoadingController::Awake() {
    Instance = this;
    gameObject().DontDestroyOnLoad();
    SetProcessCulture();
    // Init guards the load, so a later Awake keeps data already there.
    if (!Balance::Init) Balance::InitData();
}

void LoadingController::Start() {
    if (!firstScene.empty()) SceneController::LoadScene(firstScene);
}

}  // namespace inkworm
