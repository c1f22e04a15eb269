// grid.cpp: the board's cells on screen and the moves that change the position they show.
#include "game/board/grid.hpp"

#include <algorithm>
#include <string>

#include "engine/core/log.hpp"
#include "engine/render/tile_map.hpp"

namespace inkworm {

// One size that is not positive empties both, so Width() and Height() agree on 0. The old pointers
// are dropped without destroying their cells, which belong to scene objects.
void Grid::ResetCells(std::int32_t width, std::int32_t height) {
    if (width <= 0 || height <= 0) width = height = 0;
    cells.assign(static_cast<std::size_t>(width),
                 std::vector<GridCell*>(static_cast<std::size_t>(height), nullptr));
    columns = width;
    rows = height;
}

// Holes in the board and squares outside it give the same nullptr, so callers need a single check.
GridCell* Grid::CellAt(std::int32_t x, std::int32_t y) const {
    if (x < 0 || y < 0 || x >= Width() || y >= Height()) return nullptr;
    return cells[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
}

// Keeps a second copy in start_, because RestorePosition replays saved moves from the level's
// start and not from the current position.
void Grid::SetStartPosition(const rules::Position& start) {
    start_ = start;
    position_ = start;
    lastRefusal_ = rules::Refusal::None;
    ++version_;
    ShowPaint();
}

// Repaints the whole board, for changes that may touch many squares at once: a new start, an undo
// or a restore. Single steps update only their own squares.
void Grid::ShowPaint() {
    for (std::int32_t x = 0; x < Width(); ++x)
        for (std::int32_t y = 0; y < Height(); ++y)
            if (GridCell* cell = CellAt(x, y))
                cell->SetState(position_.Painted({x, y}) ? CellState::Full : CellState::Empty);
}

// Expects position_ to have been stepped already, since it reads the new paint from it. A refused
// move records its reason but leaves the version alone, so the snake on screen has nothing to show
// anew.
rules::MoveResult Grid::Moved(const rules::MoveResult& r) {
    lastRefusal_ = r.refusal;
    if (!r.moved()) return r;
    ++version_;
    // A head step paints the square left and the square entered.
    for (const Square& s : {r.from, r.to})
        if (GridCell* cell = CellAt(s[0], s[1]))
            cell->SetState(position_.Painted(s) ? CellState::Full : CellState::Empty);
    return r;
}

rules::MoveResult Grid::StepHead(const Square& dir) {
    return Moved(position_.StepHead(dir));
}

// The head's square is noted before the step, because afterwards position_ reports the new one.
// Moved() then refreshes only the result's from and to squares, so the old head square has to be
// handled here.
rules::MoveResult Grid::StepTail(const Square& dir) {
    const Square head = position_.Head();
    const rules::MoveResult r = position_.StepTail(dir);
    // A tail step clears the square the head gave up (unless the walk covered it earlier).
    if (GridCell* cell = r.moved() ? CellAt(head[0], head[1]) : nullptr)
        cell->SetState(position_.Painted(head) ? CellState::Full : CellState::Empty);
    return Moved(r);
}

// When the position has nothing to settle, neither the version nor the cells change. Otherwise
// only the head's square needs a new look.
bool Grid::Settle() {
    if (!position_.Settle()) return false;
    ++version_;
    const Square head = position_.Head();
    if (GridCell* cell = CellAt(head[0], head[1])) cell->SetState(CellState::Full);
    return true;
}

bool Grid::Undo() {
    if (!position_.Undo()) return false;
    ++version_;
    ShowPaint();
    return true;
}

// The replay builds a separate position that replaces position_ only once it has succeeded, so a
// failure leaves the board, version and last refusal untouched. The reason is gathered locally
// because `error` may be null.
bool Grid::RestorePosition(const rules::SavedPosition& saved, std::string* error) {
    std::string why;
    auto restored = rules::Position::Restore(start_, saved, &why);
    if (!restored) {
        engine::Log::Warning("The saved position does not fit the level: " + why);
        if (error) *error = why;
        return false;
    }
    position_ = std::move(*restored);
    lastRefusal_ = rules::Refusal::None;
    ++version_;
    ShowPaint();
    return true;
}

void Grid::createTile(glm::ivec3 location) {
    if (mField) mField->SetTile({location.x, location.y}, mTile);
}

// The cast drops the fraction, so a point at 2.7 counts as column 2.
bool Grid::InsideBorder(glm::vec2 pos) const {
    const auto x = static_cast<std::int32_t>(pos.x), y = static_cast<std::int32_t>(pos.y);
    return x >= 0 && x < columns && y >= 0 && y < rows;
}

// A hole in the board is not free, and neither is a painted cell.
bool Grid::FreeCellAt(glm::vec2 point) const {
    if (!InsideBorder(point)) return false;
    const GridCell* cell =
        CellAt(static_cast<std::int32_t>(point.x), static_cast<std::int32_t>(point.y));
    return cell && cell->State() == CellState::Empty;
}

// Takes absolute board points, unlike IsHereFreeSpace; an empty list counts as fitting.
bool Grid::CanPutFigure(const std::vector<glm::vec2>& figurePoints) const {
    return std::all_of(figurePoints.begin(), figurePoints.end(),
                       [this](glm::vec2 p) { return FreeCellAt(p); });
}

// Here the points are offsets from an anchor, tried on each square that has a cell: offsets (0, 0)
// and (1, 0) at anchor (2, 3) test (2, 3) and (3, 3). One fit is enough, and the scan stops there.
bool Grid::IsHereFreeSpace(const std::vector<glm::vec2>& figurePoints) const {
    for (std::int32_t x = 0; x < columns; ++x)
        for (std::int32_t y = 0; y < rows; ++y) {
            if (!CellAt(x, y)) continue;
            const glm::vec2 anchor{static_cast<float>(x), static_cast<float>(y)};
            if (std::all_of(figurePoints.begin(), figurePoints.end(),
                            [&](glm::vec2 p) { return FreeCellAt(anchor + p); }))
                return true;
        }
    return false;
}

// Size of the smallest box around the cells, both ends counted: cells from x 1 to 3 and y 0 to 1
// give 3 by 2.
XY Grid::GetNotNullAreaSize() const {
    std::int32_t minX = columns - 1, minY = rows - 1, maxX = 0, maxY = 0;
    for (std::int32_t x = 0; x < columns; ++x)
        for (std::int32_t y = 0; y < rows; ++y)
            if (CellAt(x, y)) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    return XY(maxX - minX + 1, maxY - minY + 1);
}

// The minimum is taken for x and y separately, so the result is a corner of the cells' box and may
// hold no cell itself: cells at (2, 0) and (0, 3) give (0, 0).
glm::vec2 Grid::GetNotNullAreaStartPosition() const {
    glm::vec2 low{100, 100};
    for (const auto& column : cells)
        for (const GridCell* cell : column)
            if (cell) {
                const glm::vec3 p = cell->gameObject().position();
                low = glm::min(low, glm::vec2(p));
            }
    return low;
}

glm::vec2 Grid::GetGridOffset() {
    const glm::vec3 local = gameObject().localPosition();
    gridOffset = {local.x, local.y};
    return gridOffset;
}

glm::vec2 Grid::GetGridSize() {
    gridSize = {static_cast<float>(Width()), static_cast<float>(Height())};
    return gridSize;
}

}  // namespace inkworm
