// play_scene.cpp: registers everything the game needs with the engine and builds "PlayScene"
// from its parts.
#include "game/scenes/play_scene.hpp"

#include "engine/core/scenes.hpp"
#include "game/art/art.hpp"
#include "game/art/sounds.hpp"
#include "game/scenes/boot_scene.hpp"
#include "game/scenes/play_scene_parts.hpp"
#include "game/scenes/templates.hpp"

namespace inkworm {

void RegisterGame() {
    static bool registered = false;
    if (registered) return;
    registered = true;
    RegisterArt();
    RegisterSounds();
    RegisterTemplates();
    engine::Scenes::Register(kBootSceneName, [] { BuildBootScene(); });
    engine::Scenes::Register(kPlaySceneName, [] {
        scene_parts::BuildBoard();
        scene_parts::BuildFlow();
        scene_parts::BuildScreens();
        scene_parts::BuildTutorial();
        scene_parts::BuildDebug();
    });
}

}  // namespace inkworm
