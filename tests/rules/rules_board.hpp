// rules_board.hpp: small positions for the rules tests, drawn as text: rows from the top, a
// digit is a cell of that colour, '.' a square without a cell.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/rules/position.hpp"

namespace inkworm::rules {

// `snake` head first; every segment gets colour `segmentColour` unless `colours` says.
inline Position Drawn(const std::vector<std::string>& rows, const std::vector<Square>& snake,
                      std::vector<std::int32_t> colours = {}) {
    const auto height = static_cast<std::int32_t>(rows.size());
    const auto width = static_cast<std::int32_t>(rows.front().size());
    std::vector<std::int32_t> cells(static_cast<std::size_t>(width * height), 0);
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x) {
            const char c =
                rows[static_cast<std::size_t>(height - 1 - y)][static_cast<std::size_t>(x)];
            if (c >= '1' && c <= '9') cells[static_cast<std::size_t>(x * height + y)] = c - '0';
        }
    if (colours.empty()) colours.assign(snake.size(), 1);
    std::string error;
    auto p = Position::Make(width, height, cells, snake, colours, &error);
    EXPECT_TRUE(p) << error;
    return p ? *p : Position{};
}

}  // namespace inkworm::rules
