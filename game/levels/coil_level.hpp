// coil_level.hpp: the level record handed from the generator to the board builder: the field
// of cell codes, the snake from head to tail, and the level number.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "game/levels/location.hpp"

namespace inkworm {

// Cell codes: 0 no board cell; 1..9 a board cell of that colour; 11 and above a square on
// which a snake segment of colour (code - 10) starts. 10 is never produced.
inline bool isBoardCode(std::int32_t code) {
    return code >= 1 && code <= 9;
}
inline bool isSnakeCode(std::int32_t code) {
    return code > 10;
}

// A width x height grid of cell codes indexed field[x][y], first dimension the width.
// Stored as one block, column after column, so a level costs one allocation.
class Field {
  public:
    Field() = default;
    Field(std::int32_t width, std::int32_t height)
        : width_(width > 0 && height > 0 ? width : 0),
          height_(width > 0 && height > 0 ? height : 0),
          cells_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0) {}

    std::int32_t width() const { return width_; }
    std::int32_t height() const { return height_; }
    bool contains(std::int32_t x, std::int32_t y) const {
        return x >= 0 && y >= 0 && x < width_ && y < height_;
    }

    std::span<std::int32_t> operator[](std::int32_t x) {
        return {cells_.data() + static_cast<std::size_t>(x) * static_cast<std::size_t>(height_),
                static_cast<std::size_t>(height_)};
    }
    std::span<const std::int32_t> operator[](std::int32_t x) const {
        return {cells_.data() + static_cast<std::size_t>(x) * static_cast<std::size_t>(height_),
                static_cast<std::size_t>(height_)};
    }

    friend bool operator==(const Field&, const Field&) = default;

  private:
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::vector<std::int32_t> cells_;
};

class CoilLevel {
  public:
    explicit CoilLevel(std::int32_t levelNumber) : number(levelNumber) {}

    // Both stay null until assigned. The board keeps the very snake list (not a copy).
    std::shared_ptr<Field> field;
    std::shared_ptr<LocationList> snake;
    std::int32_t number;
};

}  // namespace inkworm
