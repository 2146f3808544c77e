#include "NodePool.h"

#include <base/Prefetch.h>

#include <algorithm>
#include <cassert>

namespace {
// The first block holds a small tree; each further one doubles, up to about a hundred
// kilobytes: that keeps a block inside the heap, where the memory of a tree that went serves the
// next one, rather than in a mapping of its own that is returned to the system and faulted in
// again, page by page, whenever a tree is built anew.
constexpr std::size_t FirstBlockSlots = 32;
constexpr std::size_t LargestBlockSlots = 1024;
// Once the blocks hold this much, the tree is a large one, and each further block is a megabyte.
// A block that size is one piece of memory that the heap maps on its own (or carves from its end
// in one go), so a large tree's nodes lie together in the order they are made, rather than
// among the heap's small blocks (the child lists the same build allocates): walking, selecting
// and clearing a million nodes then reads memory forwards, which measured a tenth to a third
// faster. A cleared tree keeps these blocks as it keeps the small ones. The last block's unused
// end costs at most a megabyte, which a tree this large does not notice; a small tree never gets
// such a block.
constexpr std::size_t LargeTreeBytes = std::size_t{2} << 20;
constexpr std::size_t LargeBlockBytes = std::size_t{1} << 20;
} // namespace

TmkNodePool::TmkNodePool(std::size_t SlotSize) : FSlotSize(std::max(SlotSize, sizeof(TFreeSlot))) {}

// Every node has gone by now: the collection frees its nodes before its storage. Were one left,
// its blocks are left to it rather than freed under it.
TmkNodePool::~TmkNodePool() {
    assert(FLive == 0);
    if (FLive != 0)
        for (TBlock& block : FBlocks)
            static_cast<void>(block.Memory.release());
}

void* TmkNodePool::Allocate() {
    void* slot;
    if (FFree != nullptr) {
        slot = FFree;
        FFree = FFree->Next;
    } else {
        if (FFresh == FFreshEnd)
            NextBlock();
        slot = FFresh;
        FFresh += FSlotSize;
        PrefetchAhead();
    }
    ++FLive;
    return slot;
}

void TmkNodePool::PrefetchAhead() const {
    const std::size_t ahead = PrefetchObjectsAhead * FSlotSize;
    if (static_cast<std::size_t>(FFreshEnd - FFresh) > ahead)
        PrefetchForWrite(FFresh + ahead, FSlotSize);
}

void TmkNodePool::Release(void* Slot) {
    if (--FLive == 0) {
        // Nothing lives here any more: the free list is forgotten and carving starts over.
        FFree = nullptr;
        FCurrent = 0;
        FFresh = FFreshEnd = nullptr;
        if (!FBlocks.empty()) {
            FFresh = FBlocks.front().Memory.get();
            FFreshEnd = FFresh + FBlocks.front().Slots * FSlotSize;
        }
        return;
    }
    auto* free = static_cast<TFreeSlot*>(Slot);
    free->Next = FFree;
    FFree = free;
}

void TmkNodePool::NextBlock() {
    if (FFresh != nullptr)
        ++FCurrent;
    if (FCurrent == FBlocks.size()) {
        const std::size_t doublings = std::min<std::size_t>(FBlocks.size(), 5);
        std::size_t slots = std::min(LargestBlockSlots, FirstBlockSlots << doublings);
        if (FHeldBytes >= LargeTreeBytes)
            slots = std::max<std::size_t>(1, LargeBlockBytes / FSlotSize);
        // Uninitialised on purpose: a slot is written by the node made in it.
        FBlocks.push_back({std::unique_ptr<std::byte[]>(new std::byte[slots * FSlotSize]), slots});
        FHeldBytes += slots * FSlotSize;
    }
    FFresh = FBlocks[FCurrent].Memory.get();
    FFreshEnd = FFresh + FBlocks[FCurrent].Slots * FSlotSize;
}
