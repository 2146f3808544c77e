// The one answer to "who is watching the tree, so that a fast path would be seen?".
#include "NodeWatchers.h"

#include "CustomTreeViewDoor.h"

#include <mkTreeView/CustomTreeView.h>
#include <mkTreeView/TreeView.h>
#include <mkTreeView/TreeViewNode.h>

#include <comctl/TreeView.h>

#include <typeinfo>

// The library's own control classes override nothing of what a fast path skips.
static bool IsOwnControlClass(const TCustommkTreeView& Tree) {
    return typeid(Tree) == typeid(TCustommkTreeView) || typeid(Tree) == typeid(TmkTreeView);
}

TmkWatchers TmkNodeWatchers::Of(TCustommkTreeView& Tree, TmkWatchers Asked) {
    TmkWatchers watching;
    const auto note = [&](TmkWatcher Watcher, const auto& Watches) {
        if (Asked.Contains(Watcher) && Watches())
            watching.Include(Watcher);
    };
    note(TmkWatcher::DerivedControl, [&] { return !IsOwnControlClass(Tree); });
    note(TmkWatcher::NoWindow, [&] { return !Tree.HandleAllocated(); });
    note(TmkWatcher::OnDeletion, [&] { return static_cast<bool>(Tree.OnDeletion); });
    note(TmkWatcher::OnChanging, [&] { return static_cast<bool>(Tree.OnChanging); });
    note(TmkWatcher::OnChange, [&] { return static_cast<bool>(Tree.OnChange); });
    note(TmkWatcher::CheckEvents, [&] { return Tree.OnChecking || Tree.OnChecked; });
    note(TmkWatcher::ExpandEvents, [&] { return Tree.OnExpanding || Tree.OnExpanded; });
    note(TmkWatcher::CollapseEvents, [&] { return Tree.OnCollapsing || Tree.OnCollapsed; });
    note(TmkWatcher::OnCreateNode, [&] { return static_cast<bool>(Tree.OnCreateNode); });
    note(TmkWatcher::ChangeDelay, [&] { return Tree.GetChangeDelay() != 0; });
    note(TmkWatcher::PendingChange, [&] { return TCustommkTreeViewDoor::ChangePending(Tree); });
    note(TmkWatcher::SortOrder, [&] { return Tree.GetSortType() != stNone; });
    note(TmkWatcher::PointerGesture,
         [&] { return TCustommkTreeViewDoor::HoldsPointerGesture(Tree); });
    // The two that ask the window come last and only with a window to ask.
    if (Tree.HandleAllocated()) {
        note(TmkWatcher::LabelEdit, [&] { return Tree.IsEditing(); });
        note(TmkWatcher::Caret, [&] {
            return TreeView_GetNextItem(Tree.GetHandle(), nullptr, TVGN_CARET) != nullptr;
        });
    }
    return watching;
}

bool IsPlainLiveNode(const TmkTreeViewNode* Node) {
    return Node != nullptr && typeid(*Node) == typeid(TmkTreeViewNode) && !Node->IsDeleting() &&
           Node->GetItemId() != nullptr;
}
