// rank_counts.hpp: how many players stand on each level, kept so that "how many players are
// higher than level L" costs a few dozen steps whatever the number of players.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "server/rank_api.hpp"

namespace inkworm::rank {

// Levels run from 1 to kMaxLevel. A Fenwick tree over blocks of 256 levels covers the range in
// 128 KB; a block that holds a player gets a Fenwick tree of its own levels (2 KB), so memory
// follows the levels in use and stays under 34 MB however the levels are scattered. A level
// above the range (stored before it was bounded) counts as the top level. Not thread-safe:
// the caller locks.
class RankCounts {
  public:
    RankCounts();

    // Adds `delta` players (negative to remove) at `level`.
    void Add(std::int32_t level, std::int64_t delta);
    void Clear();

    std::int64_t Total() const { return total_; }
    // Players whose level is above `level`.
    std::int64_t Above(std::int32_t level) const;
    // The answer's figures for a player at `level`: all players, and one more than the
    // players above (the player's own place in the order).
    std::int64_t PlayersAhead(std::int32_t level) const { return Above(level) + 1; }

  private:
    static constexpr int kBlockBits = 8;
    static constexpr std::size_t kBlockSize = std::size_t{1} << kBlockBits;
    static constexpr std::size_t kBlocks = (static_cast<std::size_t>(kMaxLevel) >> kBlockBits) + 1;

    using Block = std::array<std::int64_t, kBlockSize + 1>;
    // The sum of the first `count` entries of a 1-based Fenwick tree.
    static std::int64_t Prefix(const std::int64_t* tree, std::size_t count);
    static void Bump(std::int64_t* tree, std::size_t size, std::size_t index, std::int64_t delta);

    std::vector<std::int64_t> blocks_;  // Fenwick over block totals, 1-based
    std::vector<std::unique_ptr<Block>> levels_;
    std::int64_t total_ = 0;
};

}  // namespace inkworm::rank
