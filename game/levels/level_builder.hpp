// level_builder.hpp: turns a level number into a level: fixed tables for levels 1 and 2, a
// deterministic self-avoiding walk for every other number, the snake coiled around it.
#pragma once

#include <cstdint>
#include <memory>

#include "game/levels/coil_level.hpp"
#include "game/levels/location.hpp"
#include "game/levels/pseudorandom.hpp"

namespace inkworm {

class LevelBuilder {
  public:
    // The generator's own copy of the number source.
    static std::int32_t getNextPseudoRandInt(std::int32_t key) {
        return pseudoRandomDraw(key, advanceCounter(nextInt));
    }
    // Callers pass number >= 1; a smaller one gives 0 rather than dividing by zero.
    static std::int32_t nextPseudoRandomFor(std::int32_t number, std::int32_t level) {
        return remainderOrZero(getNextPseudoRandInt(level), number);
    }

    // Generates level levelNum from counter 0.
    static std::shared_ptr<CoilLevel> buildLevel(std::int32_t levelNum);
    // Generates level levelNum with the draw counter starting at nextIntCur; a walk too short
    // for the level's limits is walked again from where the counter stands.
    static std::shared_ptr<CoilLevel> buildLevel(std::int32_t levelNum, std::int32_t nextIntCur);
    static std::shared_ptr<CoilLevel> buildFirstLevel();
    static std::shared_ptr<CoilLevel> buildSecondLevel();
    // The level played as number: the fixed tables for 1 and 2, the generator for every other
    // number. The game, the level tool and the bot all choose through here.
    static std::shared_ptr<CoilLevel> levelFor(std::int32_t number);
    // Puts the process-wide state below (draw counter, colour count) back as a new process
    // starts with it.
    static void resetState() {
        nextInt = 0;
        MAX_COLORS = 6;
    }

    // One step of the walk from curPosition over the scratch field (0 = not visited), or null
    // when no neighbour may be taken. curWidth, curHeight, curHeightMin, curHeightMax are not
    // read. Squares outside the field count as visited.
    static std::shared_ptr<Location> getNextLocation(
        const Field& field, const Location& curPosition, std::int32_t curWidth,
        std::int32_t curHeight, std::int32_t curWidthMin, std::int32_t curWidthMax,
        std::int32_t curHeightMin, std::int32_t curHeightMax, std::int32_t maxWidth,
        std::int32_t maxHeight, std::int32_t levelNum);

    static std::int32_t getMaxWidthFor(std::int32_t levelNum);
    static std::int32_t getMaxHeightFor(std::int32_t levelNum);

    // One colour draw, 1..MAX_COLORS; lowers MAX_COLORS to 3 or 4 for levels divisible by 3
    // or 4, for the rest of the process.
    static std::int32_t generateColor(std::int32_t levelNum);

    // Check routine: generates levels 1..20 and 1 again, returns the generated level 2.
    static std::shared_ptr<CoilLevel> buildLevelTest();

    // Process-wide: the draw counter and the colour count (6 at start, never set back).
    static inline std::int32_t nextInt = 0;
    static inline std::int32_t MAX_COLORS = 6;

    // How many times the last buildLevel walked again; only for tests and tools to observe.
    static inline std::int32_t lastRetryCount = 0;
    // Walks are retried at most this often. Past it the last walk is kept even though it is
    // short: the level is smaller than its band asks but still whole and solvable, and no
    // level number can spin forever. Levels 3..3000 need at most 33 retries.
    static constexpr std::int32_t kMaxRetries = 1000;
};

}  // namespace inkworm
