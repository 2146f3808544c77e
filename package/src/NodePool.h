#pragma once
// Storage for the nodes of one collection: fixed-size slots carved from blocks that grow with
// the tree. A tree of a million nodes then costs a million slots of exactly a node's size,
// without a heap block header and rounding each, and making and freeing a node is a push or a
// pop on a free list. The blocks go back to the heap when the last node goes (a cleared tree
// keeps nothing); until then a freed slot waits for the next node.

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
    void NewBlock();

    std::size_t FSlotSize;
    TFreeSlot* FFree = nullptr;
    // The unused end of the newest block.
    std::byte* FFresh = nullptr;
    std::byte* FFreshEnd = nullptr;
    std::vector<std::unique_ptr<std::byte[]>> FBlocks;
    std::size_t FLive = 0;
};
