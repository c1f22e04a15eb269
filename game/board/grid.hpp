// grid.hpp: the board in the play scene: the cells on screen and the rules' position they show.
// The Grid keeps the level's rules::Position; every move of the snake (drag, keys, pad, hint,
// bots) goes through it, and the cells' painted looks follow it.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/scene_object.hpp"
#include "game/board/grid_cell.hpp"
#include "game/levels/location.hpp"
#include "game/levels/xy.hpp"
#include "game/rules/position.hpp"

namespace engine {
class TileMap;
class Polyline;
}  // namespace engine

namespace inkworm {

class Snake;

class Grid : public engine::Component {
  public:
    engine::TileMap* mField = nullptr;
    std::string mTile;  // the tile texture createTile places
    engine::Polyline* lineRenderer = nullptr;
    // Indexed Cells[x][y]; nullptr where the board has no cell. The head's starting square
    // holds the head segment.
    std::vector<std::vector<GridCell*>> cells;
    // The snake on screen (its component lives on the head segment's object).
    Snake* snakeHead = nullptr;
    std::shared_ptr<LocationList> allSnakePos;
    std::int32_t columns = 0;
    std::int32_t rows = 0;
    glm::vec2 offset{0, 0};
    glm::vec2 gridOffset{0, 0};
    glm::vec2 gridSize{0, 0};

    // A fresh width x height array of empty slots; Columns and Rows follow it.
    void ResetCells(std::int32_t width, std::int32_t height);
    std::int32_t Width() const { return static_cast<std::int32_t>(cells.size()); }
    std::int32_t Height() const {
        return cells.empty() ? 0 : static_cast<std::int32_t>(cells[0].size());
    }
    // The slot's cell, or nullptr outside the array and for empty slots.
    GridCell* CellAt(std::int32_t x, std::int32_t y) const;

    // The position the board shows. Read it any time; it changes only through the calls below.
    const rules::Position& Rules() const { return position_; }
    // The level's position as the board builder laid it.
    const rules::Position& StartPosition() const { return start_; }
    void SetStartPosition(const rules::Position& start);
    // Counts every change of the position, so the snake on screen knows when to show it anew.
    std::uint64_t Version() const { return version_; }

    // The moves (see rules::Position); the cells' looks follow at once.
    rules::MoveResult StepHead(const Square& dir);
    rules::MoveResult StepTail(const Square& dir);
    bool Settle();
    bool Undo();
    // Replays a saved position on the level's start; false (and the reason in `error`) when it
    // does not fit the level, and then the position stays as it was. The snake on screen takes
    // the new position in its next frame.
    bool RestorePosition(const rules::SavedPosition& saved, std::string* error = nullptr);
    // The reason of the last refused move asked of the board (None after a move that was made).
    rules::Refusal LastRefusal() const { return lastRefusal_; }

    // The square holds a cell.
    bool ValidateGridPosition(const Square& square) const { return position_.HasCell(square); }
    bool IsFullGrid() const { return position_.PaintedCount() == position_.CellCount(); }
    void createTile(glm::ivec3 location);

    bool InsideBorder(glm::vec2 pos) const;
    bool CanPutFigure(const std::vector<glm::vec2>& figurePoints) const;
    bool IsHereFreeSpace(const std::vector<glm::vec2>& figurePoints) const;
    XY GetNotNullAreaSize() const;
    glm::vec2 GetNotNullAreaStartPosition() const;
    glm::vec2 GetGridOffset();
    glm::vec2 GetGridSize();

  private:
    bool FreeCellAt(glm::vec2 point) const;
    rules::MoveResult Moved(const rules::MoveResult& r);
    // Every cell's look from the position's paint.
    void ShowPaint();

    rules::Position start_;
    rules::Position position_;
    std::uint64_t version_ = 0;
    rules::Refusal lastRefusal_ = rules::Refusal::None;
};

}  // namespace inkworm
