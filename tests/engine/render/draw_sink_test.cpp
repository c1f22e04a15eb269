// draw_sink_test.cpp: frame after frame, the kept walk-ordered items bring the sorted draw list
// up to date and say whether it changed, whatever came, went, moved or changed order.
#include "engine/render/draw_sink.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace engine {
namespace {

// An item by its order and texture; a frame is the items in walk order.
using Frame = std::vector<std::pair<int, std::string>>;

std::vector<DrawItem> StableSorted(const Frame& frame) {
    std::vector<DrawItem> items;
    for (const auto& [order, texture] : frame) {
        DrawItem& item = items.emplace_back();
        item.sortingOrder = order;
        item.texture = texture;
    }
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.sortingOrder < b.sortingOrder;
    });
    return items;
}

TEST(DrawSink, KeepsTheSortedListEqualToAFreshSortFrameAfterFrame) {
    const std::vector<std::vector<Frame>> runs = {
        // Unchanged, then one item changed in place, then back.
        {{{0, "a"}, {5, "b"}, {0, "c"}},
         {{0, "a"}, {5, "b"}, {0, "c"}},
         {{0, "a"}, {5, "B"}, {0, "c"}},
         {{0, "a"}, {5, "b"}, {0, "c"}}},
        // An item's order changes, so its place in the sorted list does.
        {{{0, "a"}, {5, "b"}, {0, "c"}}, {{0, "a"}, {-1, "b"}, {0, "c"}}},
        // Items come and go, at the end and in the middle; spare places are never taken for
        // last frame's items.
        {{{0, "a"}, {0, "b"}, {0, "c"}},
         {{0, "a"}, {0, "b"}},
         {{0, "a"}, {0, "b"}, {0, "c"}},
         {{0, "a"}, {0, "c"}, {0, "c"}},
         {},
         {{2, "x"}}},
        // An item changed in its place before an order changes further on; then the last
        // item goes while nothing else changes.
        {{{0, "a"}, {5, "b"}, {0, "c"}}, {{0, "A"}, {-1, "b"}, {0, "c"}}, {{0, "A"}, {-1, "b"}}},
        // Two items swap places in the walk with equal contents elsewhere.
        {{{1, "a"}, {2, "b"}}, {{2, "b"}, {1, "a"}}},
        // More orders than the counting pass takes, then one of them changed.
        {[] {
             Frame f;
             for (int i = 0; i < 90; ++i) f.push_back({(i * 37) % 80, std::to_string(i)});
             return f;
         }(),
         [] {
             Frame f;
             for (int i = 0; i < 90; ++i) f.push_back({(i * 37) % 80, std::to_string(i)});
             f[10].second = "changed";
             return f;
         }()},
    };
    for (std::size_t r = 0; r < runs.size(); ++r) {
        DrawBuffer buffer;
        std::vector<DrawItem> sorted;
        for (std::size_t f = 0; f < runs[r].size(); ++f) {
            const std::vector<DrawItem> before = sorted;
            buffer.Begin(sorted);
            for (const auto& [order, texture] : runs[r][f]) {
                DrawItem& item = buffer.Add();
                item.sortingOrder = order;
                item.texture = texture;
            }
            const bool changed = buffer.Finish();
            EXPECT_EQ(sorted, StableSorted(runs[r][f])) << "run " << r << " frame " << f;
            EXPECT_EQ(changed, sorted != before) << "run " << r << " frame " << f;
        }
    }
}

// The kept places are trusted only on the list the buffer last wrote: another list of the same
// length, or that list once its items were moved elsewhere, is ordered afresh.
TEST(DrawSink, OrdersAfreshAListItDidNotLeaveAsItIs) {
    const Frame frame = {{0, "a"}, {5, "b"}, {0, "c"}, {5, "d"}};
    auto fill = [&](DrawBuffer& buffer) {
        for (const auto& [order, texture] : frame) {
            DrawItem& item = buffer.Add();
            item.sortingOrder = order;
            item.texture = texture;
        }
    };
    DrawBuffer buffer;
    std::vector<DrawItem> sorted;
    buffer.Begin(sorted);
    fill(buffer);
    EXPECT_TRUE(buffer.Finish());

    std::vector<DrawItem> other(frame.size());  // as long, but not what the buffer wrote
    buffer.Begin(other);
    fill(buffer);
    EXPECT_TRUE(buffer.Finish());
    EXPECT_EQ(other, StableSorted(frame));

    std::reverse(other.begin(), other.end());
    other.reserve(frame.size() * 4);  // its items now live elsewhere
    buffer.Begin(other);
    fill(buffer);
    EXPECT_TRUE(buffer.Finish());
    EXPECT_EQ(other, StableSorted(frame));
}

// An item handed out again starts from the defaults, whatever the last one held.
TEST(DrawSink, EachItemStartsFromTheDefaults) {
    DrawBuffer buffer;
    std::vector<DrawItem> sorted;
    buffer.Begin(sorted);
    DrawItem& first = buffer.Add();
    first.kind = DrawItem::Kind::Text;
    first.text = "a long enough text to need memory of its own";
    first.points = {{1, 2}, {3, 4}};
    first.color = {0, 0, 0, 0};
    first.fontSize = 3;
    EXPECT_EQ(buffer.Add(), DrawItem{});
    buffer.Finish();
    ASSERT_EQ(sorted.size(), 2u);
    EXPECT_EQ(sorted[0].text, "a long enough text to need memory of its own");
    EXPECT_EQ(sorted[1], DrawItem{});
}

}  // namespace
}  // namespace engine
