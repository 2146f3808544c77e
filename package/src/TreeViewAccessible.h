#pragma once
// The tree as a screen reader learns it: the tree-view window's items, named and placed by the
// native control, with what only the control knows added: the tree's name (its hint when set,
// else its Name), multi-selection, each node's mark (a check box or radio button is checkable
// and checked or partly checked, a push button is described by its kind), disabled nodes, and
// the actions Toggle and Press, which click the mark as the user does (so OnChecking may
// refuse), and Expand and Collapse through the node.

#include <comctl/TreeViewAccessible.h>

class TCustommkTreeView;
class TmkTreeViewNode;

class TmkTreeViewAccessible final : public TTreeViewAccessible {
public:
    explicit TmkTreeViewAccessible(TCustommkTreeView* Tree);

    std::string Name(TAccChildId child) const override;
    std::string Description(TAccChildId child) const override;
    TAccStates State(TAccChildId child) const override;
    std::vector<std::string_view> Actions(TAccChildId child) const override;
    bool DoAction(TAccChildId child, std::string_view action) override;

protected:
    void ExpandItem(HTREEITEM item, bool expand) override;

private:
    TmkTreeViewNode* NodeOf(TAccChildId child) const;
    // The action that clicks the node's mark, empty when it has none that may be clicked.
    std::string_view MarkAction(const TmkTreeViewNode* node) const;

    TCustommkTreeView* FTree;
};
