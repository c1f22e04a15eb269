// segment_block_test.cpp: entries carved from one segment block live and die one by one, as
// entries of their own (std::make_shared) do, and the block goes with the last of them; and a
// generated level's entries outlive the level and each other. (Under the sanitizer build a
// block freed too early or never shows up as an error or a leak.)
#include "game/levels/segment_block.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/levels/level_builder.hpp"

namespace inkworm {
namespace {

using detail::SegmentAllocator;
using detail::SegmentBlock;

TEST(SegmentBlock, EntriesLiveAndDieOneByOneAndTheBlockHoldsWhatItWasSizedFor) {
    // The order in which the three owners let go: first, middle, last, and reversed.
    for (const std::vector<int>& order : {std::vector<int>{0, 1, 2}, {1, 2, 0}, {2, 1, 0}}) {
        const SegmentAllocator<Location> alloc(SegmentBlock::create(3));
        std::vector<std::shared_ptr<Location>> entries;
        for (int k = 0; k < 3; ++k)
            entries.push_back(std::allocate_shared<Location>(alloc, Vec2i{k, 0}, Vec2i{0, k}));
        EXPECT_THROW(std::allocate_shared<Location>(alloc, Vec2i{9, 9}), std::bad_alloc);
        std::vector<std::weak_ptr<Location>> watch(entries.begin(), entries.end());
        for (std::size_t i = 0; i < order.size(); ++i) {
            entries[static_cast<std::size_t>(order[i])].reset();
            for (std::size_t j = 0; j < order.size(); ++j) {
                const int k = order[j];
                const auto& w = watch[static_cast<std::size_t>(k)];
                ASSERT_EQ(w.expired(), j <= i) << "entry " << k << " after " << i + 1 << " let go";
                if (auto alive = w.lock()) {
                    EXPECT_EQ(alive->vector, (Vec2i{k, 0}));
                }
            }
        }
    }
}

TEST(SegmentBlock, GeneratedEntriesOutliveTheirLevel) {
    LevelBuilder::resetState();
    auto level = LevelBuilder::buildLevel(400);
    ASSERT_GE(level->snake->size(), 3u);
    const Location head = *level->snake->front();
    const Location tail = *level->snake->back();
    std::shared_ptr<Location> kept = level->snake->back();
    std::weak_ptr<Location> front = level->snake->front();
    level.reset();
    EXPECT_TRUE(front.expired());
    EXPECT_EQ(kept->vector, tail.vector);
    EXPECT_EQ(kept->destination, tail.destination);
    EXPECT_NE(kept->vector, head.vector);
}

}  // namespace
}  // namespace inkworm
