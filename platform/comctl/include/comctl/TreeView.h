#pragma once
// The tree-view window class ("SysTreeView32"). A program creates it with CreateWindowEx after
// InitCommonControls (or RegisterTreeViewClass) and talks to it only with the TVM_* messages of
// <comctl/CommCtrl.h>; it answers with WM_NOTIFY notifications to its parent. The helpers below
// are thin wrappers around SendMessage for the most common requests.

#include <comctl/CommCtrl.h>

// Registers the "SysTreeView32" class with the kernel. Idempotent.
bool RegisterTreeViewClass();

// Inserts an item; its handle, or nil when the tree refused it.
inline HTREEITEM TreeView_InsertItem(HWND tree, const TVINSERTSTRUCT* insert) {
    return reinterpret_cast<HTREEITEM>(
        SendMessage(tree, TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(insert)));
}
// Deletes an item with its subtree (TVI_ROOT: every item).
inline BOOL TreeView_DeleteItem(HWND tree, HTREEITEM item) {
    return static_cast<BOOL>(SendMessage(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(item)));
}
// Deletes every item.
inline BOOL TreeView_DeleteAllItems(HWND tree) {
    return TreeView_DeleteItem(tree, TVI_ROOT);
}
// Moves an item with its subtree to the place move describes.
inline BOOL TreeView_MoveItem(HWND tree, const TVINSERTSTRUCT* move) {
    return static_cast<BOOL>(SendMessage(tree, TVM_MOVEITEM, 0, reinterpret_cast<LPARAM>(move)));
}
// Expands, collapses or toggles an item, as code (TVE_*) says.
inline BOOL TreeView_Expand(HWND tree, HTREEITEM item, UINT code) {
    return static_cast<BOOL>(SendMessage(tree, TVM_EXPAND, code, reinterpret_cast<LPARAM>(item)));
}
// The item in the given relation (TVGN_*) to item; nil for none.
inline HTREEITEM TreeView_GetNextItem(HWND tree, HTREEITEM item, UINT relation) {
    return reinterpret_cast<HTREEITEM>(
        SendMessage(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(item)));
}
// Selects, scrolls to or highlights an item, as relation (TVGN_*) says.
inline BOOL TreeView_Select(HWND tree, HTREEITEM item, UINT relation) {
    return static_cast<BOOL>(
        SendMessage(tree, TVM_SELECTITEM, relation, reinterpret_cast<LPARAM>(item)));
}
// Reads the parts of an item that its mask names.
inline BOOL TreeView_GetItem(HWND tree, TVITEMEX* item) {
    return static_cast<BOOL>(SendMessage(tree, TVM_GETITEM, 0, reinterpret_cast<LPARAM>(item)));
}
// Writes the parts of an item that its mask names.
inline BOOL TreeView_SetItem(HWND tree, const TVITEMEX* item) {
    return static_cast<BOOL>(SendMessage(tree, TVM_SETITEM, 0, reinterpret_cast<LPARAM>(item)));
}
// The item's row, or with textOnly its label, in client coordinates; false when not shown.
inline BOOL TreeView_GetItemRect(HWND tree, HTREEITEM item, RECT* rect, BOOL textOnly) {
    TreeView_SetItemRectHandle(*rect, item);
    return static_cast<BOOL>(
        SendMessage(tree, TVM_GETITEMRECT, textOnly, reinterpret_cast<LPARAM>(rect)));
}
// The item at info's point, with where the point lies filled in; nil for none.
inline HTREEITEM TreeView_HitTest(HWND tree, TVHITTESTINFO* info) {
    return reinterpret_cast<HTREEITEM>(
        SendMessage(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(info)));
}
// As TreeView_HitTest, and the parameter of the item hit in info's lParam.
inline HTREEITEM TreeView_HitTestParam(HWND tree, TVHITTESTPARAMINFO* info) {
    return reinterpret_cast<HTREEITEM>(
        SendMessage(tree, TVM_HITTEST, TVHITTEST_WITHPARAM, reinterpret_cast<LPARAM>(info)));
}
