// level_check.hpp: checks shared by the level tests: the record format and that leading the
// head along the generator's walk solves the level.
#pragma once

#include <cstdlib>
#include <set>
#include <string>
#include <utility>

#include "game/levels/coil_level.hpp"

namespace inkworm {

inline bool sharesEdge(Vec2i a, Vec2i b) {
    return std::abs(a.x - b.x) + std::abs(a.y - b.y) == 1;
}

// The first fault found, or empty when the level is sound.
inline std::string levelFault(const CoilLevel& level) {
    if (!level.field || !level.snake) return "no field or snake";
    const Field& field = *level.field;
    const LocationList& snake = *level.snake;
    const int n = static_cast<int>(snake.size());
    if (n == 0) return "empty snake";
    int boardCells = 0;
    int snakeCells = 0;
    for (int x = 0; x < field.width(); ++x) {
        for (int y = 0; y < field.height(); ++y) {
            const int code = field[x][y];
            if (code == 10 || code < 0 || code > 19) return "bad code " + std::to_string(code);
            boardCells += isBoardCode(code);
            snakeCells += isSnakeCode(code);
        }
    }
    if (boardCells != n) return "board cells " + std::to_string(boardCells) + " != segments";
    if (snakeCells != n) return "snake cells " + std::to_string(snakeCells) + " != segments";
    for (int x = 0, any = 0; x < field.width(); x += std::max(1, field.width() - 1), any = 0) {
        for (int y = 0; y < field.height(); ++y) any |= field[x][y];
        if (!any) return "outer column " + std::to_string(x) + " is empty";
    }
    for (int y = 0, any = 0; y < field.height(); y += std::max(1, field.height() - 1), any = 0) {
        for (int x = 0; x < field.width(); ++x) any |= field[x][y];
        if (!any) return "outer row " + std::to_string(y) + " is empty";
    }
    std::set<std::pair<int, int>> destinations;
    for (int k = 0; k < n; ++k) {
        const Vec2i at = snake[k]->vector;
        const Vec2i to = snake[k]->destination;
        const std::string seg = "segment " + std::to_string(k) + ": ";
        if (!field.contains(at.x, at.y) || !isSnakeCode(field[at.x][at.y]))
            return seg + "not on a snake cell";
        if (k + 1 < n && !sharesEdge(at, snake[k + 1]->vector)) return seg + "apart from the next";
        // The solution: the head enters at the walk's first cell (the tail's destination)
        // and follows the destinations back to its own; then segment k rests on its own.
        if (!field.contains(to.x, to.y) || !isBoardCode(field[to.x][to.y]))
            return seg + "destination is not a board cell";
        if (field[to.x][to.y] != field[at.x][at.y] - 10) return seg + "destination colour differs";
        if (k + 1 < n && !sharesEdge(to, snake[k + 1]->destination))
            return seg + "destination apart from the next";
        destinations.insert({to.x, to.y});
    }
    if (static_cast<int>(destinations.size()) != n) return "destinations repeat";
    if (!sharesEdge(snake[0]->vector, snake[n - 1]->destination))
        return "head does not touch the walk's first cell";
    return {};
}

}  // namespace inkworm
