// Sorting the whole tree, the sort type with its automatic re-sorting, and the two built-in
// comparisons.

#include <mkTreeView/CustomTreeView.h>

#include "CustomTreeViewDoor.h"

#include <base/SysUtils.h>
#include <comctl/TreeView.h>

#include <vector>

namespace {

TmkTreeViewNode* NodeOf(LPARAM Value) {
    return reinterpret_cast<TmkTreeViewNode*>(Value);
}

// The data values compare as the signed 32-bit numbers the file keeps; comparing instead of
// subtracting keeps -2147483648 against 1 from overflowing.
int CompareData(const TmkTreeViewNode* Node1, const TmkTreeViewNode* Node2) {
    const auto a = static_cast<Integer>(reinterpret_cast<std::intptr_t>(Node1->GetData()));
    const auto b = static_cast<Integer>(reinterpret_cast<std::intptr_t>(Node2->GetData()));
    return a < b ? -1 : (a > b ? 1 : 0);
}

bool AskOnCompare(TmkTreeViewNode* Node1, TmkTreeViewNode* Node2, LPARAM Data, int& Result) {
    TCustommkTreeView* tree = Node1->GetmkTreeView();
    if (!tree->OnCompare)
        return false;
    Integer compare = 0;
    tree->OnCompare(tree, Node1, Node2, static_cast<Integer>(Data), compare);
    Result = compare;
    return true;
}

} // namespace

int TCustommkTreeViewDoor::NativeCompare(LPARAM Node1, LPARAM Node2, LPARAM Data) {
    TmkTreeViewNode* node1 = NodeOf(Node1);
    TmkTreeViewNode* node2 = NodeOf(Node2);
    int result = 0;
    if (AskOnCompare(node1, node2, Data, result))
        return result;
    return AnsiCompareStr(node1->GetText(), node2->GetText());
}

int TCustommkTreeViewDoor::ModelCompare(LPARAM Node1, LPARAM Node2, LPARAM Data) {
    TmkTreeViewNode* node1 = NodeOf(Node1);
    TmkTreeViewNode* node2 = NodeOf(Node2);
    int result = 0;
    if (AskOnCompare(node1, node2, Data, result))
        return result;
    switch (node1->GetmkTreeView()->FSortType) {
    case stData:
        return CompareData(node1, node2);
    case stBoth:
        result = CompareText(node1->GetText(), node2->GetText());
        return result != 0 ? result : CompareData(node1, node2);
    default:
        return CompareText(node1->GetText(), node2->GetText());
    }
}

bool TCustommkTreeView::AlphaSort() {
    if (!HandleAllocated())
        return false;
    return CustomSort(nullptr, 0);
}

// Every level, parents before their children as a walk in tree order meets them; a sort only
// reorders the children of the node sorted, which the walk reaches afterwards. The walk keeps
// its own stack instead of asking each node for the next one, which would rebuild the node
// cache after every sort.
bool TCustommkTreeView::CustomSort(TTVSortProc SortProc, Integer Data) {
    if (!HandleAllocated())
        return false;
    TmkTreeViewNode* root = FItems->GetRoot();
    const bool result = root->CustomSort(SortProc, Data);
    std::vector<TmkTreeViewNode*> pending;
    for (Integer i = root->GetCount() - 1; i >= 0; --i)
        pending.push_back(root->GetChildList()[i]);
    while (!pending.empty()) {
        TmkTreeViewNode* node = pending.back();
        pending.pop_back();
        if (node->GetCount() == 0)
            continue;
        node->CustomSort(SortProc, Data);
        for (Integer i = node->GetCount() - 1; i >= 0; --i)
            pending.push_back(node->GetChildList()[i]);
    }
    FItems->InvalidateItemCache();
    return result;
}

bool TCustommkTreeViewDoor::SortsOnAssign(const TCustommkTreeView& Self) {
    return Self.FSortType == stText || Self.FSortType == stBoth ||
           (Self.FSortType == stData && static_cast<bool>(Self.OnCompare));
}

void TCustommkTreeView::SetSortType(TSortType Value) {
    if (Value == FSortType)
        return;
    FSortType = Value;
    if (Value != stNone)
        AlphaSort();
}
