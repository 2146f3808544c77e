// Global memory blocks: zeroed on request, reachable while locked, and refused when freed while
// locked or used after being freed.

#include <base/GlobalMemory.h>

#include <gtest/gtest.h>

TEST(GlobalMemory, ABlockIsUsedWhileLockedAndFreedOnlyWhenUnlocked) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 16);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalSize(block), 16u);
    auto* bytes = static_cast<unsigned char*>(GlobalLock(block));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytes[15], 0);
    EXPECT_EQ(GlobalFree(block), block) << "a locked block is not freed";
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_EQ(GlobalFree(block), nullptr);
    EXPECT_EQ(GlobalLock(block), nullptr) << "a freed handle is stale";
    EXPECT_EQ(GlobalSize(block), 0u);
}
