// play_scene.hpp: registration of the game's scenes, templates, art and sounds.
#pragma once

namespace inkworm {

inline constexpr const char* kPlaySceneName = "PlayScene";
inline constexpr const char* kBootSceneName = "Boot";

// Registers art, sounds, templates and the scenes (boot first, so it is build index 0).
// Safe to call more than once.
void RegisterGame();

}  // namespace inkworm
