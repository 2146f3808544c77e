#include "TreeViewItems.h"

#include <base/Prefetch.h>

#include <algorithm>
#include <memory>
#include <new>
#include <utility>

namespace {

// Child lists up to this length are walked; longer ones get a prefix-sum index.
constexpr Integer kIndexThreshold = 48;

// The item blocks start small and grow with the store's size up to this many items, which keeps
// a block inside the heap rather than in a mapping of its own that is returned and faulted in
// again whenever a tree is rebuilt.
constexpr std::size_t kFirstBlockItems = 16;
constexpr std::size_t kLargestBlockItems = 512;
// Once the blocks hold this much, the store is a large one, and each further block is a
// megabyte: one piece of memory that the heap maps on its own (or carves from its end in one go),
// so that a large tree's items lie together in the order they are made rather than among the
// heap's small blocks, and walks over them read memory forwards. A small tree never gets one.
constexpr std::size_t kLargeStoreBytes = std::size_t{2} << 20;
constexpr std::size_t kLargeBlockBytes = std::size_t{1} << 20;

// While the row counts are deferred, a change is still carried up through this many ancestors:
// building or deleting under shallow or collapsed parents then keeps the counts exact for the
// price of a step or two, and only a change deep in expanded parents (expanding every level of
// a long chain) leaves them to one recount at the end.
constexpr int kDeferredClimb = 8;

} // namespace

TTreeItemStore::TTreeItemStore() {
    FRoot.Integral = 0;
    FRoot.State = TVIS_EXPANDED;
}

// The blocks free every item, with no walk of the tree.
TTreeItemStore::~TTreeItemStore() = default;

TTreeItemStore::TBlock::TBlock(std::size_t size)
    : FItems(static_cast<TREEITEM__*>(::operator new(size * sizeof(TREEITEM__)))), FSize(size) {}

TTreeItemStore::TBlock::TBlock(TBlock&& other) noexcept
    : FItems(std::exchange(other.FItems, nullptr)), FSize(std::exchange(other.FSize, 0)),
      FBuilt(std::exchange(other.FBuilt, 0)) {}

TTreeItemStore::TBlock::~TBlock() {
    std::destroy_n(FItems, FBuilt);
    ::operator delete(FItems);
}

TREEITEM__* TTreeItemStore::TBlock::Take(std::size_t slot) {
    if (slot < FBuilt)
        return &FItems[slot];
    // Slots are taken in order, so the first unbuilt one is the one asked for.
    FBuilt = slot + 1;
    if (slot + PrefetchObjectsAhead < FSize)
        PrefetchForWrite(&FItems[slot + PrefetchObjectsAhead], sizeof(TREEITEM__));
    return std::construct_at(&FItems[slot]);
}

TREEITEM__* TTreeItemStore::Allocate() {
    if (FInUse == 0 && FFree != nullptr) {
        // Every slot holds a blank item (the chain's links aside, which a take clears): none is
        // free or taken any more, all are unused.
        FFree = nullptr;
        FCurrentBlock = 0;
        FBlockUsed = 0;
    }
    ++FInUse;
    if (FFree != nullptr) {
        TREEITEM__* item = FFree;
        FFree = item->Next;
        item->Next = nullptr;
        return item;
    }
    if (FCurrentBlock == FBlocks.size() || FBlockUsed == FBlocks[FCurrentBlock].Size()) {
        if (FCurrentBlock < FBlocks.size())
            ++FCurrentBlock;
        if (FCurrentBlock == FBlocks.size()) {
            std::size_t size =
                std::clamp<std::size_t>(FCount, kFirstBlockItems, kLargestBlockItems);
            if (FHeldBytes >= kLargeStoreBytes)
                size = kLargeBlockBytes / sizeof(TREEITEM__);
            FBlocks.emplace_back(size);
            FHeldBytes += size * sizeof(TREEITEM__);
        }
        FBlockUsed = 0;
    }
    TREEITEM__* item = FBlocks[FCurrentBlock].Take(FBlockUsed++);
    item->Next = nullptr;
    return item;
}

void TTreeItemStore::Dispose(TREEITEM__* item) {
    *item = TREEITEM__{};
    item->Next = FFree;
    FFree = item;
    --FInUse;
}

bool TTreeItemStore::Clear() {
    if (FInUse != FCount)
        return false;
    for (std::size_t b = 0; b < FBlocks.size() && b <= FCurrentBlock; ++b) {
        const std::size_t used = b < FCurrentBlock ? FBlocks[b].Size() : FBlockUsed;
        for (std::size_t i = 0; i < used; ++i)
            FBlocks[b][i] = TREEITEM__{};
    }
    FFree = nullptr;
    FCurrentBlock = 0;
    FBlockUsed = 0;
    FCount = 0;
    FInUse = 0;
    FRoot.FirstChild = nullptr;
    FRoot.ChildCount = 0;
    FRoot.ChildUnits = 0;
    Touch(&FRoot);
    FUnitsDirty = false;
    return true;
}

TREEITEM__* TTreeItemStore::Create(TREEITEM__* parent, TREEITEM__* after) {
    TREEITEM__* item = Allocate();
    Link(item, parent, after);
    ++FCount;
    return item;
}

void TTreeItemStore::Link(TREEITEM__* item, TREEITEM__* parent, TREEITEM__* after) {
    item->Parent = parent;
    TREEITEM__* first = parent->FirstChild;
    if (first == nullptr) {
        item->PrevOrLast = item;
        item->Next = nullptr;
        parent->FirstChild = item;
    } else if (after == nullptr) {
        item->PrevOrLast = first->PrevOrLast;
        item->Next = first;
        first->PrevOrLast = item;
        parent->FirstChild = item;
    } else {
        item->PrevOrLast = after;
        item->Next = after->Next;
        // A new last child is what the first child's backward link names.
        (after->Next ? after->Next : first)->PrevOrLast = item;
        after->Next = item;
    }
    ++parent->ChildCount;
    const bool appended = item->Next == nullptr;
    if (!appended || !AppendSlot(parent, item))
        Touch(parent);
    ChangeUnits(item, Units(item));
    // A list that grows long at its end gets its index now, while its children are fresh in
    // memory, and keeps it by appending, so that no later question about a row has to read the
    // whole list again.
    if (appended && parent->ChildCount == kIndexThreshold + 1 && IndexOf(parent) == nullptr &&
        !FUnitsDirty)
        EnsureIndex(parent);
}

// The slot's rows start at nothing; the change of rows that follows the link adds them.
bool TTreeItemStore::AppendSlot(TREEITEM__* parent, TREEITEM__* item) {
    TChildIndex* index = IndexOf(parent);
    if (index == nullptr || !index->Valid)
        return false;
    // Children moved to the end again and again leave emptied slots behind; once those outnumber
    // the children, the index is rebuilt packed instead.
    if (index->Items.size() >= 2 * static_cast<std::size_t>(parent->ChildCount) + kIndexThreshold)
        return false;
    const std::size_t slot = index->Items.size();
    index->Items.push_back(item);
    item->SiblingPos = static_cast<Integer>(slot);
    // The new node of the Fenwick tree covers the slots after the one its lowest bit reaches
    // back to: the sum of the nodes that cover those, read from its left neighbour down.
    const std::size_t node = slot + 1;
    const std::size_t reach = node - (node & (~node + 1));
    std::int64_t rows = 0;
    for (std::size_t j = node - 1; j > reach; j -= j & (~j + 1))
        rows += index->Tree[j];
    index->Tree.push_back(rows);
    return true;
}

// One walk of the subtree in document order sets each item's state and, as every item is
// collapsed now, its row counts: an item's own rows are its height, and its children's rows the
// sum of their heights, added to the parent as each child is met.
void TTreeItemStore::Move(TREEITEM__* item, TREEITEM__* parent, TREEITEM__* after, UINT keepState) {
    Unlink(item);
    for (TREEITEM__* x = item; x != nullptr;) {
        if (x != item)
            x->Parent->ChildUnits += x->Integral;
        // A bold text is wider: an item that loses its bold state measures its text again.
        if ((x->State & TVIS_BOLD) != 0 && (keepState & TVIS_BOLD) == 0)
            x->Width = -1;
        x->State &= keepState;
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
    ChangeUnits(item, -Units(item));
    TREEITEM__* first = parent->FirstChild;
    TREEITEM__* next = item->Next;
    if (item == first) {
        // The new first child takes over the link to the last one.
        parent->FirstChild = next;
        if (next != nullptr)
            next->PrevOrLast = item->PrevOrLast;
    } else {
        item->PrevOrLast->Next = next;
        (next ? next : first)->PrevOrLast = item->PrevOrLast;
    }
    --parent->ChildCount;
    // While the row counts are up to date the slot already counts no rows; it is emptied.
    if (!FUnitsDirty && Indexed(parent, item))
        IndexOf(parent)->Items[static_cast<std::size_t>(item->SiblingPos)] = nullptr;
    else
        Touch(parent);
    item->Parent = item->PrevOrLast = item->Next = nullptr;
}

bool TTreeItemStore::Indexed(const TREEITEM__* parent, const TREEITEM__* child) {
    const TChildIndex* index = IndexOf(parent);
    const auto slot = static_cast<std::size_t>(child->SiblingPos);
    return index != nullptr && index->Valid && child->SiblingPos >= 0 &&
           slot < index->Items.size() && index->Items[slot] == child;
}

void TTreeItemStore::IndexChanged(TREEITEM__* parent, TREEITEM__* child, std::int64_t delta) {
    TChildIndex* index = IndexOf(parent);
    if (!index)
        return;
    if (!Indexed(parent, child)) {
        index->Valid = false;
        return;
    }
    std::vector<std::int64_t>& tree = index->Tree;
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
        child->PrevOrLast = prev;
        (prev ? prev->Next : parent->FirstChild) = child;
        prev = child;
    }
    if (prev) {
        prev->Next = nullptr;
        parent->FirstChild->PrevOrLast = prev;
    } else {
        parent->FirstChild = nullptr;
    }
    Touch(parent);
}

// An ancestor's own rows change with its children's only while it is expanded, so the walk stops
// at the first collapsed one. While deferred, a walk that climbs far is left for the recount.
void TTreeItemStore::ChangeUnits(TREEITEM__* item, std::int64_t delta) {
    // Counts that are out of date are counted again whole before anyone reads them.
    if (delta == 0 || FUnitsDirty)
        return;
    int climbed = 0;
    for (TREEITEM__ *child = item, *parent = item->Parent; parent;
         child = parent, parent = parent->Parent) {
        if (FDeferred && ++climbed > kDeferredClimb) {
            // Deep inside expanded parents: the change, and every one after it until the counts
            // are read, is left to one recount. What was carried so far is counted again too.
            FUnitsDirty = true;
            return;
        }
        parent->ChildUnits += delta;
        IndexChanged(parent, child, delta);
        if (!IsExpanded(parent))
            break;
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
        Touch(item);
        open.pop_back();
        if (!open.empty())
            open.back().first->ChildUnits += Units(item);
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
    item->Integral = integral;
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
    if (!parent->Extra)
        parent->Extra = std::make_unique<TItemExtra>();
    if (!parent->Extra->Index)
        parent->Extra->Index = std::make_unique<TChildIndex>();
    TChildIndex& index = *parent->Extra->Index;
    if (!index.Valid) {
        index.Items.clear();
        index.Items.reserve(parent->ChildCount);
        index.Tree.assign(static_cast<std::size_t>(parent->ChildCount) + 1, 0);
        Integer pos = 0;
        for (TREEITEM__* c = parent->FirstChild; c; c = c->Next) {
            c->SiblingPos = pos++;
            index.Items.push_back(c);
            index.Tree[static_cast<std::size_t>(pos)] = Units(c);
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
    // The top of a list (where the view usually starts) needs no index of a long one.
    if (item == parent->FirstChild)
        return 0;
    if (parent->ChildCount > kIndexThreshold) {
        // The index first: building it numbers the slots.
        const TChildIndex& index = EnsureIndex(parent);
        return IndexRowsBefore(index, static_cast<std::size_t>(item->SiblingPos));
    }
    std::int64_t rows = 0;
    for (TREEITEM__ *s = item, *first = parent->FirstChild; s != first;) {
        s = s->PrevOrLast;
        rows += Units(s);
    }
    return rows;
}

std::int64_t TTreeItemStore::RowOf(TREEITEM__* item) {
    EnsureUnits();
    std::int64_t row = 0;
    for (TREEITEM__* x = item; x && x != &FRoot; x = x->Parent)
        row += RowsBefore(x) + x->Parent->Integral;
    return row;
}

TREEITEM__* TTreeItemStore::ItemAtRow(std::int64_t row, std::int64_t* within) {
    EnsureUnits();
    if (row < 0 || row >= Units(&FRoot))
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
            for (child = parent->FirstChild; child; child = child->Next) {
                const std::int64_t units = Units(child);
                if (row < units)
                    break;
                row -= units;
            }
        }
        if (!child)
            return nullptr;
        if (row < child->Integral) {
            if (within != nullptr)
                *within = row;
            return child;
        }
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
    TREEITEM__* x = Prev(item);
    if (!x)
        return item->Parent == &FRoot ? nullptr : item->Parent;
    while (IsExpanded(x) && x->FirstChild)
        x = LastChild(x);
    return x;
}

TREEITEM__* TTreeItemStore::LastShown() const {
    TREEITEM__* x = LastChild(&FRoot);
    while (x && IsExpanded(x) && x->FirstChild)
        x = LastChild(x);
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

int TTreeItemStore::Level(const TREEITEM__* item) {
    int level = -1;
    for (const TREEITEM__* p = item->Parent; p; p = p->Parent)
        ++level;
    return level;
}

const std::string& TTreeItemStore::OwnText(const TREEITEM__* item) {
    static const std::string none;
    return item->Extra ? item->Extra->Text : none;
}

// An empty text reads as no text, so it costs nothing. Dropping a text gives its memory back, and
// the block with it when that holds nothing else.
void TTreeItemStore::SetOwnText(TREEITEM__* item, const char* text) {
    if (text != nullptr && *text != '\0') {
        if (!item->Extra)
            item->Extra = std::make_unique<TItemExtra>();
        item->Extra->Text = text;
        return;
    }
    if (!item->Extra)
        return;
    std::string().swap(item->Extra->Text);
    DropEmptyExtra(item);
}

void TTreeItemStore::SetWideImage(TREEITEM__* item, bool selected, int image) {
    if (!item->Extra)
        item->Extra = std::make_unique<TItemExtra>();
    (selected ? item->Extra->SelectedImage : item->Extra->Image) = image;
    (selected ? item->NarrowSelectedImage : item->NarrowImage) = kWideImage;
}

void TTreeItemStore::SetWideChildren(TREEITEM__* item, int children) {
    if (!item->Extra)
        item->Extra = std::make_unique<TItemExtra>();
    item->Extra->Children = children;
    item->NarrowChildren = kWideChildren;
}

void TTreeItemStore::DropEmptyExtra(TREEITEM__* item) {
    if (item->Extra && item->Extra->Text.empty() && !item->Extra->Index &&
        item->NarrowImage != kWideImage && item->NarrowSelectedImage != kWideImage &&
        item->NarrowChildren != kWideChildren)
        item->Extra.reset();
}
