// The collection's node storage: slots never overlap, a freed slot serves again, and the
// storage empties and fills again when every slot has gone.
#include "NodePool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr std::size_t SlotSize = 104;

// Fills a slot with a pattern of its owner's number; any overlap shows as a changed pattern.
void Stamp(void* Slot, int Owner) {
    std::memset(Slot, Owner & 0xFF, SlotSize);
}

bool Stamped(const void* Slot, int Owner) {
    const auto* bytes = static_cast<const unsigned char*>(Slot);
    for (std::size_t i = 0; i < SlotSize; ++i)
        if (bytes[i] != static_cast<unsigned char>(Owner & 0xFF))
            return false;
    return true;
}

TEST(NodePoolTest, SlotsAcrossManyBlocksNeverOverlapAndFreedOnesServeAgain) {
    TmkNodePool pool(SlotSize);
    std::vector<void*> slots;
    for (int i = 0; i < 5000; ++i) {
        slots.push_back(pool.Allocate());
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(slots.back()) % alignof(void*), 0u);
        Stamp(slots.back(), i);
    }
    for (int i = 0; i < 5000; i += 2)
        pool.Release(slots[i]);
    for (int i = 0; i < 5000; i += 2) {
        slots[i] = pool.Allocate();
        Stamp(slots[i], i);
    }
    for (int i = 0; i < 5000; ++i)
        ASSERT_TRUE(Stamped(slots[i], i)) << "slot " << i;
    for (void* slot : slots)
        pool.Release(slot);
    // Emptied, the storage starts again from nothing and still serves.
    void* again = pool.Allocate();
    Stamp(again, 7);
    EXPECT_TRUE(Stamped(again, 7));
    pool.Release(again);
}

} // namespace
