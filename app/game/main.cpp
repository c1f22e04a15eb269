// main.cpp: the desktop game: a window, the game's scenes, the frame loop.
#include <cstdio>
#include <cstdlib>

#include "app/game/game_options.hpp"
#include "engine/backends/desktop/desktop_loop.hpp"
#include "engine/backends/desktop/desktop_platform.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/services/data_folder.hpp"
#include "game/data/player_data.hpp"
#include "game/scenes/play_scene.hpp"

int main(int argc, char** argv) {
    auto options = inkworm::ParseGameOptions(argc, argv);
    if (!options) return 2;
    if (!options->dataDir.empty()) engine::SetDataFolder(options->dataDir);

    engine::DesktopPlatform platform;
    engine::DesktopOptions window;
    window.width = options->width;
    window.height = options->height;
    if (!platform.Open(window)) {
        std::fprintf(stderr,
                     "inkworm: no display to open a window on; try `xvfb-run scripts/play`, "
                     "or the browser build with `scripts/play --web`\n");
        return 1;
    }

    if (options->level) inkworm::PlayerData::SetLevelNumber(*options->level);

    engine::Engine engine(platform);
    inkworm::RegisterGame();
    engine.LoadSceneNow(inkworm::kBootSceneName);

    engine::DesktopLoopOptions loop;
    if (options->frames > 0) {
        loop.fixedStep = true;
        loop.quitAfter = options->frames / 60.0;
        if (!options->screenshotPath.empty()) {
            loop.screenshotAfter = options->frames / 60.0;
            loop.screenshotPath = options->screenshotPath;
        }
    }
    return engine::RunDesktopLoop(engine, platform, loop);
}
