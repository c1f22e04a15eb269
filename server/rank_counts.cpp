// rank_counts.cpp: the two-level Fenwick tree of players per level.
#include "server/rank_counts.hpp"

#include <algorithm>

namespace inkworm::rank {

// Counts players in two layers of Fenwick trees, one over the totals of blocks and one inside each
// block in use. Add changes both layers and total_ together, and Above subtracts the two prefix
// sums from total_, so all three must stay in step. Blocks are allocated on their first Add.
RankCounts::RankCounts() : blocks_(kBlocks + 1, 0), levels_(kBlocks) {}

std::int64_t RankCounts::Prefix(const std::int64_t* tree, std::size_t count) {
    std::int64_t sum = 0;
    for (std::size_t i = count; i > 0; i -= i & (~i + 1)) sum += tree[i];
    return sum;
}

void RankCounts::Bump(std::int64_t* tree, std::size_t size, std::size_t index, std::int64_t delta) {
    // The index must be at least 1: 0 has no lowest set bit, so i would never move.
    for (std::size_t i = index; i <= size; i += i & (~i + 1)) tree[i] += delta;
}

void RankCounts::Add(std::int32_t level, std::int64_t delta) {
    if (level < 1 || delta == 0) return;
    const auto value = static_cast<std::size_t>(std::min(level, kMaxLevel));
    const std::size_t block = value >> kBlockBits;
    const std::size_t offset = value & (kBlockSize - 1);
    if (!levels_[block]) levels_[block] = std::make_unique<Block>(Block{});
    Bump(levels_[block]->data(), kBlockSize, offset + 1, delta);
    Bump(blocks_.data(), kBlocks, block + 1, delta);
    total_ += delta;
}

void RankCounts::Clear() {
    std::fill(blocks_.begin(), blocks_.end(), 0);
    for (auto& b : levels_) b.reset();
    total_ = 0;
}

std::int64_t RankCounts::Above(std::int32_t level) const {
    if (level < 1) return total_;
    if (level >= kMaxLevel) return 0;
    const auto value = static_cast<std::size_t>(level);
    const std::size_t block = value >> kBlockBits;
    const std::size_t offset = value & (kBlockSize - 1);
    // Players at or below `level`: whole blocks below, then this block up to the level.
    std::int64_t atOrBelow = Prefix(blocks_.data(), block);
    if (levels_[block]) atOrBelow += Prefix(levels_[block]->data(), offset + 1);
    return total_ - atOrBelow;
}

}  // namespace inkworm::rank
