// main.cpp: the game in a browser page: the web platform, the game's scenes, the frame loop
// that the page's animation frames drive. The browser tests' page (INKWORM_TEST_HOOKS) also
// answers their questions; the players' page carries none of that.
#include <emscripten.h>

#include <memory>

#include "engine/backends/web/web_loop.hpp"
#include "engine/backends/web/web_platform.hpp"
#include "engine/core/engine.hpp"
#include "game/scenes/play_scene.hpp"

#if INKWORM_TEST_HOOKS
#include "app/web/test_query.hpp"
#endif

namespace {

// Notes when each start-up step ends (performance.now(), from the navigation) in
// Module.startupPhases, for bench/web_bundle.js: main entered, canvas and GL context with the
// font, game registered, boot scene built.
void MarkPhase() {
    // clang-format off
    EM_ASM({ (Module['startupPhases'] = Module['startupPhases'] || []).push(performance.now()); });
    // clang-format on
}

}  // namespace

int main() {
    MarkPhase();
    auto platform = std::make_unique<engine::WebPlatform>();
    if (!platform->Open()) return 1;
    MarkPhase();
    auto engine = std::make_unique<engine::Engine>(*platform);
    inkworm::RegisterGame();
    MarkPhase();
    engine->LoadSceneNow(inkworm::kBootSceneName);
#if INKWORM_TEST_HOOKS
    inkworm::ExposeTestQuery();
#endif
    MarkPhase();
    engine::RunWebLoop(std::move(platform), std::move(engine));
    return 0;
}
