#pragma once
// The tree the model benchmarks work on: a multi-select tree control filling a shown 800 by 600
// form.

#include <mkTreeView/mkTreeView.h>

#include <vcl/Form.h>

namespace bench {

inline TCustommkTreeView* NewTree(TForm* Form) {
    Form->SetBounds(0, 0, 800, 600);
    Form->Show();
    auto* tree = new TCustommkTreeView(Form);
    tree->SetBounds(0, 0, 800, 600);
    tree->SetParent(Form);
    TTreeOptions options = tree->GetOptions();
    tree->SetOptions(options.Include(moMultiSelect));
    return tree;
}

} // namespace bench
