// keyed_draw.hpp: the look-ahead draws of the level generator. Why: a generated level's walk
// is a chain of steps that each wait on a draw; working out draws a few counter values ahead
// keeps the processor busy meanwhile. It gives exactly LevelBuilder::nextPseudoRandomFor's
// numbers on the same counter: tests/levels/keyed_draw_test.cpp holds the two equal.
#pragma once

#include <cstdint>

#include "game/levels/level_builder.hpp"
#include "game/levels/pseudorandom.hpp"

namespace inkworm::detail {

// r mod number for the counts that occur (1..4 candidates; 3, 4 or 6 colours) written as
// constants, so the compiler divides by multiplying; a count below 1 gives 0.
inline std::int32_t remainderOf(std::int32_t r, std::int32_t number) {
    switch (number) {
        case 1:
            return 0;
        case 2:
            return r % 2;
        case 3:
            return r % 3;
        case 4:
            return r % 4;
        case 6:
            return r % 6;
        default:
            return remainderOrZero(r, number);
    }
}

// The generator's own draws: the same numbers as LevelBuilder::nextPseudoRandomFor(number, key),
// counted on LevelBuilder::nextInt, with sqrt(key + 2) worked out once per level. Each draw
// taken also works out the one kAhead counter values further on. The walk is a chain of
// dependent steps that leaves the processor idle while it waits; a draw that no step depends
// on yet fills that time, so the walk costs little more than its draws. The counter only ever
// advances by one, so every value worked out ahead is the very one a later step, a retry or
// a colour takes; at most kAhead are left over when the level is done.
class KeyedDraw {
  public:
    explicit KeyedDraw(std::int32_t levelNum) : root_(pseudoRandomRoot(levelNum)) {
        std::int32_t counter = LevelBuilder::nextInt;
        for (auto& value : ahead_) value = drawAt(advanceCounter(counter));
        furthest_ = counter;
    }

    std::int32_t operator()(std::int32_t number) const { return remainderOf(next(), number); }

    // A draw mod count for count 1..4 (a step's candidates) without a branch on count:
    // r / count = (r * ceil(2^33 / count)) >> 33, exact for every r below 2^32.
    std::int32_t pick(int count) const {
        static constexpr std::uint64_t kReciprocal[5] = {0, 1ULL << 33, 1ULL << 32, 2863311531ULL,
                                                         1ULL << 31};
        const auto r = static_cast<std::uint64_t>(next());
        const std::uint64_t quotient = (r * kReciprocal[count]) >> 33;
        return static_cast<std::int32_t>(r - quotient * static_cast<std::uint64_t>(count));
    }

  private:
    static constexpr unsigned kAhead = 4;

    std::int32_t drawAt(std::int32_t counter) const {
        return pseudoRandomCut(pseudoRandomValueFromRoot(root_, counter));
    }

    std::int32_t next() const {
        advanceCounter(LevelBuilder::nextInt);
        std::int32_t& slot = ahead_[head_++ % kAhead];
        const std::int32_t value = slot;
        slot = drawAt(advanceCounter(furthest_));
        return value;
    }

    double root_;
    mutable std::int32_t ahead_[kAhead] = {};
    mutable unsigned head_ = 0;
    mutable std::int32_t furthest_ = 0;
};

}  // namespace inkworm::detail
