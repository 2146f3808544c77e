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
    const void* first = slots.front();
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
    // Emptied, the storage hands out its slots from the first block on, in order again.
    std::vector<void*> again;
    for (int i = 0; i < 5000; ++i) {
        again.push_back(pool.Allocate());
        Stamp(again.back(), i);
    }
    EXPECT_EQ(again.front(), first);
    EXPECT_EQ(static_cast<std::byte*>(again[1]) - static_cast<std::byte*>(again[0]),
              static_cast<std::ptrdiff_t>(SlotSize));
    for (int i = 0; i < 5000; ++i)
        ASSERT_TRUE(Stamped(again[i], i)) << "slot " << i;
    for (void* slot : again)
        pool.Release(slot);
}

} // namespace
