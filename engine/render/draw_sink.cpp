// draw_sink.cpp: the kept, walk-ordered item lists and their ordering into the draw list.
#include "engine/render/draw_sink.hpp"

#include <algorithm>
#include <numeric>
#include <utility>

namespace engine {

DrawItem& DrawBuffer::Add() {
    if (pending_) Commit();
    pending_ = true;
    next_.Reset();
    return next_;
}

void DrawBuffer::Begin() {
    count_ = 0;
    pending_ = false;
    changed_.clear();
    reorder_ = false;
}

void DrawBuffer::Commit() {
    pending_ = false;
    const std::size_t at = count_++;
    if (at == items_.size()) {
        items_.push_back(next_);
        reorder_ = true;
        return;
    }
    DrawItem& kept = items_[at];
    // Beyond the last frame's count the kept item is a spare from an earlier frame.
    if (at < lastCount_ && kept == next_) return;
    if (at >= lastCount_ || kept.sortingOrder != next_.sortingOrder) reorder_ = true;
    std::swap(kept, next_);  // both keep their memory for the frames to come
    changed_.push_back(static_cast<std::uint32_t>(at));
}

bool DrawBuffer::Finish(std::vector<DrawItem>& sorted) {
    if (pending_) Commit();
    if (count_ != lastCount_) reorder_ = true;
    lastCount_ = count_;
    // The places from the last reorder hold while no order changed and nothing came or went,
    // and while `sorted` is the list this buffer last wrote.
    if (reorder_ || sorted.size() != count_) return Reorder(sorted);
    for (std::uint32_t at : changed_) sorted[placeOf_[at]] = items_[at];
    return !changed_.empty();
}

// Orders the items by sortingOrder, keeping walk order within an order, in linear time: a
// scene uses a handful of distinct orders, so each item's place is its order's start plus the
// items of that order before it. Items come in runs of one order (a tile map's cells, a
// snake's segments), so the lookups are made once per run.
bool DrawBuffer::Reorder(std::vector<DrawItem>& sorted) {
    const std::size_t n = count_;
    bool changed = sorted.size() != n;
    placeOf_.resize(n);
    sorted.resize(n);
    if (n == 0) return changed;
    constexpr std::size_t kMostOrders = 64;
    std::vector<int>& orders = orders_;
    orders.clear();
    bool many = false;
    int last = items_[0].sortingOrder;
    orders.push_back(last);
    for (std::size_t i = 0; i < n && !many; ++i) {
        if (items_[i].sortingOrder == last) continue;
        last = items_[i].sortingOrder;
        auto at = std::lower_bound(orders.begin(), orders.end(), last);
        if (at != orders.end() && *at == last) continue;
        if (orders.size() == kMostOrders) many = true;
        orders.insert(at, last);
    }
    if (many) {
        // Past a handful of orders: a stable sort of the places.
        std::vector<std::uint32_t> byOrder(n);
        std::iota(byOrder.begin(), byOrder.end(), 0u);
        std::stable_sort(byOrder.begin(), byOrder.end(), [&](std::uint32_t a, std::uint32_t b) {
            return items_[a].sortingOrder < items_[b].sortingOrder;
        });
        for (std::size_t k = 0; k < n; ++k) placeOf_[byOrder[k]] = static_cast<std::uint32_t>(k);
    } else {
        std::vector<std::uint32_t>& start = start_;
        start.assign(orders.size(), 0);
        // placeOf_ holds each item's order index first, then its place.
        std::size_t bucket = 0;
        last = orders.front();
        for (std::size_t i = 0; i < n; ++i) {
            if (items_[i].sortingOrder != last) {
                last = items_[i].sortingOrder;
                bucket = static_cast<std::size_t>(
                    std::lower_bound(orders.begin(), orders.end(), last) - orders.begin());
            }
            placeOf_[i] = static_cast<std::uint32_t>(bucket);
            ++start[bucket];
        }
        std::uint32_t first = 0;
        for (std::uint32_t& s : start) first += std::exchange(s, first);
        for (std::size_t i = 0; i < n; ++i) placeOf_[i] = start[placeOf_[i]]++;
    }
    // Items that only moved in the walk may land where equal ones stood.
    for (std::size_t i = 0; i < n; ++i) {
        DrawItem& place = sorted[placeOf_[i]];
        if (place == items_[i]) continue;
        place = items_[i];
        changed = true;
    }
    return changed;
}

}  // namespace engine
