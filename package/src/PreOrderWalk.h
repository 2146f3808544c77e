#pragma once
// The walk over a subtree in pre-order with a stack of its own rather than nested calls, so that
// a subtree of any depth the tree can hold is walked without running out of call stack.

#include <mkTreeView/TreeViewNode.h>

#include <utility>
#include <vector>

// Calls Visit(node, depth) for every node below Root in pre-order, Root's children being at
// depth 0. Visit must not change the tree.
template <typename TNode, typename TVisit> void WalkPreOrder(TNode* Root, TVisit Visit) {
    std::vector<std::pair<TNode*, Integer>> open{{Root, 0}};
    while (!open.empty()) {
        auto& [node, next] = open.back();
        if (next >= node->GetCount()) {
            open.pop_back();
            continue;
        }
        TNode* child = node->GetChildList()[next++];
        Visit(child, static_cast<Integer>(open.size()) - 1);
        open.emplace_back(child, 0);
    }
}
