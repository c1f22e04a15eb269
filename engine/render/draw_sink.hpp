// draw_sink.hpp: where renderers put the frame's items. Each list keeps its items in the order
// the walk makes them from one frame to the next, and each new item is compared with the one
// it takes the place of: an unchanged frame is known without comparing whole lists, only the
// items that changed are copied into the sorted draw list, and no item's strings are made anew.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/render/draw_list.hpp"

namespace engine {

class DrawBuffer {
  public:
    // A default item to fill; it takes the next place once the renderer asks for another or
    // the walk ends. Valid until the next Add.
    DrawItem& Add();

    // Frame by frame, from the draw-list builder.
    void Begin();
    // Brings `sorted` (this list's items ordered by sortingOrder, stable in walk order) up to
    // date with this frame's items; says whether it changed.
    bool Finish(std::vector<DrawItem>& sorted);

  private:
    void Commit();
    bool Reorder(std::vector<DrawItem>& sorted);

    std::vector<DrawItem> items_;  // walk order; [0, count_) are this frame's so far
    std::size_t count_ = 0;
    std::size_t lastCount_ = 0;           // the items of the frame before
    std::vector<std::uint32_t> placeOf_;  // each walk place's index in the sorted list
    std::vector<std::uint32_t> changed_;  // walk places whose item changed this frame
    bool reorder_ = false;                // an order changed, or an item came or went
    std::vector<int> orders_;             // Reorder's scratch, kept
    std::vector<std::uint32_t> start_;
    DrawItem next_;  // the item being filled
    bool pending_ = false;
};

struct DrawSink {
    DrawBuffer world;    // world units seen through the camera
    DrawBuffer overlay;  // screen pixels
};

}  // namespace engine
