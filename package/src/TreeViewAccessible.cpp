#include "TreeViewAccessible.h"

#include <mkTreeView/CustomTreeView.h>
#include <mkTreeView/TreeViewNode.h>
#include <mkTreeView/TreeViewNodes.h>

namespace {

// The type of mark a node shows: its parent's check type (the root's for a top-level node).
TCheckType MarkType(const TCustommkTreeView* tree, const TmkTreeViewNode* node) {
    const TmkTreeViewNode* parent = node->GetParent();
    return (parent != nullptr ? parent : tree->GetItems()->GetRoot())->GetCheckType();
}

// Marks show only with check support, and only on nodes given a state image.
bool ShowsMark(const TCustommkTreeView* tree, const TmkTreeViewNode* node) {
    return node != nullptr && tree->GetOptions().Contains(moCheckSupport) &&
           node->GetStateIndex() > 0;
}

bool IsCheckable(TCheckType type) {
    return type == mktCheckBox || type == mktCheckBoxGrayed || type == mktRadioButton;
}

const char* ButtonDescription(TCheckType type) {
    switch (type) {
    case mktTextButton:
        return "text button";
    case mktNumberButton:
        return "number button";
    case mktDateButton:
        return "date button";
    case mktTimeButton:
        return "time button";
    default:
        return "";
    }
}

} // namespace

TmkTreeViewAccessible::TmkTreeViewAccessible(TCustommkTreeView* Tree)
    : TTreeViewAccessible(Tree->GetHandle()), FTree(Tree) {}

TmkTreeViewNode* TmkTreeViewAccessible::NodeOf(TAccChildId child) const {
    if (child == CHILDID_SELF)
        return nullptr;
    return FTree->GetItems()->GetNode(ItemOf(child));
}

std::string TmkTreeViewAccessible::Name(TAccChildId child) const {
    if (child != CHILDID_SELF)
        return TTreeViewAccessible::Name(child);
    return !FTree->GetHint().empty() ? FTree->GetHint() : FTree->GetName();
}

std::string TmkTreeViewAccessible::Description(TAccChildId child) const {
    const TmkTreeViewNode* node = NodeOf(child);
    return ShowsMark(FTree, node) ? ButtonDescription(MarkType(FTree, node)) : std::string();
}

TAccStates TmkTreeViewAccessible::State(TAccChildId child) const {
    TAccStates s = TTreeViewAccessible::State(child);
    if (child == CHILDID_SELF) {
        if (FTree->GetOptions().Contains(moMultiSelect))
            s |= STATE_SYSTEM_MULTISELECTABLE;
        return s;
    }
    const TmkTreeViewNode* node = NodeOf(child);
    if (node == nullptr)
        return s;
    if (!node->GetEnabled())
        s |= STATE_SYSTEM_UNAVAILABLE;
    const TCheckType type = MarkType(FTree, node);
    if (ShowsMark(FTree, node) && IsCheckable(type)) {
        s |= STATE_SYSTEM_CHECKABLE;
        // Only a three-state box shows the partly checked state; a plain box or a radio button
        // in that state (read so from a file) is drawn checked, and is heard as it is drawn.
        const TCheckState state = node->GetCheckState();
        if (state == mksCheckedGrayed && type == mktCheckBoxGrayed)
            s |= STATE_SYSTEM_MIXED;
        else if (state == mksChecked || state == mksCheckedGrayed)
            s |= STATE_SYSTEM_CHECKED;
    }
    return s;
}

std::string_view TmkTreeViewAccessible::MarkAction(const TmkTreeViewNode* node) const {
    if (!ShowsMark(FTree, node) || !node->GetEnabled())
        return {};
    const TCheckType type = MarkType(FTree, node);
    if (IsCheckable(type))
        return AccAction::Toggle;
    if (type != mktNone)
        return AccAction::Press;
    return {};
}

std::vector<std::string_view> TmkTreeViewAccessible::Actions(TAccChildId child) const {
    std::vector<std::string_view> actions = TTreeViewAccessible::Actions(child);
    if (const std::string_view mark = MarkAction(NodeOf(child)); !mark.empty())
        actions.push_back(mark);
    return actions;
}

bool TmkTreeViewAccessible::DoAction(TAccChildId child, std::string_view action) {
    TmkTreeViewNode* node = NodeOf(child);
    if (node != nullptr && !action.empty() && action == MarkAction(node)) {
        node->DoCheckClick();
        return true;
    }
    return TTreeViewAccessible::DoAction(child, action);
}

// Through the node, which keeps its own expanded state and fires the events.
void TmkTreeViewAccessible::ExpandItem(HTREEITEM item, bool expand) {
    if (TmkTreeViewNode* node = FTree->GetItems()->GetNode(item))
        node->ExpandItem(expand, false);
}
