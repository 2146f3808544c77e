#pragma once
// The demo's built-in sample tree: every check type, disabled nodes, nodes with their own fonts
// and colours, a few levels deep, and one branch of several thousand nodes.

class TCustommkTreeView;

// The number of nodes in the large branch.
constexpr int SampleBulkCount = 5000;

void FillSampleTree(TCustommkTreeView* Tree);
