// grid.hpp: the board's rule keeper: the cell array, painting and clearing squares, and the
// questions asked after a move (is the head boxed in, is everything painted, do colours match).
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/routine.hpp"
#include "engine/core/scene_object.hpp"
#include "game/board/grid_cell.hpp"
#include "game/levels/location.hpp"
#include "game/levels/xy.hpp"

namespace engine {
class TileMap;
class Polyline;
}  // namespace engine

namespace inkworm {

class Snake;

class Grid : public engine::Component {
  public:
    engine::TileMap* m_Field = nullptr;
    std::string m_Tile;  // the tile texture createTile places
    engine::Polyline* lineRenderer = nullptr;
    // Indexed Cells[x][y]; nullptr where the board has no cell.
    std::vector<std::vector<GridCell*>> Cells;
    Snake* snakeHead = nullptr;
    std::shared_ptr<LocationList> allSnakePos;
    std::int32_t Columns = 0;
    std::int32_t Rows = 0;
    bool IsMoving = false;
    glm::vec2 Offset{0, 0};
    glm::vec2 gridOffset{0, 0};
    glm::vec2 gridSize{0, 0};

    void Awake() override;
    void OnDestroy() override;

    // A fresh width x height array of empty slots; Columns and Rows follow it.
    void ResetCells(std::int32_t width, std::int32_t height);
    std::int32_t Width() const { return static_cast<std::int32_t>(Cells.size()); }
    std::int32_t Height() const {
        return Cells.empty() ? 0 : static_cast<std::int32_t>(Cells[0].size());
    }
    // The slot's cell, or nullptr outside the array and for empty slots.
    GridCell* CellAt(std::int32_t x, std::int32_t y) const;

    bool ValidateGridPosition(const Square& m_GridCoordinates) const;
    void PutFigure(const Square& m_gridCoordinates);
    void RemoveFigure(const Square& m_gridCoordinates);
    bool IsFullGrid() const;
    bool checkCellsNearSnake(int dir) const;
    bool checkSolution() const;
    void createTile(glm::ivec3 location);
    // The hint routine; the caller starts it on the grid's object.
    engine::Routine ShowHint();

    bool InsideBorder(glm::vec2 pos) const;
    bool CanPutFigure(const std::vector<glm::vec2>& figurePoints) const;
    bool IsHereFreeSpace(const std::vector<glm::vec2>& figurePoints) const;
    void CleanGrid();
    XY GetNotNullAreaSize() const;
    glm::vec2 GetNotNullAreaStartPosition() const;
    glm::vec2 GetGridOffset();
    glm::vec2 GetGridSize();

  private:
    void OnChangeGrid(const std::vector<int>& square);
    bool FreeCellAt(glm::vec2 point) const;
};

}  // namespace inkworm
