// grid_cell.cpp: a board cell's state and square, and its painted look.
#include "game/board/grid_cell.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/render/sprite.hpp"
#include "game/art/art.hpp"

namespace inkworm {

void GridCell::SetState(CellState state) {
    // Setting the state a cell already has stops here, so painting a Full cell Full again neither
    // moves the shared counter nor touches the sprite.
    if (state_ == state) return;
    state_ = state;
    ++stateChanges_;
    ApplyStateLook();
}

void GridCell::ApplyStateLook() {
    // A cell object without a sprite still changes state; just the repaint is skipped.
    if (auto* sprite = gameObject().GetComponent<engine::Sprite>())
        sprite->texture =
            state_ == CellState::Full ? PaintedCellTexture(typeNumber) : CellTexture(typeNumber);
}

}  // namespace inkworm
