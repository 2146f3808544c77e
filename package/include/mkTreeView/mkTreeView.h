#pragma once
// The run-time part of the tree component: nodes, the node collection and the control.

#include <mkTreeView/CheckImages.h>
#include <mkTreeView/CustomTreeView.h>
#include <mkTreeView/SelectionList.h>
#include <mkTreeView/TreeNodeList.h>
#include <mkTreeView/TreeView.h>
#include <mkTreeView/TreeViewNode.h>
#include <mkTreeView/TreeViewNodes.h>
#include <mkTreeView/Types.h>
