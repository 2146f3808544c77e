#pragma once
// A set of node addresses in one flat table (open addressing with linear probing). Adding a node
// costs no heap call of its own and the table grows by doubling, which matters to a walk that
// deletes a hundred thousand nodes and keeps each one it saw go.

#include <cstddef>
#include <cstdint>
#include <vector>

class TmkTreeViewNode;

class TmkNodeSet {
public:
    bool empty() const { return FCount == 0; }

    bool contains(const TmkTreeViewNode* Node) const {
        if (FCount == 0)
            return false;
        for (std::size_t slot = Home(Node);; slot = (slot + 1) & (FSlots.size() - 1)) {
            if (FSlots[slot] == Node)
                return true;
            if (FSlots[slot] == nullptr)
                return false;
        }
    }

    // Node must not be nil: an empty slot holds nil.
    void insert(const TmkTreeViewNode* Node) {
        // At most half the slots are taken, so that a probe ends after a slot or two.
        if (2 * (FCount + 1) > FSlots.size())
            Grow();
        if (Place(Node))
            ++FCount;
    }

private:
    // Fibonacci hashing: the address times 2^64 divided by the golden ratio, of which the top
    // bits pick the slot. Nodes lie at regular distances in memory, so their own low bits would
    // crowd into a few slots.
    std::size_t Home(const TmkTreeViewNode* Node) const {
        constexpr std::uint64_t GoldenRatio = 0x9E3779B97F4A7C15u;
        return static_cast<std::size_t>(
            (static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(Node)) * GoldenRatio) >>
            FShift);
    }

    // False when the node was there already.
    bool Place(const TmkTreeViewNode* Node) {
        for (std::size_t slot = Home(Node);; slot = (slot + 1) & (FSlots.size() - 1)) {
            if (FSlots[slot] == Node)
                return false;
            if (FSlots[slot] == nullptr) {
                FSlots[slot] = Node;
                return true;
            }
        }
    }

    void Grow() {
        std::vector<const TmkTreeViewNode*> old(FSlots.empty() ? 16 : 2 * FSlots.size(), nullptr);
        old.swap(FSlots);
        FShift = 64;
        for (std::size_t size = FSlots.size(); size > 1; size /= 2)
            --FShift;
        for (const TmkTreeViewNode* node : old)
            if (node != nullptr)
                Place(node);
    }

    std::vector<const TmkTreeViewNode*> FSlots;
    std::size_t FCount = 0;
    // 64 minus the number of bits of a slot index.
    int FShift = 64;
};
