// main.cpp: the game in a browser page: the web platform, the game's scenes, the frame loop
// that the page's animation frames drive.
#include <memory>

#include "app/web/test_query.hpp"
#include "engine/backends/web/web_loop.hpp"
#include "engine/backends/web/web_platform.hpp"
#include "engine/core/engine.hpp"
#include "game/scenes/play_scene.hpp"

int main() {
    auto platform = std::make_unique<engine::WebPlatform>();
    if (!platform->Open()) return 1;
    auto engine = std::make_unique<engine::Engine>(*platform);
    inkworm::RegisterGame();
    engine->LoadSceneNow(inkworm::kBootSceneName);
    inkworm::ExposeTestQuery();
    engine::RunWebLoop(std::move(platform), std::move(engine));
    return 0;
}
