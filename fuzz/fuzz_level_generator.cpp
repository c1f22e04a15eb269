// fuzz_level_generator.cpp: the level generator over arbitrary 32-bit level numbers and draw
// counters: it ends, and the level is whole (a segment per board cell, a connected snake that
// solves the board).
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/fuzz_check.hpp"
#include "game/levels/level_builder.hpp"
#include "tests/levels/level_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::int32_t number = 0;
    std::int32_t counter = 0;
    std::memcpy(&number, data, std::min<std::size_t>(size, 4));
    if (size > 4) std::memcpy(&counter, data + 4, std::min<std::size_t>(size - 4, 4));
    inkworm::LevelBuilder::MAX_COLORS = 6;
    auto level = size > 4 ? inkworm::LevelBuilder::buildLevel(number, counter)
                          : inkworm::LevelBuilder::buildLevel(number);
    FUZZ_CHECK(level);
    const std::string fault = inkworm::levelFault(*level);
    if (!fault.empty()) {
        std::fprintf(stderr, "level %d (counter %d): %s\n", number, counter, fault.c_str());
        std::abort();
    }
    return 0;
}
