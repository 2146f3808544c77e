#pragma once
// The tree-view control of the demo, filled with a sample tree of a few hundred items.

#include <win/WinUser.h>

// Creates a "SysTreeView32" child of `parent` and fills it; nullptr when the class is missing.
HWND CreateDemoTree(HWND parent, UINT_PTR id);
