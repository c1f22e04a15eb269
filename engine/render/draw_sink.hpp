// draw_sink.hpp: where renderers put the frame's items. Each list remembers where every item of
// the walk sat in the sorted draw list the frame before, and each new item is compared with the
// one at its place there: an unchanged frame is known without comparing whole lists, a changed
// item is written straight into its place, and no item's strings are made anew. Only when an
// order changes or an item comes or goes is the list ordered afresh.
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

    // Frame by frame, from the draw-list builder: the walk's items go into `sorted` (this
    // list's items ordered by sortingOrder, stable in walk order), which must live until
    // Finish. Finish says whether it changed.
    void Begin(std::vector<DrawItem>& sorted);
    bool Finish();

  private:
    void Commit();
    bool Reorder();

    std::vector<DrawItem>* sorted_ = nullptr;       // the list being brought up to date
    const std::vector<DrawItem>* wrote_ = nullptr;  // the list last written, and its items
    const DrawItem* wroteData_ = nullptr;
    std::size_t count_ = 0;               // this frame's items so far
    std::size_t lastCount_ = 0;           // the items of the frame before
    std::vector<std::uint32_t> placeOf_;  // each walk place's index in the sorted list
    // While nothing came or went and no order changed, each item is written at its kept place.
    // From the first that cannot be, the items go to walk_ in walk order (its first `inPlace_`
    // places left for the items before, which Reorder gathers from the list).
    bool reorder_ = false;
    std::size_t inPlace_ = 0;
    bool changed_ = false;        // an item written at its place differed
    std::vector<DrawItem> walk_;  // kept, with the memory of its items' strings
    std::vector<int> orders_;     // Reorder's scratch, kept
    std::vector<std::uint32_t> start_;
    DrawItem next_;  // the item being filled
    bool pending_ = false;
};

struct DrawSink {
    DrawBuffer world;    // world units seen through the camera
    DrawBuffer overlay;  // screen pixels
};

}  // namespace engine
