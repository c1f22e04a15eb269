// grid.cpp: the board's rules: painting, clearing, the boxed-in test and the solution test.
#include "game/board/grid.hpp"

#include <algorithm>
#include <string>

#include "engine/core/log.hpp"
#include "engine/render/tile_map.hpp"
#include "game/board/hint_playback.hpp"
#include "game/events/action_controller.hpp"
#include "game/snake/snake.hpp"
#include "game/snake/snake_cells.hpp"

namespace inkworm {

// Holds a level's board as an array of cell pointers and answers the rules' questions from the
// cells' states, where Full means painted. ResetCells must size the array before the builder fills
// its slots; painting then comes by direct calls or through the changeGrid event hooked up here.
// Most lookups go through CellAt, which gives nullptr both outside the array and for a hole in the
// board, so callers treat the two alike.
void Grid::Awake() {
    ActionController::changeGrid.Add(this, &Grid::OnChangeGrid);
}

// The hub is cleared at every scene load anyway; leaving no handler on a dead grid keeps a
// stray raise in the same scene harmless too.
void Grid::OnDestroy() {
    ActionController::changeGrid.Remove(this, &Grid::OnChangeGrid);
}

void Grid::OnChangeGrid(const std::vector<int>& square) {
    // The event carries x and y as the first two numbers; a shorter list is ignored and further
    // entries are not read.
    if (square.size() < 2) return;
    PutFigure(Square{square[0], square[1]});
}

void Grid::ResetCells(std::int32_t width, std::int32_t height) {
    // One bad dimension empties both, so Columns and Rows keep matching Width() and Height(): 3 x
    // 0 becomes 0 x 0. The old pointers are dropped, but the cells they point to are not
    // destroyed.
    if (width <= 0 || height <= 0) width = height = 0;
    Cells.assign(static_cast<std::size_t>(width),
                 std::vector<GridCell*>(static_cast<std::size_t>(height), nullptr));
    Columns = width;
    Rows = height;
}

GridCell* Grid::CellAt(std::int32_t x, std::int32_t y) const {
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) return nullptr;
    return Cells[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
}

bool Grid::ValidateGridPosition(const Square& m_GridCoordinates) const {
    return CellAt(m_GridCoordinates[0], m_GridCoordinates[1]) != nullptr;
}

void Grid::PutFigure(const Square& m_gridCoordinates) {
    if (GridCell* cell = CellAt(m_gridCoordinates[0], m_gridCoordinates[1]))
        cell->SetState(CellState::Full);
}

void Grid::RemoveFigure(const Square& m_gridCoordinates) {
    if (GridCell* cell = CellAt(m_gridCoordinates[0], m_gridCoordinates[1]))
        cell->SetState(CellState::Empty);
}

// Holes are skipped, so a board without a single cell counts as full.
bool Grid::IsFullGrid() const {
    for (std::int32_t x = 0; x < Columns; ++x)
        for (std::int32_t y = 0; y < Rows; ++y)
            if (GridCell* cell = CellAt(x, y); cell && cell->State() != CellState::Full)
                return false;
    return true;
}

// Looks at two neighbours only: with the head at (2, 3), dir 1 tests (3, 3) and (2, 4), and dir -1
// tests (1, 3) and (2, 2). True means both are blocked, so a head is shut in on four sides only if
// both calls return true. Holes and the array's edge count as blocked.
bool Grid::checkCellsNearSnake(int dir) const {
    if (!snakeHead) return true;
    const glm::vec2 head = snakeHead->GridСoordinates();
    const auto x = static_cast<std::int32_t>(head.x), y = static_cast<std::int32_t>(head.y);
    const std::int32_t width = Width(), height = Height();
    // A head past the far edge, not yet on the board, is never reported as boxed in.
    if (x >= width || y >= height) return false;
    if (x + dir >= 0 && x + dir < width) {
        if (GridCell* side = CellAt(x + dir, y); side && side->State() != CellState::Full)
            return false;
    }
    if (y + dir < 0 || y + dir >= height) return true;
    if (GridCell* up = CellAt(x, y + dir)) return up->State() == CellState::Full;
    return true;
}

// Compares the type of each listed segment with that of the cell under its last recorded position.
// The first mismatch or missing cell ends the test with false; with no head or an empty list there
// is nothing to contradict, so the answer is true.
bool Grid::checkSolution() const {
    if (!snakeHead) return true;
    const auto& body = snakeHead->snakeBodyPartList;
    for (std::size_t i = 0; i < body.size(); ++i) {
        const SnakeCells* segment = body[i];
        // A segment that never snapped has no square to judge; the position cannot count as solved.
        if (!segment || segment->movePositions.empty()) return false;
        const glm::vec3 last = segment->movePositions.back();
        const auto x = static_cast<std::int32_t>(last.x), y = static_cast<std::int32_t>(last.y);
        const GridCell* cell = CellAt(x, y);
        if (!cell) return false;
        engine::Log::Debug("solution test " + std::to_string(x) + " " + std::to_string(y) +
                           " segment " + std::to_string(i));
        if (cell->typeNumber != segment->typeNumber) return false;
    }
    return true;
}

void Grid::createTile(glm::ivec3 location) {
    if (m_Field) m_Field->SetTile({location.x, location.y}, m_Tile);
}

engine::Routine Grid::ShowHint() {
    return HintPlayback(this);
}

bool Grid::InsideBorder(glm::vec2 pos) const {
    // The cast drops the fraction, so 2.9 tests column 2; FreeCellAt casts the same way and looks
    // at the same square.
    const auto x = static_cast<std::int32_t>(pos.x), y = static_cast<std::int32_t>(pos.y);
    return x >= 0 && x < Columns && y >= 0 && y < Rows;
}

bool Grid::FreeCellAt(glm::vec2 point) const {
    if (!InsideBorder(point)) return false;
    const GridCell* cell =
        CellAt(static_cast<std::int32_t>(point.x), static_cast<std::int32_t>(point.y));
    return cell && cell->State() == CellState::Empty;
}

// The points are board positions, unlike the offsets IsHereFreeSpace takes. An empty list fits.
bool Grid::CanPutFigure(const std::vector<glm::vec2>& figurePoints) const {
    return std::all_of(figurePoints.begin(), figurePoints.end(),
                       [this](glm::vec2 p) { return FreeCellAt(p); });
}

// Tries the figure at each existing cell until one fits. Offsets (0, 0) and (1, 0) at anchor (2,
// 1) need (2, 1) and (3, 1) to be free.
bool Grid::IsHereFreeSpace(const std::vector<glm::vec2>& figurePoints) const {
    for (std::int32_t x = 0; x < Columns; ++x)
        for (std::int32_t y = 0; y < Rows; ++y) {
            if (!CellAt(x, y)) continue;
            const glm::vec2 anchor{static_cast<float>(x), static_cast<float>(y)};
            if (std::all_of(figurePoints.begin(), figurePoints.end(),
                            [&](glm::vec2 p) { return FreeCellAt(anchor + p); }))
                return true;
        }
    return false;
}

void Grid::CleanGrid() {
    for (auto& column : Cells)
        for (GridCell* cell : column)
            if (cell) cell->SetState(CellState::Empty);
}

XY Grid::GetNotNullAreaSize() const {
    // The bounds start inside out so that the first cell found sets both. On five columns with
    // cells in columns 1 to 3, minX falls from 4 to 1, maxX rises from 0 to 3, and the width is 3.
    std::int32_t minX = Columns - 1, minY = Rows - 1, maxX = 0, maxY = 0;
    for (std::int32_t x = 0; x < Columns; ++x)
        for (std::int32_t y = 0; y < Rows; ++y)
            if (CellAt(x, y)) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    return XY(maxX - minX + 1, maxY - minY + 1);
}

glm::vec2 Grid::GetNotNullAreaStartPosition() const {
    // The lowest x and y are taken separately, in world units, so the corner returned need not
    // hold a cell. The search starts from 100, which is also the result when the board has no
    // cells.
    glm::vec2 low{100, 100};
    for (const auto& column : Cells)
        for (const GridCell* cell : column)
            if (cell) {
                const glm::vec3 p = cell->gameObject().position();
                low = glm::min(low, glm::vec2(p));
            }
    return low;
}

glm::vec2 Grid::GetGridOffset() {
    // Read afresh at each call, so gridOffset is only as recent as the last one.
    const glm::vec3 local = gameObject().localPosition();
    gridOffset = {local.x, local.y};
    return gridOffset;
}

glm::vec2 Grid::GetGridSize() {
    gridSize = {static_cast<float>(Width()), static_cast<float>(Height())};
    return gridSize;
}

}  // namespace inkworm
