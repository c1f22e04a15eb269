// grid_builder.cpp: building a level's board into the play scene: its cells, tiles and walls,
// and the rules' start position they show. Squares sit at world positions equal to their field
// coordinates; the camera frames the board. The snake on it is built by snake/.
#include "game/board/grid_builder.hpp"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/find.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/scenes.hpp"
#include "engine/render/polyline.hpp"
#include "engine/render/tile_map.hpp"
#include "game/board/grid.hpp"
#include "game/board/grid_math.hpp"
#include "game/rules/level_position.hpp"

namespace inkworm {

namespace {
// WidenEntranceWalls finds walls again by names made here, so making and searching must share this
// format.
std::string CellName(std::int32_t x, std::int32_t y) {
    return std::to_string(x) + "_" + std::to_string(y);
}
}  // namespace

// The steps depend on each other: the scene objects are looked up first, the cell list gives the
// size, and the size makes the empty slots that CreateGridCells fills. Calling CreateGridCells
// earlier would write outside the array.
Grid* GridBuilder::GetGrid(const Field& field, const std::shared_ptr<LocationList>& snake) {
    CreateEmptyGrid();
    if (!gridResult) {
        engine::Log::Error("GridBuilder: the scene has no Grid");
        return nullptr;
    }
    mCells = GridMath::CombineFiguresIntoGrid(field);
    SetGridSize(field);
    // Static, so the reference below has something lasting to bind to when no snake is given.
    static const LocationList kNoSnake;
    const LocationList& squares = snake ? *snake : kNoSnake;
    std::string error;
    if (auto start = rules::StartPosition(field, squares, &error)) {
        gridResult->SetStartPosition(*start);
    } else {
        // Nothing to play on: the board shows its cells and the controller finds no move.
        engine::Log::Error("GridBuilder: the level makes no position: " + error);
        gridResult->SetStartPosition(rules::Position{});
    }
    CreateGridCells(field, squares);
    gridResult->allSnakePos = snake;
    // Squares are centred on whole coordinates, with their edges at halves, so the map's origin
    // moves half a unit to the corner of square (0, 0). Its depth is kept.
    if (gridResult->mField) {
        engine::SceneObject& map = gridResult->mField->gameObject();
        const glm::vec3 p = map.position();
        map.SetPosition({-0.5f, -0.5f, p.z});
    }
    RemoveCellsToCenter();
    return gridResult;
}

// Looks everything up again on each build, so the pointers belong to the scene now loaded and not
// to an earlier one. GetGrid stops only when the Grid itself is missing.
void GridBuilder::CreateEmptyGrid() {
    gridResult = engine::FindObjectOfType<inkworm::Grid>();
    gridCells = engine::FindObject("GridCells");
    snakeCells = engine::FindObject("SnakeCells");
    walls = engine::FindObject("Walls");
}

// The size comes from the largest cell coordinates, not from the field's own size. Coordinates
// start at 0, hence the + 1: a largest x of 4 makes 5 columns. Without cells both sizes are 0.
void GridBuilder::SetGridSize(const Field& field) {
    (void)field;
    float maxX = std::numeric_limits<float>::lowest(), maxY = -1;
    for (glm::vec2 c : mCells) {
        maxX = std::max(maxX, c.x);
        maxY = std::max(maxY, c.y);
    }
    cellsWidth = mCells.empty() ? 0 : static_cast<std::int32_t>(maxX) + 1;
    cellsHeight = mCells.empty() ? 0 : static_cast<std::int32_t>(maxY) + 1;
    gridResult->ResetCells(cellsWidth, cellsHeight);
}

void GridBuilder::MakeWall(const std::string& name, glm::vec3 position, bool turned) {
    engine::SceneObject* wall = engine::Templates::Instantiate(GetWallTemplate(), position, walls);
    if (!wall) return;
    wall->SetName(name);
    if (turned) wall->SetRotation(90);
}

// Visits each square in the box and builds a cell, a tile and walls where the cell list and the
// field's code both mark a board square. Other squares keep their null slot, which CellAt reports
// as no cell.
void GridBuilder::CreateGridCells(const Field& field, const LocationList& snake) {
    const std::int32_t width = cellsWidth, height = cellsHeight;
    // (-1, -1) stands for no snake: it matches no square, and the check at the end then skips the
    // entrance.
    const glm::ivec2 head = snake.empty() || !snake.front()
                                ? glm::ivec2(-1, -1)
                                : glm::ivec2(snake.front()->vector.x, snake.front()->vector.y);
    // Every edge between a board cell and anything else is walled, except the head's way in.
    auto open = [&](std::int32_t x, std::int32_t y) {
        // Covers only neighbours inside the field; the rim of the box is walled by separate checks
        // below. The head's square is left out because a wall there would close the snake's way
        // in.
        return !(x == head.x && y == head.y) && field.contains(x, y) && !isBoardCode(field[x][y]);
    };
    // A flat table, column after column, saves searching the cell list for each square: with
    // height 4, square (2, 1) is at 2 * 4 + 1 = 9.
    std::vector<bool> listed(static_cast<std::size_t>(width * height), false);
    for (glm::vec2 c : mCells) {
        const auto x = static_cast<std::int32_t>(c.x), y = static_cast<std::int32_t>(c.y);
        if (x >= 0 && y >= 0 && x < width && y < height)
            listed[static_cast<std::size_t>(x * height + y)] = true;
    }

    for (std::int32_t x = 0; x < width; ++x)
        for (std::int32_t y = 0; y < height; ++y) {
            const std::int32_t v = field.contains(x, y) ? field[x][y] : 0;
            if (!listed[static_cast<std::size_t>(x * height + y)] || !isBoardCode(v)) continue;
            const float fx = static_cast<float>(x), fy = static_cast<float>(y);
            engine::SceneObject* object =
                engine::Templates::Instantiate(GetCellTemplate(v), {fx, fy, 0}, gridCells);
            if (!object) continue;
            object->SetName("Cell_" + CellName(x, y) + "_" + std::to_string(v));
            if (auto* cell = object->GetComponent<GridCell>()) {
                gridResult->cells[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = cell;
                cell->typeNumber = v;
                cell->SetState(CellState::Empty);
                cell->SetGridCoordinates(x, y);
            }
            gridResult->createTile({x, y, 0});

            // The suffix tells the two directions apart: plain names are for walls on the y sides,
            // "_R" for the turned ones on the x sides. Walls on opposite sides of a square share
            // one name, so a name can match more than one object.
            const std::string across = "Wall_" + CellName(x, y), along = across + "_R";
            // Squares on the rim get their outer wall here without asking the field. The y + 1 <
            // height and y >= 1 tests below keep the same edge from being walled twice.
            if (y == 0 || y == height - 1)
                MakeWall(across, {fx, y == 0 ? fy - 0.5f : fy + 0.5f, 0}, false);
            if (y + 1 < height && open(x, y + 1)) MakeWall(across, {fx, fy + 0.5f, 0}, false);
            if (y >= 1 && open(x, y - 1)) MakeWall(across, {fx, fy - 0.5f, 0}, false);
            if (x == 0 || x == width - 1)
                MakeWall(along, {x == 0 ? fx - 0.5f : fx + 0.5f, fy, 0}, true);
            if (x + 1 < width && open(x + 1, y)) MakeWall(along, {fx + 0.5f, fy, 0}, true);
            if (x >= 1 && open(x - 1, y)) MakeWall(along, {fx - 0.5f, fy, 0}, true);
        }

    if (head.x >= 0) WidenEntranceWalls(head, field);
}

// The target is the wall that runs along the way in: for a head at (0, 2) entering (1, 2) the
// direction is (1, 0) and the target "Wall_1_2". If no entrance is found, the direction is (0, 0)
// and the target stays empty.
void GridBuilder::WidenEntranceWalls(glm::ivec2 head, const Field& field) {
    const glm::ivec2 e = FindSnakeEntrance(head, field);
    const glm::ivec2 d = e - head;
    std::string target;
    if (d == glm::ivec2(1, 0) || d == glm::ivec2(-1, 0))
        target = "Wall_" + CellName(e.x, e.y);
    else if (d == glm::ivec2(0, 1) || d == glm::ivec2(0, -1))
        target = "Wall_" + CellName(e.x, e.y) + "_R";
    const std::string names[] = {
        target, "Wall_" + CellName(e.x - 1, e.y), "Wall_" + CellName(e.x + 1, e.y),
        "Wall_" + CellName(e.x, e.y + 1) + "_R", "Wall_" + CellName(e.x, e.y - 1) + "_R"};
    for (engine::SceneObject* wall : engine::FindAllWithTag("Wall")) {
        engine::Log::Debug(target + "     (" + std::to_string(e.x) + ", " + std::to_string(e.y) +
                           ")");
        // The second test matters when the target is empty: without it, a wall with an empty name
        // would count as a match.
        if (std::find(std::begin(names), std::end(names), wall->name()) == std::end(names) ||
            (wall->name() == target && target.empty()))
            continue;
        // With the local scale reset to 1, lossyScale gives what the parents contribute, and
        // dividing by it sets the wall's size in world units. Under parents scaled by 2 the local
        // scale becomes (50, 2.5, 0.5). A zero factor is skipped, as it cannot be divided by.
        wall->SetLocalScale({1, 1, 1});
        const glm::vec3 world = wall->lossyScale();
        if (world.x == 0 || world.y == 0 || world.z == 0) continue;
        wall->SetLocalScale({100 / world.x, 5 / world.y, 1 / world.z});
    }
}

// Integer division keeps the offset in whole squares. In GetGrid the Grid has just taken its size
// from the builder, so both differences are 0.
void GridBuilder::RemoveCellsToCenter() {
    Grid& grid = *gridResult;
    grid.offset = {static_cast<float>((grid.columns - cellsWidth) / 2),
                   static_cast<float>((grid.rows - cellsHeight) / 2)};
}

// Neighbours along x are tried before those along y and the first match wins, so a head touching
// two board squares still gets one fixed entrance. Without a match the argument comes back
// unchanged, which the caller sees as a zero direction.
glm::ivec2 GridBuilder::FindSnakeEntrance(glm::ivec2 snakeEntrance, const Field& field) const {
    const std::int32_t x = snakeEntrance.x, y = snakeEntrance.y;
    auto board = [&](std::int32_t cx, std::int32_t cy) {
        return field.contains(cx, cy) && isBoardCode(field[cx][cy]);
    };
    if (x >= 1 && board(x - 1, y)) return {x - 1, y};
    if (x + 1 < field.width() && board(x + 1, y)) return {x + 1, y};
    if (y - 1 >= 1 && board(x, y - 1)) return {x, y - 1};
    if (y + 1 < field.height() && board(x, y + 1)) return {x, y + 1};
    return snakeEntrance;
}

// The returned reference is to a member that the next call here or to GetSnakeTemplate overwrites,
// so copy the name if it must last.
const std::string& GridBuilder::GetCellTemplate(std::int32_t num) {
    cellTemplate = "Block_" + std::to_string(num);
    return cellTemplate;
}

// Snake codes are shifted down by 10 to number the templates: 11 gives "Snake_1".
const std::string& GridBuilder::GetSnakeTemplate(std::int32_t num) {
    cellTemplate = "Snake_" + std::to_string(num - 10);
    return cellTemplate;
}

// The default is filled in only when the name is empty, so a wall template set beforehand is kept.
const std::string& GridBuilder::GetWallTemplate() {
    if (wallTemplate.empty()) wallTemplate = "Wall";
    return wallTemplate;
}

}  // namespace inkworm
