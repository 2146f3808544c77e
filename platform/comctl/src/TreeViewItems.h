#pragma once
// The tree view's item store: items in intrusive sibling lists, with per-item counts of the rows
// each item and its shown descendants occupy, so that the row of an item and the item at a row
// are found in time proportional to the depth (and the logarithm of a large sibling list), never
// to the number of items. Nothing here knows about windows; the control drives it.

#include <comctl/CommCtrl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// cChildren when the caller never said: the item has a button when it has child items.
constexpr int kChildrenAuto = -2;

// The rows of a long child list: the children by slot and a Fenwick tree of their row counts,
// so that the rows before a child and the child at a row take logarithmic time. A child that
// leaves the list empties its slot, and a change of a child's rows updates its slot, so that
// deleting the children one by one (each time asking where the next one is) keeps the index.
// Anything else (inserting, reordering) has it rebuilt lazily, so that bulk work costs nothing
// until a position is asked for.
struct TChildIndex {
    std::vector<TREEITEM__*> Items; // by slot; nullptr where a child left since the rebuild
    std::vector<std::int64_t> Tree; // the Fenwick tree over the slots' rows, from index 1
    bool Valid = false;
};

// What only some items need: a text of their own (most trees give their texts through
// TVN_GETDISPINFO), the index of a long child list, and an image index or cChildren value too
// wide for the item's own narrow field. All hang behind one pointer, made on first use, so that
// the common item pays eight bytes for them.
struct TItemExtra {
    std::string Text;
    std::unique_ptr<TChildIndex> Index;
    int Image = 0;
    int SelectedImage = 0;
    int Children = 0;
};

// One item of the tree. A large tree holds one per node, so the item is kept small: the row count
// of the item's own subtree is derived (TTreeItemStore::Units), its level is counted from its
// parents where a row is painted or hit, the last child is reached through the first child's
// backward link, the image indexes and cChildren are kept narrow, and the rarely used parts (a
// value too wide for its narrow field among them) live in TItemExtra. The fields go from the
// widest to the narrowest, so that the item carries no padding.
struct TREEITEM__ {
    TREEITEM__* Parent = nullptr;
    TREEITEM__* FirstChild = nullptr;
    // The previous sibling; the first child's holds the last child instead, so that the end of a
    // list is found without a field of its own. Read it through TTreeItemStore::Prev and
    // TTreeItemStore::LastChild.
    TREEITEM__* PrevOrLast = nullptr;
    TREEITEM__* Next = nullptr;
    std::unique_ptr<TItemExtra> Extra;
    LPARAM Param = 0;
    // The item's height in rows: 1 to 0x7FFF, and 0 for the invisible root.
    std::int64_t Integral : 16 = 1;
    // Rows of the children's subtrees, whether or not the item is expanded. Forty-eight bits
    // count more rows than any tree that fits in memory can have (each item has at most 0x7FFF).
    std::int64_t ChildUnits : 48 = 0;
    UINT State = 0;
    int Width = -1; // measured label width in pixels, -1 until measured
    Integer ChildCount = 0;
    Integer SiblingPos = 0; // the slot in the parent's index, valid while the index is
    // The image indexes and cChildren, read and written through TTreeItemStore::Image,
    // SetImage, Children and SetChildren: a value that does not fit is kept in the extra part,
    // and the field holds kWideImage or kWideChildren instead.
    std::int16_t NarrowImage = 0;
    std::int16_t NarrowSelectedImage = 0;
    std::uint16_t WidthGeneration = 0; // the font generation Width was measured with
    std::int8_t NarrowChildren = kChildrenAuto;
    bool TextCallback : 1 = false;
    bool Deleting : 1 = false;
};

// A million-node tree holds a million items: each byte here is a megabyte there. The item must
// stay within what a node of the tree may cost in all (the application's node object included).
static_assert(sizeof(TREEITEM__) <= 80, "the native tree item grew past its memory budget");

class TTreeItemStore {
public:
    TTreeItemStore();
    ~TTreeItemStore();
    TTreeItemStore(const TTreeItemStore&) = delete;
    TTreeItemStore& operator=(const TTreeItemStore&) = delete;

    TREEITEM__* Root() { return &FRoot; }
    std::size_t Count() const { return FCount; }

    // Creates an item and links it under parent after `after` (nullptr: first). Constant time.
    TREEITEM__* Create(TREEITEM__* parent, TREEITEM__* after);
    // Unlinks an item (with its subtree) from its parent and sibling list. Constant time plus the
    // depth for the row counts.
    void Unlink(TREEITEM__* item);
    // Removes an unlinked item from the count. Its memory stays until Dispose, so that handles
    // held by a notification handler that is still running do not point at freed memory.
    void Retire(TREEITEM__* item) { --FCount; }
    // Gives a retired item's slot back for a later Create. The slot is left holding a blank
    // item, so that a stale handle to it reads as a deleted item rather than as freed memory.
    void Dispose(TREEITEM__* item);
    // Deletes every item at once, leaving each slot blank as Dispose does and starting again
    // from the first slot; linear in the slots taken, with no walk of the tree. Refused (false,
    // nothing done) while a retired item still waits for its Dispose.
    bool Clear();
    // Moves an item with its subtree under parent after `after` (nullptr: first). Every item of
    // the subtree keeps of its state only the bits in `keepState`, so the subtree comes out
    // collapsed. Linear in the size of the subtree, plus the depth for the row counts.
    void Move(TREEITEM__* item, TREEITEM__* parent, TREEITEM__* after, UINT keepState);
    // Puts a parent's children into a new order (the vector holds all of them).
    void Relink(TREEITEM__* parent, const std::vector<TREEITEM__*>& children);

    // Changes the expanded bit and the row counts that depend on it.
    void SetExpanded(TREEITEM__* item, bool expanded);
    void SetIntegral(TREEITEM__* item, int integral);

    static bool IsExpanded(const TREEITEM__* item) { return (item->State & TVIS_EXPANDED) != 0; }
    // Rows of the item plus, when it is expanded, of its children's subtrees. Up to date while
    // the row counts are (see SetDeferred).
    static std::int64_t Units(const TREEITEM__* item) {
        // Without a branch: row walks ask this of every sibling they pass.
        const std::int64_t shown = -static_cast<std::int64_t>(IsExpanded(item));
        return item->Integral + (item->ChildUnits & shown);
    }
    // The previous sibling, nullptr for a first child and for an item in no list.
    static TREEITEM__* Prev(const TREEITEM__* item) {
        return item->Parent && item->Parent->FirstChild != item ? item->PrevOrLast : nullptr;
    }
    static TREEITEM__* LastChild(const TREEITEM__* parent) {
        return parent->FirstChild ? parent->FirstChild->PrevOrLast : nullptr;
    }
    // The depth below the root: 0 for a top-level item, -1 for the root. Counted from the
    // parents, so it costs the depth; only a row being painted or hit asks.
    static int Level(const TREEITEM__* item);
    // The item's image index (with selected, its selected image index).
    static int Image(const TREEITEM__* item, bool selected) {
        const std::int16_t narrow = selected ? item->NarrowSelectedImage : item->NarrowImage;
        if (narrow != kWideImage)
            return narrow;
        return selected ? item->Extra->SelectedImage : item->Extra->Image;
    }
    // Inserting an item sets both image indexes and cChildren, so a narrow value is written here,
    // without a call and without reading the item: a wide value it replaces may stay in the
    // extra part, where nothing reads it once the field no longer says kWideImage, until that
    // part goes.
    static void SetImage(TREEITEM__* item, bool selected, int image) {
        if (image != kWideImage && image == static_cast<std::int16_t>(image)) [[likely]]
            (selected ? item->NarrowSelectedImage : item->NarrowImage) =
                static_cast<std::int16_t>(image);
        else
            SetWideImage(item, selected, image);
    }
    // The item's cChildren as it was last set.
    static int Children(const TREEITEM__* item) {
        return item->NarrowChildren != kWideChildren ? item->NarrowChildren : item->Extra->Children;
    }
    static void SetChildren(TREEITEM__* item, int children) {
        if (children != kWideChildren && children == static_cast<std::int8_t>(children)) [[likely]]
            item->NarrowChildren = static_cast<std::int8_t>(children);
        else
            SetWideChildren(item, children);
    }
    // The item's own text (empty when it has none).
    static const std::string& OwnText(const TREEITEM__* item);
    // Gives the item a text of its own, or (with nullptr) drops the one it has.
    static void SetOwnText(TREEITEM__* item, const char* text);
    // True when every ancestor is expanded, so the item has a row.
    bool IsShown(const TREEITEM__* item) const;
    bool IsAncestor(const TREEITEM__* ancestor, const TREEITEM__* item) const;

    std::int64_t RowCount() {
        EnsureUnits();
        return Units(&FRoot);
    }
    // While deferred (the control's redrawing is off), a change that would climb through many
    // ancestors leaves the row counts alone and only marks them out of date; the first question
    // about rows, or the end of the deferral, counts them all again in one pass. So a bulk change
    // deep in expanded parents (expanding every level of a long chain) costs nothing per item for
    // its ancestors, and one under shallow or collapsed parents keeps the counts exact.
    void SetDeferred(bool deferred);
    // The first row of a shown item.
    std::int64_t RowOf(TREEITEM__* item);
    // The item whose rows include `row`, or nullptr past the end; with `within`, also how many
    // of the item's own rows come before `row` (0 for an item one row high).
    TREEITEM__* ItemAtRow(std::int64_t row, std::int64_t* within = nullptr);

    TREEITEM__* NextShown(TREEITEM__* item) const;
    TREEITEM__* PrevShown(TREEITEM__* item) const;
    TREEITEM__* LastShown() const;
    // The next item in document order (children first), within the whole tree.
    static TREEITEM__* NextInOrder(TREEITEM__* item);

private:
    // What the narrow fields hold for a value kept in the extra part.
    static constexpr std::int16_t kWideImage = INT16_MIN;
    static constexpr std::int8_t kWideChildren = INT8_MIN;
    // SetImage and SetChildren for a value that does not fit the narrow field.
    static void SetWideImage(TREEITEM__* item, bool selected, int image);
    static void SetWideChildren(TREEITEM__* item, int children);
    // Drops the extra part when it holds nothing any more.
    static void DropEmptyExtra(TREEITEM__* item);
    // Rows of the siblings before the item.
    std::int64_t RowsBefore(TREEITEM__* item);
    TChildIndex& EnsureIndex(TREEITEM__* parent);
    // Carries a change of an item's row count (already made in the item's own fields) up through
    // its ancestors, as far as they show it.
    void ChangeUnits(TREEITEM__* item, std::int64_t delta);
    void EnsureUnits() {
        if (FUnitsDirty)
            RecountUnits();
    }
    void RecountUnits();
    static TChildIndex* IndexOf(const TREEITEM__* parent) {
        return parent->Extra ? parent->Extra->Index.get() : nullptr;
    }
    static void Touch(TREEITEM__* parent) {
        if (TChildIndex* index = IndexOf(parent))
            index->Valid = false;
    }
    // The parent's index holds child in its slot.
    static bool Indexed(const TREEITEM__* parent, const TREEITEM__* child);
    // Adds delta to the rows of a child's slot, or drops the index when it does not hold it.
    static void IndexChanged(TREEITEM__* parent, TREEITEM__* child, std::int64_t delta);
    // The rows of the slots before slot.
    static std::int64_t IndexRowsBefore(const TChildIndex& index, std::size_t slot);

    // A slot for a new item: a disposed one, or the next unused one of the blocks. Once every
    // slot is free again (the tree was emptied), they are handed out from the first block on, in
    // order, so that a tree built again lies in memory in the order it is built and walks over
    // it read memory forwards.
    TREEITEM__* Allocate();
    // Links an unlinked item (with its subtree) under parent after `after`.
    void Link(TREEITEM__* item, TREEITEM__* parent, TREEITEM__* after);
    // Gives a new last child a slot at the end of its parent's valid index, counting no rows
    // yet; false (nothing done) without one.
    bool AppendSlot(TREEITEM__* parent, TREEITEM__* item);

    TREEITEM__ FRoot;
    std::size_t FCount = 0;
    // Items live in blocks that the store owns and frees with itself; building or clearing a
    // large tree then costs no heap call per item. Blocks grow with the store, so that a small
    // tree stays small. A block's slots are built one by one as they are first handed out: the
    // item is written once, while it is about to be linked, and not a second time in a loop over
    // the whole block when the block is made.
    class TBlock {
    public:
        explicit TBlock(std::size_t size);
        TBlock(TBlock&& other) noexcept;
        TBlock& operator=(TBlock&&) = delete;
        ~TBlock();
        // The slot at `slot`, building its blank item if it never held one.
        TREEITEM__* Take(std::size_t slot);
        TREEITEM__& operator[](std::size_t slot) { return FItems[slot]; }
        std::size_t Size() const { return FSize; }

    private:
        TREEITEM__* FItems;
        std::size_t FSize;
        // Slots below this hold an item, blank or in use; the rest are raw memory.
        std::size_t FBuilt = 0;
    };
    std::vector<TBlock> FBlocks;
    // The bytes of every block together.
    std::size_t FHeldBytes = 0;
    // The block new slots are taken from, and how many of its slots were taken.
    std::size_t FCurrentBlock = 0;
    std::size_t FBlockUsed = 0;
    // The disposed items, chained through their Next fields: disposing of many items then
    // allocates nothing, where a list of its own would grow with them.
    TREEITEM__* FFree = nullptr;
    // Slots taken and not disposed of yet (retired items included).
    std::size_t FInUse = 0;
    bool FDeferred = false;
    bool FUnitsDirty = false;
};
