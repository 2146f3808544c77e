#pragma once
// Where a tree's row shows a part (its button, its state image), found by asking the tree what
// lies under each point of the row's middle, so that tests take positions from the control's own
// answers.

#include <comctl/TreeView.h>

#include <algorithm>

// The columns of an item's row for which the tree answers a hit test with Flag, over the row's
// height; an empty rectangle where there are none.
inline RECT HitColumns(HWND Tree, HTREEITEM Item, UINT Flag) {
    RECT row{};
    TreeView_GetItemRect(Tree, Item, &row, FALSE);
    RECT area{row.Right, row.Top, row.Left, row.Bottom};
    for (int x = row.Left; x < row.Right; ++x) {
        TVHITTESTINFO hit;
        hit.pt = {x, (row.Top + row.Bottom) / 2};
        TreeView_HitTest(Tree, &hit);
        if (hit.flags & Flag) {
            area.Left = std::min(area.Left, x);
            area.Right = std::max(area.Right, x + 1);
        }
    }
    return area;
}

// An item's state image: as wide as the state column, square, centred in the row.
inline RECT StateIconOf(HWND Tree, HTREEITEM Item) {
    RECT icon = HitColumns(Tree, Item, TVHT_ONITEMSTATEICON);
    icon.Top += (icon.Height() - icon.Width()) / 2;
    icon.Bottom = icon.Top + icon.Width();
    return icon;
}
