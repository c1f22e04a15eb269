// level_text.hpp: levels as text for the level tool and for tests: a drawing of the field and
// one JSON object a line, byte for byte the same on every platform (integers only, no locale).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "game/levels/coil_level.hpp"

namespace inkworm {

// "level N  WxH  snake S", then one line per row, y = 0 first, cells two characters wide
// and separated by a space: " ." no board cell, " 3" a board cell of colour 3, " c" a snake
// segment of colour 3 (a = 1 ... i = 9), "Hc" the head, "Tc" the tail, " ?" a code outside
// the record format.
std::string levelText(const CoilLevel& level);

// {"number":N,"width":W,"height":H,"field":[[row y=0],...],"snake":[[x,y,destX,destY],...]}
// with the snake from head to tail, and no newline.
std::string levelJson(const CoilLevel& level);

// The level tool's command line: FROM [TO] [--json] [--fresh].
struct LevelToolOptions {
    std::int32_t from = 0;
    std::int32_t to = 0;
    bool json = false;
    bool fresh = false;
};

// Makes levels FROM..TO in order, each handed to sink as its text (or JSON line) with a
// trailing newline. Levels 1 and 2 are the fixed tables. Without fresh they share one
// generator state as in the game (the colour count carries over); with fresh each starts
// from the state of a new process. Stops at the first level the sink refuses (false: a write
// failed) and returns false; true when every level was taken.
bool writeLevels(const LevelToolOptions& options,
                 const std::function<bool(std::string_view)>& sink);

}  // namespace inkworm
