// play_scene_board.cpp: the board part of "PlayScene": the main camera, the Grid with its tile
// map and the snake's polyline, the containers the board builder fills, and the input controller.
// No level is built here: the game flow builds it when the scene starts.
#include "engine/core/scene_object.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/polyline.hpp"
#include "engine/render/tile_map.hpp"
#include "game/art/art.hpp"
#include "game/board/grid.hpp"
#include "game/scenes/play_scene_parts.hpp"
#include "game/scenes/templates.hpp"
#include "game/snake/input_controller.hpp"
#include "game/snake/key_moves.hpp"

namespace inkworm::scene_parts {

void BuildBoard() {
    auto& cameraObject = engine::SceneObject::Create("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.SetPosition({0, 0, -10});
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.backgroundColor = kBackgroundColor;

    auto& gridObject = engine::SceneObject::Create("Grid");
    auto& grid = gridObject.AddComponent<Grid>();
    // The tile map sits on a child so that the builder's half-square shift moves the tiles,
    // not the grid.
    auto& fieldObject = engine::SceneObject::Create("Tilemap", &gridObject);
    auto& tiles = fieldObject.AddComponent<engine::TileMap>();
    tiles.anchor = {0.5f, 0.5f};  // tile (x, y) covers x..x+1 in the map's frame
    tiles.sortingOrder = kTileSortingOrder;
    grid.mField = &tiles;
    grid.mTile = kTileTexture;

    engine::SceneObject::Create("GridCells");
    // One polyline draws the snake's body: the grid's starting points and the snake's moves
    // go to the same component on the "SnakeCells" container.
    auto& snakeCells = engine::SceneObject::Create("SnakeCells");
    auto& line = snakeCells.AddComponent<engine::Polyline>();
    line.width = kSnakeLineWidth;
    line.color = kSnakeLineColor;
    line.sortingOrder = kSnakeLineSortingOrder;
    grid.lineRenderer = &line;
    engine::SceneObject::Create("Walls");

    auto& inputObject = engine::SceneObject::Create("InputController");
    auto& input = inputObject.AddComponent<InputController>();
    input.figureLayer = 1 << kSnakeLayer;
    input.mCamera = &camera;
    inputObject.AddComponent<KeyMoves>().mInput = &input;
}

}  // namespace inkworm::scene_parts
