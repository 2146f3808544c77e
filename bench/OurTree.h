#pragma once
// Our side of the benchmarks: a multi-selecting tree control on a shown form, and the big tree
// of bench/BenchCommon.h built in its model (a million nodes added inside an update bracket, as
// a program fills a tree).

#include "BenchCommon.h"

#include <mkTreeView/mkTreeView.h>

#include <vcl/Form.h>

namespace bench {

// The form's and the control's size in pixels.
constexpr int kFormWidth = 800;
constexpr int kFormHeight = 600;

inline TCustommkTreeView* NewOurTree(TForm* form) {
    form->SetBounds(0, 0, kFormWidth, kFormHeight);
    form->Show();
    auto* tree = new TCustommkTreeView(form);
    tree->SetBounds(0, 0, kFormWidth, kFormHeight);
    tree->SetParent(form);
    tree->SetOptions(tree->GetOptions().Include(moMultiSelect));
    return tree;
}

inline void BuildOurTree(TmkTreeViewNodes* items) {
    items->BeginUpdate();
    for (int p = 0; p < kParents; ++p) {
        TmkTreeViewNode* parent = items->AddChild(nullptr, "Parent");
        for (int c = 0; c < kChildren; ++c)
            items->AddChild(parent, "Child");
    }
    items->EndUpdate();
}

} // namespace bench
