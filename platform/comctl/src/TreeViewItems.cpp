#include "TreeViewItems.h"

#include <algorithm>

namespace {

// Child lists up to this length are walked; longer ones get a prefix-sum index.
constexpr Integer kIndexThreshold = 48;

// The item blocks start small and grow with the store's size up to this many items, which keeps
// a block inside the heap rather than in a mapping of its own that is returned and faulted in
// again whenever a tree is rebuilt.
constexpr std::size_t kFirstBlockItems = 16;
constexpr std::size_t kLargestBlockItems = 512;

} // namespace

TTreeItemStore::TTreeItemStore() {
    FRoot.Integral = 0;
    FRoot.Level = -1;
    FRoot.State = TVIS_EXPANDED;
}

// The blocks free every item, with no walk of the tree.
TTreeItemStore::~TTreeItemStore() = default;

TREEITEM__* TTreeItemStore::Allocate() {
    if (!FFree.empty()) {
        TREEITEM__* item = FFree.back();
        FFree.pop_back();
        return item;
    }
    if (FBlockUsed == FBlockSize) {
        FBlockSize = std::clamp<std::size_t>(FCount, kFirstBlockItems, kLargestBlockItems);
        FBlocks.push_back(std::make_unique<TREEITEM__[]>(FBlockSize));
        FBlockUsed = 0;
    }
    return &FBlocks.back()[FBlockUsed++];
}

void TTreeItemStore::Dispose(TREEITEM__* item) {
    *item = TREEITEM__{};
    FFree.push_back(item);
}

TREEITEM__* TTreeItemStore::Create(TREEITEM__* parent, TREEITEM__* after) {
    TREEITEM__* item = Allocate();
    item->Level = static_cast<SmallInt>(parent->Level + 1);
    item->Units = item->Integral;
    Link(item, parent, after);
    ++FCount;
    return item;
}

void TTreeItemStore::Link(TREEITEM__* item, TREEITEM__* parent, TREEITEM__* after) {
    item->Parent = parent;
    item->Prev = after;
    item->Next = after ? after->Next : parent->FirstChild;
    (item->Prev ? item->Prev->Next : parent->FirstChild) = item;
    (item->Next ? item->Next->Prev : parent->LastChild) = item;
    ++parent->ChildCount;
    Touch(parent);
    const std::int64_t units = item->Units;
    item->Units = 0;
    ChangeUnits(item, units);
}

// One walk of the subtree in document order sets each item's level and state and, as every item
// is collapsed now, its row counts: an item's own rows are its height, and its children's rows
// the sum of their heights, added to the parent as each child is met.
void TTreeItemStore::Move(TREEITEM__* item, TREEITEM__* parent, TREEITEM__* after, UINT keepState) {
    Unlink(item);
    item->Level = static_cast<SmallInt>(parent->Level + 1);
    for (TREEITEM__* x = item; x != nullptr;) {
        if (x != item) {
            x->Level = static_cast<SmallInt>(x->Parent->Level + 1);
            x->Parent->ChildUnits += x->Integral;
        }
        // A bold text is wider: an item that loses its bold state measures its text again.
        if ((x->State & TVIS_BOLD) != 0 && (keepState & TVIS_BOLD) == 0)
            x->Width = -1;
        x->State &= keepState;
        x->Units = x->Integral;
        x->ChildUnits = 0;
        Touch(x);
        if (x->FirstChild != nullptr) {
            x = x->FirstChild;
            continue;
        }
        while (x != item && x->Next == nullptr)
            x = x->Parent;
        x = x == item ? nullptr : x->Next;
    }
    Link(item, parent, after);
}

void TTreeItemStore::Unlink(TREEITEM__* item) {
    TREEITEM__* parent = item->Parent;
    if (!parent)
        return;
    ChangeUnits(item, -item->Units);
    (item->Prev ? item->Prev->Next : parent->FirstChild) = item->Next;
    (item->Next ? item->Next->Prev : parent->LastChild) = item->Prev;
    --parent->ChildCount;
    // While the row counts are up to date the slot already counts no rows; it is emptied.
    if (!FDeferred && Indexed(parent, item))
        parent->Index->Items[static_cast<std::size_t>(item->SiblingPos)] = nullptr;
    else
        Touch(parent);
    item->Parent = item->Prev = item->Next = nullptr;
}

bool TTreeItemStore::Indexed(const TREEITEM__* parent, const TREEITEM__* child) {
    const TChildIndex* index = parent->Index.get();
    const auto slot = static_cast<std::size_t>(child->SiblingPos);
    return index != nullptr && index->Valid && child->SiblingPos >= 0 &&
           slot < index->Items.size() && index->Items[slot] == child;
}

void TTreeItemStore::IndexChanged(TREEITEM__* parent, TREEITEM__* child, std::int64_t delta) {
    if (!parent->Index)
        return;
    if (!Indexed(parent, child)) {
        parent->Index->Valid = false;
        return;
    }
    std::vector<std::int64_t>& tree = parent->Index->Tree;
    for (std::size_t i = static_cast<std::size_t>(child->SiblingPos) + 1; i < tree.size();
         i += i & (~i + 1))
        tree[i] += delta;
}

std::int64_t TTreeItemStore::IndexRowsBefore(const TChildIndex& index, std::size_t slot) {
    std::int64_t rows = 0;
    for (std::size_t i = slot; i > 0; i -= i & (~i + 1))
        rows += index.Tree[i];
    return rows;
}

void TTreeItemStore::Relink(TREEITEM__* parent, const std::vector<TREEITEM__*>& children) {
    TREEITEM__* prev = nullptr;
    for (TREEITEM__* child : children) {
        child->Prev = prev;
        (prev ? prev->Next : parent->FirstChild) = child;
        prev = child;
    }
    if (prev)
        prev->Next = nullptr;
    parent->LastChild = prev;
    Touch(parent);
}

// Moves a change of an item's own row count up through its ancestors, as far as they show it.
void TTreeItemStore::ChangeUnits(TREEITEM__* item, std::int64_t delta) {
    if (delta == 0)
        return;
    if (FDeferred) {
        FUnitsDirty = true;
        return;
    }
    item->Units += delta;
    for (TREEITEM__ *child = item, *parent = item->Parent; parent;
         child = parent, parent = parent->Parent) {
        parent->ChildUnits += delta;
        IndexChanged(parent, child, delta);
        if (!IsExpanded(parent))
            break;
        parent->Units += delta;
    }
}

void TTreeItemStore::SetDeferred(bool deferred) {
    FDeferred = deferred;
    if (!deferred)
        EnsureUnits();
}

// Every item's row counts from its children's, children before their parents, with a stack of
// its own so that any depth is counted. The children's prefix sums go out of date with them.
void TTreeItemStore::RecountUnits() {
    FUnitsDirty = false;
    std::vector<std::pair<TREEITEM__*, TREEITEM__*>> open{{&FRoot, FRoot.FirstChild}};
    FRoot.ChildUnits = 0;
    while (!open.empty()) {
        auto& [item, next] = open.back();
        if (next != nullptr) {
            TREEITEM__* child = next;
            next = child->Next;
            child->ChildUnits = 0;
            open.emplace_back(child, child->FirstChild);
            continue;
        }
        item->Units = item->Integral + (IsExpanded(item) ? item->ChildUnits : 0);
        Touch(item);
        open.pop_back();
        if (!open.empty())
            open.back().first->ChildUnits += item->Units;
    }
}

void TTreeItemStore::SetExpanded(TREEITEM__* item, bool expanded) {
    if (IsExpanded(item) == expanded)
        return;
    if (expanded) {
        item->State |= TVIS_EXPANDED;
        ChangeUnits(item, item->ChildUnits);
    } else {
        item->State &= ~TVIS_EXPANDED;
        ChangeUnits(item, -item->ChildUnits);
    }
}

void TTreeItemStore::SetIntegral(TREEITEM__* item, int integral) {
    integral = std::clamp(integral, 1, 0x7FFF);
    std::int64_t delta = integral - item->Integral;
    item->Integral = static_cast<SmallInt>(integral);
    ChangeUnits(item, delta);
}

bool TTreeItemStore::IsShown(const TREEITEM__* item) const {
    for (const TREEITEM__* p = item->Parent; p && p != &FRoot; p = p->Parent)
        if (!IsExpanded(p))
            return false;
    return item->Parent != nullptr;
}

bool TTreeItemStore::IsAncestor(const TREEITEM__* ancestor, const TREEITEM__* item) const {
    for (const TREEITEM__* p = item ? item->Parent : nullptr; p; p = p->Parent)
        if (p == ancestor)
            return true;
    return false;
}

TChildIndex& TTreeItemStore::EnsureIndex(TREEITEM__* parent) {
    if (!parent->Index)
        parent->Index = std::make_unique<TChildIndex>();
    TChildIndex& index = *parent->Index;
    if (!index.Valid) {
        index.Items.clear();
        index.Items.reserve(parent->ChildCount);
        index.Tree.assign(static_cast<std::size_t>(parent->ChildCount) + 1, 0);
        Integer pos = 0;
        for (TREEITEM__* c = parent->FirstChild; c; c = c->Next) {
            c->SiblingPos = pos++;
            index.Items.push_back(c);
            index.Tree[static_cast<std::size_t>(pos)] = c->Units;
        }
        // Each node of the tree passes its sum on to the one that covers it, in one pass.
        for (std::size_t i = 1; i < index.Tree.size(); ++i)
            if (const std::size_t up = i + (i & (~i + 1)); up < index.Tree.size())
                index.Tree[up] += index.Tree[i];
        index.Valid = true;
    }
    return index;
}

std::int64_t TTreeItemStore::RowsBefore(TREEITEM__* item) {
    TREEITEM__* parent = item->Parent;
    if (parent->ChildCount > kIndexThreshold) {
        // The index first: building it numbers the slots.
        const TChildIndex& index = EnsureIndex(parent);
        return IndexRowsBefore(index, static_cast<std::size_t>(item->SiblingPos));
    }
    std::int64_t rows = 0;
    for (TREEITEM__* s = item->Prev; s; s = s->Prev)
        rows += s->Units;
    return rows;
}

std::int64_t TTreeItemStore::RowOf(TREEITEM__* item) {
    EnsureUnits();
    std::int64_t row = 0;
    for (TREEITEM__* x = item; x && x != &FRoot; x = x->Parent)
        row += RowsBefore(x) + x->Parent->Integral;
    return row;
}

TREEITEM__* TTreeItemStore::ItemAtRow(std::int64_t row) {
    EnsureUnits();
    if (row < 0 || row >= FRoot.Units)
        return nullptr;
    TREEITEM__* parent = &FRoot;
    for (;;) {
        TREEITEM__* child = nullptr;
        if (parent->ChildCount > kIndexThreshold) {
            // The first slot whose rows, with those before it, pass `row`: emptied slots count
            // no rows, so it holds a child.
            const TChildIndex& index = EnsureIndex(parent);
            const std::size_t size = index.Tree.size() - 1;
            std::size_t pos = 0;
            std::size_t step = 1;
            while (step * 2 <= size)
                step *= 2;
            for (; step > 0; step /= 2)
                if (pos + step <= size && index.Tree[pos + step] <= row) {
                    pos += step;
                    row -= index.Tree[pos];
                }
            child = pos < index.Items.size() ? index.Items[pos] : nullptr;
        } else {
            for (child = parent->FirstChild; child && row >= child->Units; child = child->Next)
                row -= child->Units;
        }
        if (!child)
            return nullptr;
        if (row < child->Integral)
            return child;
        row -= child->Integral;
        parent = child;
    }
}

TREEITEM__* TTreeItemStore::NextShown(TREEITEM__* item) const {
    if (IsExpanded(item) && item->FirstChild)
        return item->FirstChild;
    for (TREEITEM__* x = item; x && x != &FRoot; x = x->Parent)
        if (x->Next)
            return x->Next;
    return nullptr;
}

TREEITEM__* TTreeItemStore::PrevShown(TREEITEM__* item) const {
    if (!item->Prev)
        return item->Parent == &FRoot ? nullptr : item->Parent;
    TREEITEM__* x = item->Prev;
    while (IsExpanded(x) && x->LastChild)
        x = x->LastChild;
    return x;
}

TREEITEM__* TTreeItemStore::LastShown() const {
    TREEITEM__* x = FRoot.LastChild;
    while (x && IsExpanded(x) && x->LastChild)
        x = x->LastChild;
    return x;
}

TREEITEM__* TTreeItemStore::NextInOrder(TREEITEM__* item) {
    if (item->FirstChild)
        return item->FirstChild;
    for (TREEITEM__* x = item; x && x->Parent; x = x->Parent)
        if (x->Next)
            return x->Next;
    return nullptr;
}
