// level_numbers.hpp: the range of level numbers and the level that follows a won one.
#pragma once

#include <cstdint>
#include <limits>

namespace inkworm {

// Levels run from 1 to the highest 32-bit number; every one of them can be generated.
inline constexpr std::int32_t kFirstLevel = 1;
inline constexpr std::int32_t kLastLevel = std::numeric_limits<std::int32_t>::max();

// The level stored after `won` is won. The last level is followed by itself: counting on would
// wrap to a negative number, which the player data reads back as level 1, and starting over at
// level 3 would show the player a level number far below the one just won.
constexpr std::int32_t NextLevel(std::int32_t won) {
    return won < kLastLevel ? won + 1 : kLastLevel;
}

}  // namespace inkworm
