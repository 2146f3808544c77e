#pragma once
// Storage for the nodes of one collection: fixed-size slots carved from blocks that grow with
// the tree. A tree of a million nodes then costs a million slots of exactly a node's size,
// without a heap block header and rounding each, and making and freeing a node is a push or a
// pop on a free list. The blocks stay with the collection, as the native control keeps its
// items' memory: a tree that is cleared and filled again (every load does that) reuses them
// rather than having the system hand out and clear fresh pages, and once the last node has gone
// the slots are handed out again from the first block on, so that a refilled tree lies in memory
// in the order it is built.

#include <cstddef>
#include <memory>
#include <vector>

class TmkNodePool {
public:
    explicit TmkNodePool(std::size_t SlotSize);
    TmkNodePool(const TmkNodePool&) = delete;
    TmkNodePool& operator=(const TmkNodePool&) = delete;
    ~TmkNodePool();

    void* Allocate();
    void Release(void* Slot);

private:
    struct TFreeSlot {
        TFreeSlot* Next;
    };
    struct TBlock {
        std::unique_ptr<std::byte[]> Memory;
        std::size_t Slots;
    };
    // Moves the unused part to the next block, making one when every block is in use.
    void NextBlock();
    // Asks for the memory of the fresh slot a few ahead (see base/Prefetch.h).
    void PrefetchAhead() const;

    std::size_t FSlotSize;
    TFreeSlot* FFree = nullptr;
    std::vector<TBlock> FBlocks;
    // The bytes of every block together.
    std::size_t FHeldBytes = 0;
    // The block slots are being carved from, and its unused end.
    std::size_t FCurrent = 0;
    std::byte* FFresh = nullptr;
    std::byte* FFreshEnd = nullptr;
    std::size_t FLive = 0;
};
