// grid_cell.hpp: one square of the board on screen: its painted look, its colour and its square.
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
    Square gridCoordinates{0, 0};
    void SetGridCoordinates(std::int32_t x, std::int32_t y) { gridCoordinates = {x, y}; }
    glm::vec2 GridCoordinates() const {
        return {static_cast<float>(gridCoordinates[0]), static_cast<float>(gridCoordinates[1])};
    }

    inkworm::Grid* grid = nullptr;

  protected:
    // A board cell shows the painted picture while Full; segments keep their own look.
    virtual void ApplyStateLook();

  private:
    CellState state_ = CellState::Empty;
    static inline std::uint64_t stateChanges_ = 0;
};

}  // namespace inkworm
