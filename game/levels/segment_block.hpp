// segment_block.hpp: one allocation for all the snake entries of a generated level. Why: a
// level is made at every level start and has up to 56 entries; one block instead of one
// allocation per entry makes that a handful of allocations. Each entry still owns its own
// control block, so entries live and die one by one exactly as std::make_shared's do:
// tests/levels/segment_block_test.cpp holds the two equal.
#pragma once

#include <cstddef>
#include <new>

namespace inkworm::detail {

// The segments of one generated level in one allocation. Every snake entry has a control block
// of its own, carved from the block: making an entry touches no count shared with the others,
// and dropping the last owner of one is a plain release. The block goes with its last entry.
// Its count of live entries is a plain integer: levels are made and dropped on the game's one
// thread, and an atomic count would cost a locked instruction per segment.
class alignas(std::max_align_t) SegmentBlock {
  public:
    static constexpr std::size_t kSlot = 48;  // one entry's control block with its Location

    static SegmentBlock* create(std::size_t slots) {
        void* raw = ::operator new(sizeof(SegmentBlock) + slots * kSlot);
        return ::new (raw) SegmentBlock(slots);
    }

    void* take() {
        if (used_ == slots_) throw std::bad_alloc();
        ++live_;
        return reinterpret_cast<unsigned char*>(this + 1) + used_++ * kSlot;
    }
    void give() noexcept {
        if (--live_ == 0) {
            this->~SegmentBlock();
            ::operator delete(this);
        }
    }

  private:
    explicit SegmentBlock(std::size_t slots) : slots_(slots) {}
    std::size_t live_ = 0;
    std::size_t used_ = 0;
    std::size_t slots_;
};
static_assert(sizeof(SegmentBlock) % alignof(std::max_align_t) == 0);

template <class T>
struct SegmentAllocator {
    using value_type = T;
    explicit SegmentAllocator(SegmentBlock* b) noexcept : block(b) {}
    template <class U>
    SegmentAllocator(const SegmentAllocator<U>& other) noexcept : block(other.block) {}

    T* allocate(std::size_t n) {
        static_assert(sizeof(T) <= SegmentBlock::kSlot && alignof(T) <= alignof(std::max_align_t));
        if (n != 1) throw std::bad_alloc();
        return static_cast<T*>(block->take());
    }
    void deallocate(T*, std::size_t) noexcept { block->give(); }

    template <class U>
    bool operator==(const SegmentAllocator<U>& other) const noexcept {
        return block == other.block;
    }

    SegmentBlock* block;
};

}  // namespace inkworm::detail
