// keyed_draw.hpp: the look-ahead draws of the level generator. Why: a generated level's walk
// is a chain of steps that each wait on a draw; working out draws a few counter values ahead
// keeps the processor busy meanwhile. It gives exactly LevelBuilder::nextPseudoRandomFor's
// numbers on the same counter: tests/levels/keyed_draw_test.cpp holds the two equal.
#pragma once

#include <cassert>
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
// counted from LevelBuilder::nextInt, with sqrt(key + 2) worked out once per level. The
// counter is kept here and handed back by counter(); the generator stores it in nextInt when
// the level is done.
//
// The walk is a chain of dependent steps that leaves the processor idle while it waits; a
// draw that no step depends on yet fills that time. So each walk draw (pick) also works out
// the one kAhead counter values further on. The counter only ever advances by one, so every
// value worked out ahead is the very one a later draw takes. The colour draws (operator())
// depend on nothing: they take what is left ahead and then draw directly, so no draw is worked
// out for nothing once the colours begin.
class KeyedDraw {
  public:
    explicit KeyedDraw(std::int32_t levelNum) : root_(pseudoRandomRoot(levelNum)) {
        counter_ = LevelBuilder::nextInt;
        std::int32_t counter = counter_;
        for (auto& value : ahead_) value = drawAt(advanceCounter(counter));
    }

    // A draw mod count for count 1..4 (a step's candidates) without a branch on count:
    // r / count = (r * ceil(2^33 / count)) >> 33, exact for every r below 2^32.
    std::int32_t pick(int count) {
        static constexpr std::uint64_t kReciprocal[5] = {0, 1ULL << 33, 1ULL << 32, 2863311531ULL,
                                                         1ULL << 31};
        assert(left_ == kAhead);
        const auto r = static_cast<std::uint64_t>(ahead_[head_ % kAhead]);
        const std::uint64_t quotient = (r * kReciprocal[count]) >> 33;
        const auto chosen =
            static_cast<std::int32_t>(r - quotient * static_cast<std::uint64_t>(count));
        // The slot just taken gets the draw kAhead further on; worked out after the pick, so
        // little else is held across it.
        ahead_[head_++ % kAhead] = drawAt(static_cast<std::int32_t>(
            static_cast<std::uint32_t>(counter_) + (kAhead + 1)));  // wraps as the counter does
        advanceCounter(counter_);
        return chosen;
    }

    // A draw mod number (0 for a number below 1). Once one is taken, pick is not called again.
    std::int32_t operator()(std::int32_t number) { return remainderOf(nextDirect(), number); }

    // out[0..count) = count draws mod number, as count calls of operator() give them, with the
    // choice of divisor made once.
    void fill(std::int32_t number, int* out, int count) {
        switch (number) {
            case 3:
                for (int k = 0; k < count; ++k) out[k] = nextDirect() % 3;
                break;
            case 4:
                for (int k = 0; k < count; ++k) out[k] = nextDirect() % 4;
                break;
            case 6:
                for (int k = 0; k < count; ++k) out[k] = nextDirect() % 6;
                break;
            default:
                for (int k = 0; k < count; ++k) out[k] = (*this)(number);
        }
    }

    // The counter of the last draw taken.
    std::int32_t counter() const { return counter_; }

  private:
    static constexpr unsigned kAhead = 4;

    std::int32_t drawAt(std::int32_t counter) const {
        return pseudoRandomCut(pseudoRandomValueFromRoot(root_, counter));
    }

    std::int32_t nextDirect() {
        advanceCounter(counter_);
        if (left_ > 0) {
            --left_;
            return ahead_[head_++ % kAhead];
        }
        return drawAt(counter_);
    }

    double root_;
    std::int32_t counter_;
    std::int32_t ahead_[kAhead] = {};
    unsigned head_ = 0;
    unsigned left_ = kAhead;  // values worked out ahead and not yet taken
};

}  // namespace inkworm::detail
