#pragma once
// What a screen reader learns of a tree-view window: the window is a tree, each shown item (one
// whose ancestors are all expanded) a tree item below its parent, named by its text, with the
// states selectable, selected, focusable, focused (the caret while the window has the focus),
// expanded or collapsed, and off screen for rows outside the client area; its location is the
// whole row. Items offer Expand and Collapse.
//
// The object reads the window through its messages only, so that a control built on the window
// class can derive from it and add what only it knows (check marks, disabled items, its own
// expanding); the window answers WM_GETOBJECT with a plain one.

#include <win/Accessibility.h>

#include <comctl/CommCtrl.h>

class TTreeViewAccessible : public TAccessibleObject {
public:
    // Describes the tree-view window tree.
    explicit TTreeViewAccessible(HWND tree) : FTree(tree) {}

    // The item a child id names (an item's id is its handle); nullptr for CHILDID_SELF.
    static HTREEITEM ItemOf(TAccChildId child) { return reinterpret_cast<HTREEITEM>(child); }
    // The child id that names the item.
    static TAccChildId ChildOf(HTREEITEM item) { return reinterpret_cast<TAccChildId>(item); }

    bool Exists(TAccChildId child) const override;
    // A tree for the window, a tree item for each item.
    TAccRole Role(TAccChildId child) const override;
    // The window's text, or the item's.
    std::string Name(TAccChildId child) const override;
    // The window's states, or the item's as the header's comment lists them.
    TAccStates State(TAccChildId child) const override;
    RECT Location(TAccChildId child) const override;
    TAccChildId Parent(TAccChildId child) const override;
    // The number of the element's shown child items (for the window, its root items).
    int ChildCount(TAccChildId child) const override;
    // The element's shown child item at index; CHILDID_SELF past the last.
    TAccChildId Child(TAccChildId child, int index) const override;
    int IndexInParent(TAccChildId child) const override;
    TAccChildId Focus() const override;
    // Expand for a collapsed item, Collapse for an expanded one.
    std::vector<std::string_view> Actions(TAccChildId child) const override;
    bool DoAction(TAccChildId child, std::string_view action) override;

    // The window described, which a control's object is made again for when its window is.
    HWND Tree() const { return FTree; }

protected:
    // Expands or collapses an item as a user's action; the window's own expanding by default.
    virtual void ExpandItem(HTREEITEM item, bool expand);

private:
    HWND FTree;
};
