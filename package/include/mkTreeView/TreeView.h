#pragma once
// TmkTreeView: the tree control as placed on forms. It adds no behaviour to TCustommkTreeView;
// it is the class whose properties form files store, registered under its own name.

#include <mkTreeView/CustomTreeView.h>

class TmkTreeView : public TCustommkTreeView {
public:
    // Makes the control, owned by AOwner.
    explicit TmkTreeView(TComponent* AOwner) : TCustommkTreeView(AOwner) {}
};

// Describes TCustommkTreeView and TmkTreeView to the form filer and puts TmkTreeView into the
// class registry. Runs when the library loads; calling it again does nothing.
void RegisterTreeViewClasses();
