// level_setup.hpp: builds a level into the loaded play scene and frames it simply, for tests,
// tools and the bot (the game's own start-up and camera fitting live in the game flow).
#pragma once

#include "game/levels/coil_level.hpp"

namespace inkworm {

class Grid;

// A scene holding only the board part of "PlayScene" (camera, grid, containers, input), with
// no game flow that would build a level of its own: tests and the bot build levels into it.
inline constexpr const char* kBoardSceneName = "BoardScene";
// Registers it (after the game's scenes, so their build indexes stay). Safe to call again.
void RegisterBoardScene();

// Builds `level` with a fresh GridBuilder and centres the main camera on the board with an
// orthographic size that shows all of it. Returns the grid, or nullptr without a play scene.
Grid* BuildLevelIntoScene(const CoilLevel& level);

// Centres the main camera on a width x height board of unit squares with a margin.
void FitCameraToBoard(int width, int height);

}  // namespace inkworm
