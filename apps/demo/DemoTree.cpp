/*
 * Creates a tree-view control and fills it with three levels of fixed sample text. Each insertion
 * returns the handle that the next level needs as its parent, so the tree is built depth first
 * from the top. The constants give 12 groups, 240 items and 480 details, 732 entries in all.
 */
#include "DemoTree.h"

#include <comctl/TreeView.h>

#include <string>

namespace {

constexpr int kGroupCount = 12;
constexpr int kItemsPerGroup = 20;
constexpr int kLeavesPerItem = 2;
// Items of the first group that start expanded, so the first screen shows several levels.
constexpr int kExpandedItems = 3;

const char* const kGroupNames[kGroupCount] = {
    "Animals", "Planets", "Colours", "Cities",  "Rivers",  "Composers",
    "Metals",  "Fruits",  "Tools",   "Islands", "Bridges", "Languages",
};

// Appends an entry as the last child of parent, so siblings keep the order of the calls. The mask
// marks only the text as valid, which is why the other item fields may stay unset.
HTREEITEM AddItem(HWND tree, HTREEITEM parent, const std::string& text) {
    TVINSERTSTRUCT insert;
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = const_cast<char*>(text.c_str());
    return TreeView_InsertItem(tree, &insert);
}

} // namespace

HWND CreateDemoTree(HWND parent, UINT_PTR id) {
    InitCommonControls();
    // Created with zero size, so the caller has to size it. For a child window the menu argument
    // carries the control id.
    HWND tree = CreateWindowEx(WS_EX_CLIENTEDGE, WC_TREEVIEW, "",
                               WS_CHILD | WS_VISIBLE | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES |
                                   TVS_LINESATROOT | TVS_SHOWSELALWAYS,
                               0, 0, 0, 0, parent, reinterpret_cast<HMENU>(id), nullptr, nullptr);
    if (!tree) {
        return nullptr;
    }
    HTREEITEM firstGroup = nullptr;
    for (int g = 0; g < kGroupCount; ++g) {
        HTREEITEM group = AddItem(tree, TVI_ROOT, kGroupNames[g]);
        if (g == 0) {
            firstGroup = group;
        }
        for (int i = 1; i <= kItemsPerGroup; ++i) {
            HTREEITEM item =
                AddItem(tree, group, std::string(kGroupNames[g]) + " item " + std::to_string(i));
            for (int leaf = 1; leaf <= kLeavesPerItem; ++leaf) {
                AddItem(tree, item, "Detail " + std::to_string(i) + "." + std::to_string(leaf));
            }
            // Comes after the leaves are added, because an item without children has nothing to
            // expand.
            if (g == 0 && i <= kExpandedItems) {
                TreeView_Expand(tree, item, TVE_EXPAND);
            }
        }
    }
    TreeView_Expand(tree, firstGroup, TVE_EXPAND);
    TreeView_Select(tree, firstGroup, TVGN_CARET);
    return tree;
}
