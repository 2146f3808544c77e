#include <mkTreeView/TreeViewNodes.h>

#include <mkTreeView/CustomTreeView.h>
#include <mkTreeView/TreeView.h>

#include "BulkRedraw.h"
#include "CustomTreeViewDoor.h"
#include "NodeExtras.h"
#include "NodePool.h"
#include "NodeWatch.h"
#include "NodeWatchers.h"
#include "TreeViewNodeDoor.h"
#include "TreeViewNodesDoor.h"

#include <base/Prefetch.h>
#include <base/ScopeExit.h>
#include <base/SysUtils.h>
#include <comctl/TreeView.h>

#include <algorithm>
#include <typeinfo>
#include <vector>

namespace {
constexpr char SChangeWhileSorting[] =
    "Nodes cannot be added, deleted or moved while they are sorted";
} // namespace

TmkTreeViewNodes::TmkTreeViewNodes(TCustommkTreeView* AOwner)
    : FOwner(AOwner), FNodePool(std::make_unique<TmkNodePool>(sizeof(TmkTreeViewNode))),
      FRoot(std::make_unique<TmkTreeViewNode>(this)) {
    TmkTreeViewNodeDoor::ExpandedChanged(*FRoot, true);
}

TmkTreeViewNodes::~TmkTreeViewNodes() {
    Clear();
    TmkTreeViewNodesDoor::FreeOrphans(*this);
    FRoot.reset();
    FNodeCache.reset();
}

// Nodes whose native items went without their deletion reaching the control (a parent window
// that does not pass the notifications back, say) would outlive the collection. They are freed
// here quietly, children before their parents, without touching a window that is gone.
void TmkTreeViewNodesDoor::FreeOrphans(TmkTreeViewNodes& Self) {
    // The selection forgets its nodes while they still exist.
    Self.FSelectionList.Clear();
    std::vector<TmkTreeViewNode*> nodes;
    std::vector<TmkTreeViewNode*> pending{Self.FRoot.get()};
    while (!pending.empty()) {
        TmkTreeViewNode* parent = pending.back();
        pending.pop_back();
        for (TmkTreeViewNode* child : parent->GetChildList()) {
            nodes.push_back(child);
            pending.push_back(child);
        }
        TmkTreeViewNodeDoor::DropChildList(*parent);
    }
    for (auto node = nodes.rbegin(); node != nodes.rend(); ++node) {
        TmkTreeViewNodeDoor::MarkDeleting(**node);
        TmkTreeViewNodeDoor::ItemDeleted(**node);
        delete *node;
    }
}

HWND TmkTreeViewNodes::GetHandle() const {
    return FOwner->GetHandle();
}

Integer TmkTreeViewNodes::GetCount() const {
    if (!FOwner->HandleAllocated())
        return 0;
    return static_cast<Integer>(SendMessage(FOwner->GetHandle(), TVM_GETCOUNT, 0, 0));
}

// ---- Adding ----

TmkTreeViewNode* TmkTreeViewNodes::Add(TmkTreeViewNode* Node, const String& S) {
    return AddObject(Node, S, nullptr);
}

TmkTreeViewNode* TmkTreeViewNodes::AddObject(TmkTreeViewNode* Node, const String& S, Pointer Ptr) {
    return TmkTreeViewNodesDoor::InternalAddObject(
        *this, Node != nullptr ? TmkTreeViewNodeDoor::Parent(*Node) : nullptr, S, Ptr, taAdd);
}

TmkTreeViewNode* TmkTreeViewNodes::AddFirst(TmkTreeViewNode* Node, const String& S) {
    return AddObjectFirst(Node, S, nullptr);
}

TmkTreeViewNode* TmkTreeViewNodes::AddObjectFirst(TmkTreeViewNode* Node, const String& S,
                                                  Pointer Ptr) {
    return TmkTreeViewNodesDoor::InternalAddObject(
        *this, Node != nullptr ? TmkTreeViewNodeDoor::Parent(*Node) : nullptr, S, Ptr, taAddFirst);
}

TmkTreeViewNode* TmkTreeViewNodes::AddChild(TmkTreeViewNode* Node, const String& S) {
    return AddChildObject(Node, S, nullptr);
}

TmkTreeViewNode* TmkTreeViewNodes::AddChildObject(TmkTreeViewNode* Node, const String& S,
                                                  Pointer Ptr) {
    return TmkTreeViewNodesDoor::InternalAddObject(*this, Node, S, Ptr, taAdd);
}

TmkTreeViewNode* TmkTreeViewNodes::AddChildFirst(TmkTreeViewNode* Node, const String& S) {
    return AddChildObjectFirst(Node, S, nullptr);
}

TmkTreeViewNode* TmkTreeViewNodes::AddChildObjectFirst(TmkTreeViewNode* Node, const String& S,
                                                       Pointer Ptr) {
    return TmkTreeViewNodesDoor::InternalAddObject(*this, Node, S, Ptr, taAddFirst);
}

TmkTreeViewNode* TmkTreeViewNodes::Insert(TmkTreeViewNode* Node, const String& S) {
    return InsertObject(Node, S, nullptr);
}

void TmkTreeViewNodesDoor::CheckNotSorting(const TmkTreeViewNodes& Self) {
    if (Self.FSortDepth > 0)
        throw EmkTreeViewError(SChangeWhileSorting);
}

void TmkTreeViewNodesDoor::RemoveWatch(TmkTreeViewNodes& Self, TmkNodeObserver* Watch) {
    const auto found = std::find(Self.FWatches.rbegin(), Self.FWatches.rend(), Watch);
    if (found != Self.FWatches.rend())
        Self.FWatches.erase(std::next(found).base());
}

TmkTreeViewNode* TmkTreeViewNodesDoor::InternalAddObject(TmkTreeViewNodes& Self,
                                                         TmkTreeViewNode* Parent, const String& S,
                                                         Pointer Ptr, TAddMode AddMode) {
    CheckNotSorting(Self);
    TmkTreeViewNode* node = Self.FOwner->CreateNode();
    LinkNewNode(Self, node, Parent != nullptr ? Parent : Self.FRoot.get(), nullptr, AddMode, 0, S,
                Ptr);
    return node;
}

TmkTreeViewNode* TmkTreeViewNodes::InsertObject(TmkTreeViewNode* Node, const String& S,
                                                Pointer Ptr) {
    // With no sibling to go before, the new node joins the end of the top level.
    if (Node == nullptr)
        return TmkTreeViewNodesDoor::InternalAddObject(*this, nullptr, S, Ptr, taAdd);
    TmkTreeViewNodesDoor::CheckNotSorting(*this);
    TmkTreeViewNode* node = FOwner->CreateNode();
    TmkTreeViewNode* prev = nullptr;
    try {
        prev = Node->GetPrevSibling();
    } catch (...) {
        delete node;
        throw;
    }
    if (prev != nullptr)
        TmkTreeViewNodesDoor::LinkNewNode(*this, node, TmkTreeViewNodeDoor::Parent(*Node),
                                          prev->GetItemId(), taInsert, prev->GetIndex() + 1, S,
                                          Ptr);
    else
        TmkTreeViewNodesDoor::LinkNewNode(*this, node, TmkTreeViewNodeDoor::Parent(*Node), nullptr,
                                          taAddFirst, 0, S, Ptr);
    return node;
}

void TmkTreeViewNodesDoor::LinkNewNode(TmkTreeViewNodes& Self, TmkTreeViewNode* Node,
                                       TmkTreeViewNode* Parent, HTREEITEM AfterItem,
                                       TAddMode AddMode, Integer ListIndex, const String& S,
                                       Pointer Ptr) {
    try {
        Node->SetData(Ptr);
        Node->SetText(S);
        TVINSERTSTRUCT insert;
        Self.CreateItem(Node, insert.item);
        // The parent learns that it has children with the same message.
        if (Parent != Self.FRoot.get())
            insert.item.mask |= TVIF_MARKPARENT;
        const HTREEITEM handle = InsertItem(Self, insert, Parent->GetItemId(), AfterItem, AddMode);
        if (handle == nullptr)
            throw EOutOfResources(SInsertError);
        TmkTreeViewNodeDoor::SetItemId(*Node, handle);
        TmkTreeViewNodeDoor::Parent(*Node) = Parent;
        Self.AddedNode(Parent);
        TmkTreeNodeList& siblings = TmkTreeViewNodeDoor::Children(*Parent);
        const Integer index =
            AddMode == taAdd ? siblings.Add(Node) : (AddMode == taAddFirst ? 0 : ListIndex);
        if (AddMode != taAdd)
            siblings.Insert(index, Node);
        siblings.PlaceChild(index);
        Self.FOwner->SetCheckImage(Node, mkCheckImage::Unchecked(Parent->GetCheckType()));
        Self.InvalidateItemCache();
        Self.FOwner->DoChange(Node);
    } catch (...) {
        // The node's destruction takes out whatever of it exists: list entry and native item.
        delete Node;
        throw;
    }
}

void TmkTreeViewNodes::CreateItem(TmkTreeViewNode* Node, TVITEMA& Item) {
    Item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_PARAM | TVIF_SELECTEDIMAGE | TVIF_CHILDREN;
    Item.pszText = LPSTR_TEXTCALLBACK;
    Item.iImage = I_IMAGECALLBACK;
    Item.iSelectedImage = I_IMAGECALLBACK;
    Item.cChildren = 0;
    Item.lParam = reinterpret_cast<LPARAM>(Node);
    TmkTreeViewNodeDoor::MarkInTree(*Node);
}

HTREEITEM TmkTreeViewNodes::AddItem(HTREEITEM ParentItem, HTREEITEM AfterItem, const TVITEMA& Item,
                                    TAddMode AddMode) {
    TVINSERTSTRUCT insert;
    insert.item = Item;
    return TmkTreeViewNodesDoor::InsertItem(*this, insert, ParentItem, AfterItem, AddMode);
}

// Adding a node writes its item straight into the insertion: copying an item that was only just
// written field by field stalls the processor until those writes reach memory, and while a large
// tree is built they queue behind the new node's own.
HTREEITEM TmkTreeViewNodesDoor::InsertItem(TmkTreeViewNodes& Self, TVINSERTSTRUCTA& Insert,
                                           HTREEITEM ParentItem, HTREEITEM AfterItem,
                                           TAddMode AddMode) {
    Self.InvalidateItemCache();
    Insert.hParent = ParentItem;
    switch (AddMode) {
    case taAddFirst:
        Insert.hInsertAfter = TVI_FIRST;
        break;
    case taAdd:
        Insert.hInsertAfter = TVI_LAST;
        break;
    case taInsert:
        Insert.hInsertAfter = AfterItem;
        break;
    }
    const HWND handle = Self.GetHandle();
    // A pending delayed change notification is dropped: the insertion reports itself.
    TCustommkTreeViewDoor::StopPendingChange(*Self.FOwner);
    return TreeView_InsertItem(handle, &Insert);
}

void TmkTreeViewNodes::AddedNode(TmkTreeViewNode* Parent) {
    if (Parent == FRoot.get())
        return;
    Repaint(Parent);
}

// ---- Deleting ----

void TmkTreeViewNodes::Delete(TmkTreeViewNode* Node) {
    if (Node->GetItemId() == nullptr && FOwner->OnDeletion) {
        // The handler may free the node itself; then there is nothing left to do.
        TmkNodeWatch watch(this);
        FOwner->OnDeletion(this, Node);
        if (!watch.Alive(Node))
            return;
    }
    Node->Delete();
}

void TmkTreeViewNodes::DeleteSelected() {
    if (TmkTreeViewNode* anchor = FOwner->GetAnchorNode();
        anchor != nullptr && anchor->GetSelected())
        FOwner->SetAnchorNode(nullptr);
    TBulkRedraw redraw(this);
    TmkTreeNodeList nodes;
    FSelectionList.CopyTo(nodes);
    {
        // Siblings deleted one after the other close their gaps in one pass, not each its own.
        ++FBulkDeleteDepth;
        const TScopeExit leave([this] { --FBulkDeleteDepth; });
        if (FBulkDeleteDepth == 1)
            TmkTreeViewNodesDoor::DeleteListed(*this, nodes);
        else
            TmkTreeViewNodesDoor::DeleteWatched(*this, nodes);
    }
    if (GetCount() == 0)
        FOwner->DoChange(nullptr);
    InvalidateItemCache();
}

// Deleting a node takes its descendants (and whatever an OnDeletion handler deletes) with it; the
// nodes of the copy that went that way are not touched again. The nodes the walk has yet to
// reach are marked, so that its watch keeps only those as they go; whatever ends the walk, the
// marks of the nodes left come off again. A deletion of the selection inside a handler of this
// one neither sets nor clears marks: its watch keeps every node, and the nodes it deletes that
// this walk marked are noted here as they go.
void TmkTreeViewNodesDoor::DeleteListed(TmkTreeViewNodes& Self, const TmkTreeNodeList& Nodes) {
    // Where nobody watches, the nodes go silently first: those of the copy that went below
    // another stay allocated, marked as going, until the walk is over. A subtree that needs the
    // reports ends the silent part, and the walk goes on as specified from there.
    std::vector<TmkTreeViewNode*> taken;
    const TScopeExit free([&taken] {
        for (TmkTreeViewNode* node : taken)
            delete node;
    });
    // The nodes taken along are still allocated and going, so Delete passes over them there.
    Integer next = DeletesSelectionSilently(Self) ? DropListed(Self, Nodes, taken) : 0;
    if (next == Nodes.GetCount())
        return;
    TmkListedNodeWatch watch(&Self);
    for (Integer i = next; i < Nodes.GetCount(); ++i)
        TmkTreeViewNodeDoor::SetDeleteListed(*Nodes[i], true);
    const TScopeExit unmark([&] {
        for (Integer i = next; i < Nodes.GetCount(); ++i)
            if (watch.Alive(Nodes[i]))
                TmkTreeViewNodeDoor::SetDeleteListed(*Nodes[i], false);
    });
    // The nodes taken along silently count as gone, as they would be had their items been
    // reported: the walk never hands them to a handler, which might free them itself.
    std::sort(taken.begin(), taken.end());
    while (next < Nodes.GetCount()) {
        TmkTreeViewNode* node = Nodes[next++];
        if (!watch.Alive(node) || std::binary_search(taken.begin(), taken.end(), node))
            continue;
        // The walk is past this node, whichever way it goes now.
        TmkTreeViewNodeDoor::SetDeleteListed(*node, false);
        Self.Delete(node);
    }
}

// A node of the copy that is going already (taken along below another) is passed over, as
// Delete would pass it over. Returns where a subtree needs the reports, or the end.
Integer TmkTreeViewNodesDoor::DropListed(TmkTreeViewNodes& Self, const TmkTreeNodeList& Nodes,
                                         std::vector<TmkTreeViewNode*>& Taken) {
    std::vector<TmkTreeViewNode*> below;
    for (Integer i = 0; i < Nodes.GetCount(); ++i) {
        TmkTreeViewNode* node = Nodes[i];
        if (!node->IsDeleting() && !DropSubtree(Self, node, below, Taken))
            return i;
    }
    return Nodes.GetCount();
}

// Deletes Node as Delete does, but its native items go without a report each, and the nodes
// below it are taken out here, parents first, each as the report of its item would have taken
// it out; they are freed at once, except the selected ones, which join Taken. A subtree with a
// node of a class of its own, or one whose item is gone or going already, is left to Delete
// (false, with nothing done).
bool TmkTreeViewNodesDoor::DropSubtree(TmkTreeViewNodes& Self, TmkTreeViewNode* Node,
                                       std::vector<TmkTreeViewNode*>& Below,
                                       std::vector<TmkTreeViewNode*>& Taken) {
    if (typeid(*Node) != typeid(TmkTreeViewNode) || Node->GetItemId() == nullptr)
        return false;
    Below.clear();
    const std::size_t firstTaken = Taken.size();
    for (std::size_t next = 0;; ++next) {
        const TmkTreeViewNode* parent = next == 0 ? Node : Below[next - 1];
        for (TmkTreeViewNode* child : parent->GetChildList()) {
            if (child == nullptr)
                continue;
            if (typeid(*child) != typeid(TmkTreeViewNode) || child->IsDeleting() ||
                child->GetItemId() == nullptr) {
                Taken.resize(firstTaken);
                return false;
            }
            Below.push_back(child);
            // Selected now, so in the walk's copy: the walk reads it again.
            if (child->GetSelected())
                Taken.push_back(child);
        }
        if (next == Below.size())
            break;
    }
    TCustommkTreeView* tree = Self.FOwner;
    const auto forget = [tree](const TmkTreeViewNode* Gone) {
        TCustommkTreeViewDoor::DropChangeOf(*tree, Gone);
    };
    const TScopeExit dropBelow([&] {
        std::size_t taken = firstTaken;
        for (TmkTreeViewNode* node : Below) {
            forget(node);
            TmkTreeViewNodeDoor::MarkDeleting(*node);
            Self.FSelectionList.Remove(node);
            if (tree->GetAnchorNode() == node)
                tree->SetAnchorNode(nullptr);
            TmkTreeViewNodeDoor::ItemDeleted(*node);
            NodeDestroyed(Self, node);
            // Its children go right after it; it is freed without meeting them.
            TmkTreeViewNodeDoor::DropChildList(*node);
            if (taken < Taken.size() && Taken[taken] == node)
                ++taken;
            else
                delete node;
        }
    });
    forget(Node);
    Self.FDeletesItemsSilently = true;
    const TScopeExit loud([&Self] { Self.FDeletesItemsSilently = false; });
    Node->Delete();
    return true;
}

void TmkTreeViewNodesDoor::DeleteWatched(TmkTreeViewNodes& Self, const TmkTreeNodeList& Nodes) {
    TmkNodeWatch watch(&Self);
    for (TmkTreeViewNode* node : Nodes)
        if (watch.Alive(node))
            Self.Delete(node);
}

void TmkTreeViewNodesDoor::NodeDestroyed(TmkTreeViewNodes& Self, const TmkTreeViewNode* Node) {
    for (TmkNodeObserver* watch : Self.FWatches)
        watch->Gone(Node);
    Self.InvalidateItemCache();
}

void TmkTreeViewNodes::Clear() {
    if (!FOwner->HandleAllocated() || GetCount() == 0)
        return;
    TmkTreeViewNodesDoor::CheckNotSorting(*this);
    TBulkRedraw redraw(this);
    FDeleting = true;
    TmkTreeViewNode* root = FRoot.get();
    TmkTreeViewNodeDoor::SetChildrenGoing(*root, true);
    // Whatever a handler raises, Root's list ends without the nodes that went, and a node that
    // a handler added meanwhile stays, as it stays in the native control.
    const TScopeExit finish([this, root] {
        TmkTreeViewNodeDoor::SetChildrenGoing(*root, false);
        TmkTreeViewNodeDoor::PackChildren(*root);
        InvalidateItemCache();
        FDeleting = false;
    });
    std::vector<TmkTreeViewNode*> nodes;
    if (TmkTreeViewNodesDoor::ClearsSilently(*this, nodes)) {
        TmkTreeViewNodesDoor::DropAll(*this, nodes);
        return;
    }
    // From the last top-level node to the first. A node that goes leaves an empty slot behind,
    // so the positions of those not reached yet stay put, and a node that an OnDeletion
    // handler deleted ahead of the walk is an empty slot when the walk gets there.
    for (Integer i = root->GetCount() - 1; i >= 0; --i) {
        TmkTreeViewNode* node = root->GetChildList()[i];
        if (node == nullptr)
            continue;
        // A node without children would only have its button flag reset, on an item that goes
        // right after.
        if (node->GetCount() > 0)
            node->DeleteChildren();
        if (i < root->GetCount() && root->GetChildList()[i] == node)
            node->Delete();
    }
}

// Clear goes node by node, each native deletion reported back and freeing its node. Where nobody
// could watch that (mkWatchedBy::SilentClear) and every node is a plain one, one native deletion
// without reports does the same, and the nodes go here, parents first, each told to whoever
// watches the collection.
bool TmkTreeViewNodesDoor::ClearsSilently(const TmkTreeViewNodes& Self,
                                          std::vector<TmkTreeViewNode*>& Nodes) {
    if (!TmkNodeWatchers::Of(*Self.FOwner, mkWatchedBy::SilentClear).empty())
        return false;
    Nodes.reserve(static_cast<std::size_t>(Self.GetCount()));
    std::vector<TmkTreeViewNode*> pending;
    pending.reserve(static_cast<std::size_t>(Self.FRoot->GetCount()));
    for (Integer i = Self.FRoot->GetCount() - 1; i >= 0; --i)
        pending.push_back(Self.FRoot->GetChildList()[i]);
    while (!pending.empty()) {
        TmkTreeViewNode* node = pending.back();
        pending.pop_back();
        if (!IsPlainLiveNode(node))
            return false;
        Nodes.push_back(node);
        // Each child is read a little later, when the walk gets to it; its fetch starts now, so
        // that the walk does not wait on every node's memory in turn.
        for (Integer i = node->GetCount() - 1; i >= 0; --i) {
            TmkTreeViewNode* child = node->GetChildList()[i];
            if (child != nullptr)
                PrefetchForWrite(child, sizeof(TmkTreeViewNode));
            pending.push_back(child);
        }
    }
    return true;
}

// DeleteSelected goes node by node as well, and where Clear could go without reports, so can
// each node of the selection with its subtree; a sort under way refuses the first deletion.
bool TmkTreeViewNodesDoor::DeletesSelectionSilently(const TmkTreeViewNodes& Self) {
    return Self.FSortDepth == 0 &&
           TmkNodeWatchers::Of(*Self.FOwner, mkWatchedBy::SilentSelectionDeletion).empty();
}

void TmkTreeViewNodesDoor::DropAll(TmkTreeViewNodes& Self,
                                   const std::vector<TmkTreeViewNode*>& Nodes) {
    TCustommkTreeViewDoor::StopPendingChange(*Self.FOwner);
    Self.FSelectionList.Clear();
    Self.FOwner->SetAnchorNode(nullptr);
    // The native deletion tells nobody, so the nodes are marked as going only as each goes.
    SendMessage(Self.GetHandle(), TVM_DELETEITEM, TVDI_NONOTIFY,
                reinterpret_cast<LPARAM>(TVI_ROOT));
    TmkTreeViewNodeDoor::DropChildList(*Self.FRoot);
    // Parents go first. A node's children go after it and never read their parent, so it drops
    // its list of them first and is freed without touching them.
    // The nodes' memory is fetched a few nodes ahead of the one going.
    constexpr std::size_t ahead = 8;
    for (std::size_t i = 0; i < Nodes.size(); ++i) {
        if (i + ahead < Nodes.size())
            PrefetchForWrite(Nodes[i + ahead], sizeof(TmkTreeViewNode));
        TmkTreeViewNode* node = Nodes[i];
        TmkTreeViewNodeDoor::MarkDeleting(*node);
        TmkTreeViewNodeDoor::ItemDeleted(*node);
        NodeDestroyed(Self, node);
        TmkTreeViewNodeDoor::DropChildList(*node);
        delete node;
    }
    Self.InvalidateItemCache();
}

// ---- Finding and indexing ----

TmkTreeViewNode* TmkTreeViewNodes::GetFirstNode() const {
    return FRoot->GetFirstChild();
}

TmkTreeViewNode* TmkTreeViewNodes::GetNodeFromIndex(Integer Index) const {
    FillCache();
    return FNodeCache->Get(Index);
}

void TmkTreeViewNodes::SetItem(Integer Index, TmkTreeViewNode* Value) {
    GetNodeFromIndex(Index)->Assign(Value);
}

TmkTreeViewNode* TmkTreeViewNodes::GetNode(HTREEITEM ItemId) const {
    if (ItemId == nullptr)
        return nullptr;
    TVITEMEX item;
    item.mask = TVIF_HANDLE | TVIF_PARAM;
    item.hItem = ItemId;
    if (!TreeView_GetItem(GetHandle(), &item))
        return nullptr;
    return reinterpret_cast<TmkTreeViewNode*>(item.lParam);
}

TmkTreeViewNode* TmkTreeViewNodes::Find(TFindOptions Options, const String& S, Pointer Data) const {
    if (Options.empty())
        return nullptr;
    const bool byText = Options.Contains(mkfoText);
    const bool byData = Options.Contains(mkfoData);
    FillCache();
    for (TmkTreeViewNode* node : *FNodeCache)
        if ((!byText || SameText(node->GetText(), S)) && (!byData || node->GetData() == Data))
            return node;
    return nullptr;
}

// One pass in pre-order with an explicit stack; each node learns its position, so that its
// absolute index and its successor are found without searching.
void TmkTreeViewNodes::FillCache() const {
    if (FNodeCache != nullptr)
        return;
    auto cache = std::make_unique<TmkTreeNodeList>();
    cache->SetCapacity(GetCount());
    std::vector<std::pair<const TmkTreeViewNode*, Integer>> stack{{FRoot.get(), 0}};
    while (!stack.empty()) {
        auto& [parent, next] = stack.back();
        if (next >= parent->GetCount()) {
            stack.pop_back();
            continue;
        }
        TmkTreeViewNode* node = parent->GetChildList()[next++];
        if (node == nullptr)
            continue;
        TmkTreeViewNodeDoor::LastCachePos(*node) = cache->Add(node);
        if (node->GetCount() > 0)
            stack.emplace_back(node, 0);
    }
    FNodeCache = std::move(cache);
}

void TmkTreeViewNodes::InvalidateItemCache() {
    FNodeCache.reset();
    FWalkCache.reset();
    ++FStructureGeneration;
}

// A walk with GetNext from the first node to the end passes every node in the order the node
// cache lists them. While there is no cache, the walk's steps are noted, and a walk that gets to
// the end over an unchanged tree (every change drops the notes) leaves its nodes as the cache:
// the absolute indexes asked after a walk then cost no second pass over the tree.
void TmkTreeViewNodesDoor::NoteWalkStep(const TmkTreeViewNodes& Self, const TmkTreeViewNode* Node,
                                        TmkTreeViewNode* Next) {
    if (Self.FNodeCache != nullptr)
        return;
    const bool continues = Self.FWalkCache != nullptr && Self.FWalkCache->GetCount() > 0 &&
                           (*Self.FWalkCache)[Self.FWalkCache->GetCount() - 1] == Node;
    if (!continues) {
        // Only a walk from the start is noted: from the hidden root, or from the first node.
        if (Node != Self.FRoot.get() && Node != Self.GetFirstNode())
            return;
        if (Self.FWalkCache == nullptr) {
            Self.FWalkCache = std::make_unique<TmkTreeNodeList>();
            Self.FWalkCache->SetCapacity(Self.GetCount());
        }
        Self.FWalkCache->SetCount(0);
        if (Node != Self.FRoot.get())
            TmkTreeViewNodeDoor::LastCachePos(*Node) =
                Self.FWalkCache->Add(const_cast<TmkTreeViewNode*>(Node));
    }
    if (Next == nullptr)
        Self.FNodeCache = std::move(Self.FWalkCache);
    else
        TmkTreeViewNodeDoor::LastCachePos(*Next) = Self.FWalkCache->Add(Next);
}

// ---- Updating and painting ----

void TmkTreeViewNodes::BeginUpdate() {
    if (FUpdateCount == 0)
        TmkTreeViewNodesDoor::SetUpdateState(*this, true);
    ++FUpdateCount;
}

void TmkTreeViewNodes::EndUpdate() {
    if (FUpdateCount > 0)
        --FUpdateCount;
    if (FUpdateCount == 0)
        TmkTreeViewNodesDoor::SetUpdateState(*this, false);
}

void TmkTreeViewNodesDoor::SetUpdateState(TmkTreeViewNodes& Self, bool Updating) {
    SendMessage(Self.GetHandle(), WM_SETREDRAW, Updating ? 0 : 1, 0);
    if (!Updating)
        Self.FOwner->Refresh();
}

void TmkTreeViewNodes::Repaint(TmkTreeViewNode* Node) {
    if (FUpdateCount > 0 || Node == nullptr)
        return;
    TmkTreeViewNode* node = Node;
    while (node != nullptr && !node->IsNodeVisible())
        node = TmkTreeViewNodeDoor::Parent(*node);
    if (node == nullptr || node == FRoot.get() || node->GetItemId() == nullptr)
        return;
    const TRect rect = node->DisplayRect(false);
    InvalidateRect(GetHandle(), &rect, TRUE);
}

void TmkTreeViewNodes::SetCheckType(TCheckType Value) {
    FCheckType = Value;
    FRoot->SetCheckType(Value);
}
