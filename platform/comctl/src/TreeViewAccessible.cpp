#include <comctl/TreeViewAccessible.h>

#include <comctl/TreeView.h>
#include <win/WinUser.h>

#include <array>

namespace {

// Long enough for any label a row shows.
constexpr int kTextCapacity = 1024;

TVITEMEX ItemInfo(HWND tree, HTREEITEM item, UINT mask, char* text = nullptr, int size = 0) {
    TVITEMEX info{};
    info.mask = mask;
    info.hItem = item;
    info.stateMask = ~0u;
    info.pszText = text;
    info.cchTextMax = size;
    if (!TreeView_GetItem(tree, &info))
        info.mask = 0;
    return info;
}

bool IsExpanded(HWND tree, HTREEITEM item) {
    return (ItemInfo(tree, item, TVIF_STATE).state & TVIS_EXPANDED) != 0;
}

// The first shown child of an item (of the tree for nullptr), nullptr when it is collapsed.
HTREEITEM FirstShownChild(HWND tree, HTREEITEM parent) {
    if (parent == nullptr)
        return TreeView_GetNextItem(tree, nullptr, TVGN_ROOT);
    return IsExpanded(tree, parent) ? TreeView_GetNextItem(tree, parent, TVGN_CHILD) : nullptr;
}

RECT ScreenRect(HWND window, RECT rect) {
    POINT topLeft{rect.Left, rect.Top};
    ClientToScreen(window, &topLeft);
    return RECT{topLeft.X, topLeft.Y, topLeft.X + rect.Width(), topLeft.Y + rect.Height()};
}

} // namespace

bool TTreeViewAccessible::Exists(TAccChildId child) const {
    if (!IsWindow(FTree))
        return false;
    return child == CHILDID_SELF || ItemInfo(FTree, ItemOf(child), TVIF_STATE).mask != 0;
}

TAccRole TTreeViewAccessible::Role(TAccChildId child) const {
    return child == CHILDID_SELF ? TAccRole::Tree : TAccRole::TreeItem;
}

std::string TTreeViewAccessible::Name(TAccChildId child) const {
    std::array<char, kTextCapacity> text{};
    if (child == CHILDID_SELF)
        GetWindowText(FTree, text.data(), kTextCapacity);
    else
        ItemInfo(FTree, ItemOf(child), TVIF_TEXT, text.data(), kTextCapacity);
    return text.data();
}

TAccStates TTreeViewAccessible::State(TAccChildId child) const {
    const bool focused = GetFocus() == FTree;
    if (child == CHILDID_SELF) {
        TAccStates s = STATE_SYSTEM_FOCUSABLE;
        if (focused)
            s |= STATE_SYSTEM_FOCUSED;
        if (!IsWindowEnabled(FTree))
            s |= STATE_SYSTEM_UNAVAILABLE;
        if (!IsWindowVisible(FTree))
            s |= STATE_SYSTEM_INVISIBLE;
        return s;
    }
    const HTREEITEM item = ItemOf(child);
    const TVITEMEX info = ItemInfo(FTree, item, TVIF_STATE | TVIF_CHILDREN);
    TAccStates s = STATE_SYSTEM_SELECTABLE | STATE_SYSTEM_FOCUSABLE;
    if (info.state & TVIS_SELECTED)
        s |= STATE_SYSTEM_SELECTED;
    if (focused && TreeView_GetNextItem(FTree, nullptr, TVGN_CARET) == item)
        s |= STATE_SYSTEM_FOCUSED;
    if (info.cChildren != 0)
        s |= (info.state & TVIS_EXPANDED) ? STATE_SYSTEM_EXPANDED : STATE_SYSTEM_COLLAPSED;
    RECT row{};
    RECT client{};
    GetClientRect(FTree, &client);
    if (!TreeView_GetItemRect(FTree, item, &row, FALSE) || row.Bottom <= client.Top ||
        row.Top >= client.Bottom)
        s |= STATE_SYSTEM_OFFSCREEN;
    return s;
}

RECT TTreeViewAccessible::Location(TAccChildId child) const {
    RECT rect{};
    if (child == CHILDID_SELF) {
        GetClientRect(FTree, &rect);
        return ScreenRect(FTree, rect);
    }
    if (!TreeView_GetItemRect(FTree, ItemOf(child), &rect, FALSE))
        return RECT{};
    return ScreenRect(FTree, rect);
}

TAccChildId TTreeViewAccessible::Parent(TAccChildId child) const {
    if (child == CHILDID_SELF)
        return CHILDID_SELF;
    return ChildOf(TreeView_GetNextItem(FTree, ItemOf(child), TVGN_PARENT));
}

int TTreeViewAccessible::ChildCount(TAccChildId child) const {
    int count = 0;
    for (HTREEITEM c = FirstShownChild(FTree, ItemOf(child)); c != nullptr;
         c = TreeView_GetNextItem(FTree, c, TVGN_NEXT))
        ++count;
    return count;
}

TAccChildId TTreeViewAccessible::Child(TAccChildId child, int index) const {
    if (index < 0)
        return CHILDID_SELF;
    HTREEITEM c = FirstShownChild(FTree, ItemOf(child));
    for (; c != nullptr && index > 0; --index)
        c = TreeView_GetNextItem(FTree, c, TVGN_NEXT);
    return ChildOf(c);
}

int TTreeViewAccessible::IndexInParent(TAccChildId child) const {
    if (child == CHILDID_SELF)
        return -1;
    const HTREEITEM item = ItemOf(child);
    const HTREEITEM parent = TreeView_GetNextItem(FTree, item, TVGN_PARENT);
    int index = 0;
    for (HTREEITEM c = FirstShownChild(FTree, parent); c != nullptr;
         c = TreeView_GetNextItem(FTree, c, TVGN_NEXT), ++index)
        if (c == item)
            return index;
    return -1;
}

TAccChildId TTreeViewAccessible::Focus() const {
    return ChildOf(TreeView_GetNextItem(FTree, nullptr, TVGN_CARET));
}

std::vector<std::string_view> TTreeViewAccessible::Actions(TAccChildId child) const {
    const TAccStates s = State(child);
    if (s & STATE_SYSTEM_COLLAPSED)
        return {AccAction::Expand};
    if (s & STATE_SYSTEM_EXPANDED)
        return {AccAction::Collapse};
    return {};
}

bool TTreeViewAccessible::DoAction(TAccChildId child, std::string_view action) {
    if (child == CHILDID_SELF)
        return false;
    const TAccStates s = State(child);
    if ((action == AccAction::Expand && (s & STATE_SYSTEM_COLLAPSED)) ||
        (action == AccAction::Collapse && (s & STATE_SYSTEM_EXPANDED))) {
        ExpandItem(ItemOf(child), action == AccAction::Expand);
        return true;
    }
    return false;
}

void TTreeViewAccessible::ExpandItem(HTREEITEM item, bool expand) {
    TreeView_Expand(FTree, item, expand ? TVE_EXPAND : TVE_COLLAPSE);
}
