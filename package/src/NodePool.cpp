#include "NodePool.h"

#include <algorithm>
#include <cassert>

namespace {
// The first block holds a small tree; each further one doubles, up to about a megabyte.
constexpr std::size_t FirstBlockSlots = 32;
constexpr std::size_t LargestBlockSlots = 8192;
} // namespace

TmkNodePool::TmkNodePool(std::size_t SlotSize) : FSlotSize(std::max(SlotSize, sizeof(TFreeSlot))) {}

// Every node has gone by now: the collection frees its nodes before its storage. Were one left,
// its blocks are left to it rather than freed under it.
TmkNodePool::~TmkNodePool() {
    assert(FLive == 0);
    if (FLive != 0)
        for (std::unique_ptr<std::byte[]>& block : FBlocks)
            static_cast<void>(block.release());
}

void* TmkNodePool::Allocate() {
    void* slot;
    if (FFree != nullptr) {
        slot = FFree;
        FFree = FFree->Next;
    } else {
        if (FFresh == FFreshEnd)
            NewBlock();
        slot = FFresh;
        FFresh += FSlotSize;
    }
    ++FLive;
    return slot;
}

void TmkNodePool::Release(void* Slot) {
    --FLive;
    if (FLive == 0) {
        FBlocks.clear();
        FFree = nullptr;
        FFresh = FFreshEnd = nullptr;
        return;
    }
    auto* free = static_cast<TFreeSlot*>(Slot);
    free->Next = FFree;
    FFree = free;
}

void TmkNodePool::NewBlock() {
    const std::size_t doublings = std::min<std::size_t>(FBlocks.size(), 8);
    const std::size_t slots = std::min(LargestBlockSlots, FirstBlockSlots << doublings);
    // Uninitialised on purpose: a slot is written by the node made in it.
    FBlocks.push_back(std::unique_ptr<std::byte[]>(new std::byte[slots * FSlotSize]));
    FFresh = FBlocks.back().get();
    FFreshEnd = FFresh + slots * FSlotSize;
}
