#pragma once
// A tree control for the tree readers' fuzz targets: made once, on the headless window kernel,
// in a form that is never shown.

#include <mkTreeView/mkTreeView.h>

#include <vcl/Form.h>

#include <cstdlib>

inline TForm* FuzzForm = nullptr;

// The form goes at exit, before the window kernel's own state, so the leak checker sees
// nothing of it.
inline TCustommkTreeView* FuzzTree() {
    static TCustommkTreeView* tree = [] {
        FuzzForm = new TForm(nullptr);
        auto* control = new TCustommkTreeView(FuzzForm);
        control->SetParent(FuzzForm);
        control->HandleNeeded();
        std::atexit([] { delete FuzzForm; });
        return control;
    }();
    return tree;
}

// What was read must be a consistent tree: every node in its parent's list, and as many
// nodes in the model as the native control holds.
inline void CheckFuzzTree(TCustommkTreeView* Tree) {
    TmkTreeViewNodes* items = Tree->GetItems();
    Integer walked = 0;
    for (TmkTreeViewNode* node = items->GetFirstNode(); node != nullptr; node = node->GetNext()) {
        ++walked;
        const TmkTreeViewNode* parent = node->GetParent();
        if ((parent != nullptr ? parent : items->GetRoot())->IndexOf(node) < 0)
            __builtin_trap();
    }
    if (walked != items->GetCount())
        __builtin_trap();
}
