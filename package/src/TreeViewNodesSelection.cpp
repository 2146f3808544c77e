// The multi-selection of the node collection: an ordered list of selected nodes on top of the
// native control's single caret, each selected node also carrying the native highlight bit.

#include <mkTreeView/TreeViewNodes.h>

#include <mkTreeView/CustomTreeView.h>

#include "BulkRedraw.h"
#include "NodeWatch.h"
#include "NodeWatchers.h"
#include "SelectionGuards.h"
#include "TreeViewNodeDoor.h"

#include <comctl/CommCtrl.h>

void TmkTreeViewNodes::AddToSelection(TmkTreeViewNode* Node) {
    if (FSelectionLockCount == 0)
        FSelectionList.Add(Node);
}

void TmkTreeViewNodes::RemoveFromSelection(TmkTreeViewNode* Node) {
    if (FSelectionLockCount == 0)
        FSelectionList.Remove(Node);
}

void TmkTreeViewNodes::UnlockSelection() {
    if (FSelectionLockCount > 0)
        --FSelectionLockCount;
}

void TmkTreeViewNodes::SelectNode(TmkTreeViewNode* Node, TSelectType SelectType) {
    // The OnChanging handler may delete the node it is asked about; then nothing is left to do.
    // Where nobody is asked, nothing needs watching: selecting every node of a large tree then
    // costs no watch per node.
    if (!TmkNodeWatchers::Of(*FOwner, mkWatchedBy::UnaskedSelection).empty()) {
        TmkNodeWatch watch(this);
        if (!FOwner->CanChange(Node) || !watch.Alive(Node))
            return;
    }
    const bool select = SelectType == stSet || (SelectType == stToggle && !Node->GetSelected());
    if (select) {
        if (FOwner->GetOptions().Contains(moLevelSelection) && Node->GetLevel() != FSelectLevel)
            return;
        AddToSelection(Node);
    } else {
        RemoveFromSelection(Node);
    }
    TmkTreeViewNodeDoor::SetNativeState(*Node, select ? TVIS_SELECTED : 0, TVIS_SELECTED);
    if (!FSelectionUpdating)
        FOwner->DoChange(Node);
}

void TmkTreeViewNodes::SelectNodes(TmkTreeViewNode* NodeFrom, TmkTreeViewNode* NodeTo,
                                   bool AddOnly) {
    if (NodeFrom == nullptr || NodeTo == nullptr)
        return;
    TBulkRedraw redraw(this);
    TmkNodeWatch watch(this);
    // The change is reported also when a handler raises, naming the range's end if it is still
    // there.
    const auto notify = [&] { FOwner->DoChange(watch.Alive(NodeTo) ? NodeTo : nullptr); };
    try {
        TSelectionUpdatingGuard updating(this);
        if (NodeFrom->GetAbsoluteIndex() > NodeTo->GetAbsoluteIndex())
            std::swap(NodeFrom, NodeTo);
        // The range: NodeFrom, then the visible nodes after it up to NodeTo, or to the last
        // visible node when NodeTo cannot be reached through visible nodes.
        TmkTreeNodeList range;
        bool reached = false;
        for (TmkTreeViewNode* node = NodeFrom; node != nullptr; node = node->GetNextVisible()) {
            range.Add(node);
            if (node == NodeTo) {
                reached = true;
                break;
            }
        }
        TmkTreeNodeList drop;
        if (!AddOnly) {
            const Integer first = NodeFrom->GetAbsoluteIndex();
            const Integer last =
                reached ? NodeTo->GetAbsoluteIndex() : range.Last()->GetAbsoluteIndex();
            for (TmkTreeViewNode* node = FSelectionList.First(); node != nullptr;
                 node = FSelectionList.Next(node)) {
                const Integer index = node->GetAbsoluteIndex();
                const bool inRange =
                    node == NodeFrom || (index > first && index <= last && node->IsNodeVisible());
                if (!inRange)
                    drop.Add(node);
            }
        }
        TmkTreeNodeList toSelect;
        for (TmkTreeViewNode* node : range)
            if (!node->GetSelected())
                toSelect.Add(node);
        // From here on the application's OnChanging handlers run, and may delete any node of
        // the lists.
        for (TmkTreeViewNode* node : drop)
            if (watch.Alive(node))
                SelectNode(node, stReset);
        for (TmkTreeViewNode* node : toSelect)
            if (watch.Alive(node))
                SelectNode(node, stSet);
    } catch (...) {
        notify();
        throw;
    }
    notify();
}

void TmkTreeViewNodes::ToggleSelectionRange(TmkTreeViewNode* NodeFrom, TmkTreeViewNode* NodeTo) {
    // A missing end has no position to walk from or to; there is nothing to toggle.
    if (NodeFrom == NodeTo || NodeFrom == nullptr || NodeTo == nullptr)
        return;
    TmkNodeWatch watch(this);
    {
        TSelectionUpdatingGuard updating(this);
        // The nodes between the two ends are found before any handler runs.
        const bool forward = NodeFrom->GetAbsoluteIndex() < NodeTo->GetAbsoluteIndex();
        const auto step = [forward](TmkTreeViewNode* node) {
            return forward ? node->GetNextVisible() : node->GetPrevVisible();
        };
        TmkTreeNodeList range;
        for (TmkTreeViewNode* node = step(NodeFrom); node != nullptr && node != NodeTo;
             node = step(node))
            range.Add(node);
        for (TmkTreeViewNode* node : range)
            if (watch.Alive(node))
                SelectNode(node, stToggle);
    }
    FOwner->DoChange(watch.Alive(NodeTo) ? NodeTo : nullptr);
}

void TmkTreeViewNodes::SelectAll() {
    FillCache();
    if (FNodeCache->GetCount() == 0)
        return;
    // The walk keeps the cache it started with even if a handler discards the collection's
    // one, and passes over the nodes that handlers deleted; the cache is handed back afterwards
    // only when the tree did not change meanwhile.
    TBulkRedraw redraw(this);
    TmkNodeWatch watch(this);
    std::unique_ptr<TmkTreeNodeList> cache = std::move(FNodeCache);
    const Integer generation = FStructureGeneration;
    {
        TSelectionUpdatingGuard updating(this);
        if (TmkNodeWatchers::Of(*FOwner, mkWatchedBy::UnaskedSelection).empty() &&
            !FOwner->GetOptions().Contains(moLevelSelection)) {
            // Nobody is asked about any node and every node may be selected: the nodes join the
            // selection in order and the native items all take their highlight in one message.
            if (FSelectionLockCount == 0)
                FSelectionList.Reserve(cache->GetCount() - FSelectionList.GetCount());
            for (TmkTreeViewNode* node : *cache)
                AddToSelection(node);
            SendMessage(GetHandle(), TVM_SETSTATEOFALL, TVIS_SELECTED, TVIS_SELECTED);
        } else {
            for (TmkTreeViewNode* node : *cache)
                if (watch.Alive(node))
                    SelectNode(node, stSet);
        }
    }
    TmkTreeViewNode* last = (*cache)[cache->GetCount() - 1];
    if (FStructureGeneration == generation && FNodeCache == nullptr)
        FNodeCache = std::move(cache);
    FOwner->DoChange(watch.Alive(last) ? last : nullptr);
}
