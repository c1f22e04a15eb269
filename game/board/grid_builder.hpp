// grid_builder.hpp: turns a level's field and snake into the play scene's board: cells, walls,
// tiles, the Grid's cell array and its start position (the snake itself is built by snake/).
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "game/levels/coil_level.hpp"

namespace engine {
class SceneObject;
}

namespace inkworm {

class Grid;

class GridBuilder {
  public:
    inkworm::Grid* gridResult = nullptr;
    std::vector<glm::vec2> mCells;
    std::string cellTemplate;
    std::string wallTemplate;
    glm::vec2 centerOfCells{0, 0};
    std::int32_t cellsHeight = 0;
    std::int32_t cellsWidth = 0;
    engine::SceneObject* gridCells = nullptr;
    engine::SceneObject* snakeCells = nullptr;
    engine::SceneObject* walls = nullptr;

    // Builds the board into the loaded play scene and returns its Grid (nullptr when the scene
    // has no Grid). BuildBoard (snake/snake_builder.hpp) adds the snake on it.
    inkworm::Grid* GetGrid(const Field& field, const std::shared_ptr<LocationList>& snake);

    void CreateEmptyGrid();
    void SetCells(std::vector<glm::vec2> cells) { mCells = std::move(cells); }
    void SetGridSize(const Field& field);
    void CreateGridCells(const Field& field, const LocationList& snake);
    void RemoveCellsToCenter();
    glm::ivec2 FindSnakeEntrance(glm::ivec2 snakeEntrance, const Field& field) const;
    const std::string& GetCellTemplate(std::int32_t num);
    const std::string& GetSnakeTemplate(std::int32_t num);
    const std::string& GetWallTemplate();

  private:
    void MakeWall(const std::string& name, glm::vec3 position, bool turned);
    void WidenEntranceWalls(glm::ivec2 head, const Field& field);
};

}  // namespace inkworm
