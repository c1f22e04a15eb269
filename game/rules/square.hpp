// square.hpp: a square of the board (x, y) and the four directions a snake's end can step in.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace inkworm {

// A square (x, y) of the board; x is the column, y the row (up is +1).
using Square = std::array<std::int32_t, 2>;

// Squares that share an edge.
inline bool SideNeighbours(const Square& a, const Square& b) {
    const std::int32_t dx = a[0] - b[0], dy = a[1] - b[1];
    return (dx == 0 && (dy == 1 || dy == -1)) || (dy == 0 && (dx == 1 || dx == -1));
}

inline Square Plus(const Square& a, const Square& b) {
    return {a[0] + b[0], a[1] + b[1]};
}

inline Square Minus(const Square& a, const Square& b) {
    return {a[0] - b[0], a[1] - b[1]};
}

// "(x,y)", for diagnostics and failure reports.
std::string SquareText(const Square& s);

namespace rules {

inline constexpr Square kLeft{-1, 0};
inline constexpr Square kRight{1, 0};
inline constexpr Square kUp{0, 1};
inline constexpr Square kDown{0, -1};
inline constexpr std::array<Square, 4> kDirections{kLeft, kRight, kUp, kDown};

// One of the four unit steps.
inline bool IsDirection(const Square& d) {
    return (d[0] == 0) != (d[1] == 0) && d[0] >= -1 && d[0] <= 1 && d[1] >= -1 && d[1] <= 1;
}

}  // namespace rules
}  // namespace inkworm
