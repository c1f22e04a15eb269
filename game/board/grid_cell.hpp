// grid_cell.hpp: one square of the board: its painted state, its colour and its square, and
// the shared square arrays that the snake's bookkeeping keys by identity.
#pragma once

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/core/component.hpp"
#include "game/rules/square.hpp"

namespace inkworm {

class Grid;

// A square array that several owners share: the snake's entries are compared by this
// pointer, not by the square it holds.
using SquareRef = std::shared_ptr<Square>;

inline SquareRef NewSquare(std::int32_t x, std::int32_t y) {
    return std::make_shared<Square>(Square{x, y});
}

enum class CellState : std::int32_t { Empty = 0, Full = 1 };

class GridCell : public engine::Component {
  public:
    CellState State() const { return state_; }
    void SetState(CellState state);
    // How many times any cell's state changed: who counts painted cells need count again only
    // when this moved.
    static std::uint64_t StateChanges() { return stateChanges_; }

    std::int32_t typeNumber = 0;
    std::int32_t TypeNumber() const { return typeNumber; }

    // The cell's square; a new cell stands on (0, 0).
    SquareRef m_gridCoordinates = NewSquare(0, 0);
    // Gives the cell a new square array (earlier holders of the old one keep theirs).
    void SetGridСoordinates(std::int32_t x, std::int32_t y);
    glm::vec2 GridСoordinates() const {
        return {static_cast<float>((*m_gridCoordinates)[0]),
                static_cast<float>((*m_gridCoordinates)[1])};
    }

    inkworm::Grid* Grid = nullptr;

  protected:
    // A board cell shows the painted picture while Full; segments keep their own look.
    virtual void ApplyStateLook();

  private:
    CellState state_ = CellState::Empty;
    static inline std::uint64_t stateChanges_ = 0;
};

}  // namespace inkworm
