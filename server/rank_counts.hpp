// rank_counts.hpp: how many players stand on each level, kept so that "how many players are
// higher than level L" costs a few dozen steps whatever the number of players or levels.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace inkworm::rank {

// Levels run from 1 to 2^31-1. A Fenwick tree over blocks of 4096 levels covers the whole range
// in 4 MB; each block that holds a player gets a Fenwick tree of its own levels (32 KB), so the
// memory follows the levels in use, not the range. Not thread-safe: the caller locks.
class RankCounts {
  public:
    RankCounts();

    // Adds `delta` players (negative to remove) at `level` (1..2^31-1).
    void Add(std::int32_t level, std::int64_t delta);
    void Clear();

    std::int64_t Total() const { return total_; }
    // Players whose level is above `level`.
    std::int64_t Above(std::int32_t level) const;
    // The answer's figures for a player at `level`: all players, and one more than the
    // players above (the player's own place in the order).
    std::int64_t PlayersAhead(std::int32_t level) const { return Above(level) + 1; }

  private:
    static constexpr int kBlockBits = 12;
    static constexpr std::size_t kBlockSize = std::size_t{1} << kBlockBits;
    static constexpr std::size_t kBlocks = std::size_t{1} << (31 - kBlockBits);

    using Block = std::array<std::int64_t, kBlockSize + 1>;
    // Players at levels below `level` within its block, or in all blocks below `block`.
    static std::int64_t Prefix(const std::int64_t* tree, std::size_t size, std::size_t count);
    static void Bump(std::int64_t* tree, std::size_t size, std::size_t index, std::int64_t delta);

    std::vector<std::int64_t> blocks_;  // Fenwick over block totals, 1-based
    std::vector<std::unique_ptr<Block>> levels_;
    std::int64_t total_ = 0;
};

}  // namespace inkworm::rank
