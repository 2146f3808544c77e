// The set a node watch keeps of destroyed nodes: every address added is found, through growth
// of the table, and no other address is, however the addresses crowd.
#include "NodeSet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

const TmkTreeViewNode* Address(std::uintptr_t Value) {
    return reinterpret_cast<const TmkTreeViewNode*>(Value);
}

struct TSpacing {
    const char* Name;
    std::uintptr_t Step;
};

class NodeSetTest : public ::testing::TestWithParam<TSpacing> {};

// Nodes of a pool lie 104 bytes apart; heap nodes at other regular distances; a table indexed
// by the low bits alone would put a power-of-two spacing into a handful of slots.
TEST_P(NodeSetTest, FindsWhatWasAddedAndNothingElse) {
    const std::uintptr_t step = GetParam().Step;
    constexpr std::uintptr_t Base = 0x7f0000000000;
    constexpr int Count = 20000;
    TmkNodeSet set;
    EXPECT_TRUE(set.empty());
    EXPECT_FALSE(set.contains(Address(Base)));
    // Every other address goes in, so that the ones between are near misses.
    for (int i = 0; i < Count; i += 2)
        set.insert(Address(Base + static_cast<std::uintptr_t>(i) * step));
    // Adding one again changes nothing.
    set.insert(Address(Base));
    EXPECT_FALSE(set.empty());
    int found = 0;
    for (int i = 0; i < Count; ++i) {
        const bool in = set.contains(Address(Base + static_cast<std::uintptr_t>(i) * step));
        EXPECT_EQ(in, i % 2 == 0) << i;
        found += in ? 1 : 0;
    }
    EXPECT_EQ(found, Count / 2);
}

INSTANTIATE_TEST_SUITE_P(Spacings, NodeSetTest,
                         ::testing::Values(TSpacing{"Pool", 104}, TSpacing{"Page", 4096},
                                           TSpacing{"Word", 8}, TSpacing{"Huge", 1u << 20}),
                         [](const auto& Info) { return std::string(Info.param.Name); });

} // namespace
