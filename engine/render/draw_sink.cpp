// draw_sink.cpp: the items written at their kept places in the sorted draw list, and the list
// ordered afresh when that cannot be.
#include "engine/render/draw_sink.hpp"

#include <algorithm>
#include <numeric>
#include <utility>

#include "engine/core/read_ahead.hpp"

namespace engine {

DrawItem& DrawBuffer::Add() {
    if (pending_) Commit();
    pending_ = true;
    next_.Reset();
    return next_;
}

void DrawBuffer::Begin(std::vector<DrawItem>& sorted) {
    sorted_ = &sorted;
    count_ = 0;
    pending_ = false;
    changed_ = false;
    inPlace_ = 0;
    // The kept places hold only on the list this buffer last wrote, as it left it.
    reorder_ = &sorted != wrote_ || sorted.data() != wroteData_ || sorted.size() != lastCount_;
}

void DrawBuffer::Commit() {
    pending_ = false;
    const std::size_t at = count_++;
    if (!reorder_) {
        if (at < lastCount_) {
            // The walk reaches the kept items out of the list's order: ask ahead for them.
            if (at + 8 < lastCount_)
                ReadAheadBytes(&(*sorted_)[placeOf_[at + 8]], sizeof(DrawItem));
            DrawItem& place = (*sorted_)[placeOf_[at]];
            if (place.sortingOrder == next_.sortingOrder) {
                if (place == next_) return;
                std::swap(place, next_);  // both keep their memory for the frames to come
                changed_ = true;
                return;
            }
        }
        // An order changed or an item came: this one and the rest wait for Reorder.
        reorder_ = true;
        inPlace_ = at;
    }
    if (at < walk_.size()) {
        std::swap(walk_[at], next_);
    } else {
        walk_.resize(at);
        walk_.push_back(next_);
    }
}

bool DrawBuffer::Finish() {
    if (pending_) Commit();
    bool changed = changed_;
    if (!reorder_ && count_ != lastCount_) {  // items went at the end
        reorder_ = true;
        inPlace_ = count_;
    }
    if (reorder_) changed = Reorder() || changed;
    lastCount_ = count_;
    wrote_ = sorted_;
    wroteData_ = sorted_->data();
    sorted_ = nullptr;
    return changed;
}

// Orders the items by sortingOrder, keeping walk order within an order, in linear time: a
// scene uses a handful of distinct orders, so each item's place is its order's start plus the
// items of that order before it. Items come in runs of one order (a tile map's cells, a
// snake's segments), so the lookups are made once per run.
bool DrawBuffer::Reorder() {
    std::vector<DrawItem>& sorted = *sorted_;
    const std::size_t n = count_;
    // The items written at their places join the rest in walk order, copied so that the list
    // still holds what it held for the comparison below.
    if (walk_.size() < n) walk_.resize(n);
    for (std::size_t i = 0; i < inPlace_; ++i) walk_[i] = sorted[placeOf_[i]];
    bool changed = sorted.size() != n;
    placeOf_.resize(n);
    sorted.resize(n);
    if (n == 0) return changed;
    constexpr std::size_t kMostOrders = 64;
    std::vector<int>& orders = orders_;
    orders.clear();
    bool many = false;
    int last = walk_[0].sortingOrder;
    orders.push_back(last);
    for (std::size_t i = 0; i < n && !many; ++i) {
        if (walk_[i].sortingOrder == last) continue;
        last = walk_[i].sortingOrder;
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
            return walk_[a].sortingOrder < walk_[b].sortingOrder;
        });
        for (std::size_t k = 0; k < n; ++k) placeOf_[byOrder[k]] = static_cast<std::uint32_t>(k);
    } else {
        std::vector<std::uint32_t>& start = start_;
        start.assign(orders.size(), 0);
        // placeOf_ holds each item's order index first, then its place.
        std::size_t bucket = 0;
        last = orders.front();
        for (std::size_t i = 0; i < n; ++i) {
            if (walk_[i].sortingOrder != last) {
                last = walk_[i].sortingOrder;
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
    // Items that only moved in the walk may land where equal ones stood. Each place is filled
    // once, so the walk's copy can take what the place held.
    for (std::size_t i = 0; i < n; ++i) {
        DrawItem& place = sorted[placeOf_[i]];
        if (place == walk_[i]) continue;
        std::swap(place, walk_[i]);
        changed = true;
    }
    return changed;
}

}  // namespace engine
