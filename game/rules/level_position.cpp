// level_position.cpp: building the start position of a level.
#include "game/rules/level_position.hpp"

#include <algorithm>

namespace inkworm::rules {

// Turns a generated field and its snake into the values Position::Make takes, and reads the
// generator's walk back out of the same snake. StartPosition measures the occupied area, checks
// the segments in head-first order, and then lays out the cell colours. Make has the last word on
// board size and on whether the chain holds together.
std::optional<Position> StartPosition(const Field& field, const LocationList& snake,
                                      std::string* error) {
    std::int32_t width = 0, height = 0;
    // The sizes are one past the largest occupied index, so a field whose furthest occupied square
    // is (4, 2) gives a board 5 wide and 3 high. Empty columns and rows before it are kept, which
    // leaves field coordinates valid as board coordinates.
    for (std::int32_t x = 0; x < field.width(); ++x)
        for (std::int32_t y = 0; y < field.height(); ++y)
            if (field[x][y] > 0) {
                width = std::max(width, x + 1);
                height = std::max(height, y + 1);
            }
    std::vector<Square> squares;
    std::vector<std::int32_t> segmentColours;
    for (const LocationPtr& location : snake) {
        if (!location) {
            if (error) *error = "a snake with an empty segment";
            return std::nullopt;
        }
        const Square s{location->vector.x, location->vector.y};
        if (!field.contains(s[0], s[1]) || !isSnakeCode(field[s[0]][s[1]])) {
            if (error)
                *error = "segment " + std::to_string(squares.size()) + " on " + SquareText(s) +
                         " stands on no snake square of the field";
            return std::nullopt;
        }
        squares.push_back(s);
        segmentColours.push_back(field[s[0]][s[1]] - 10);
    }
    std::vector<std::int32_t> colours(
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    for (std::int32_t x = 0; x < width; ++x)
        for (std::int32_t y = 0; y < height; ++y)
            if (isBoardCode(field[x][y]))
                colours[static_cast<std::size_t>(x) * static_cast<std::size_t>(height) +
                        static_cast<std::size_t>(y)] = field[x][y];
    // Make refuses a head that stands on no cell, so the head's square gets one here. The clamp
    // keeps its colour in 1 to 9, as 0 would mean no cell.
    if (!squares.empty()) {
        const Square head = squares.front();
        colours[static_cast<std::size_t>(head[0]) * static_cast<std::size_t>(height) +
                static_cast<std::size_t>(head[1])] = std::clamp(segmentColours.front(), 1, 9);
    }
    return Position::Make(width, height, std::move(colours), squares, std::move(segmentColours),
                          error);
}

std::vector<Square> SolutionWalk(const LocationList& snake) {
    std::vector<Square> walk;
    walk.reserve(snake.size());
    for (auto it = snake.rbegin(); it != snake.rend(); ++it)
        if (*it) walk.push_back({(*it)->destination.x, (*it)->destination.y});
    return walk;
}

}  // namespace inkworm::rules
