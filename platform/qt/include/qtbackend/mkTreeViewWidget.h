#pragma once
// The tree-view control as a Qt widget. Include <mkTreeView/mkTreeView.h> as well to use it:
//
//   auto* w = new mkTreeViewWidget(parent);
//   layout->addWidget(w);
//   w->tree()->GetItems()->AddChild(nullptr, "First");
//
// The widget owns the control; the control's events (OnChange, OnChecked, ...) fire as they do
// on a form of the class library.

#include <qtbackend/ControlWidget.h>

#include <vcl/Application.h>

class TmkTreeView;

class mkTreeViewWidget : public qtbackend::ControlWidget<TmkTreeView> {
public:
    // A template only so that its body is compiled where the control's header is included.
    template <class TTree = TmkTreeView>
    explicit mkTreeViewWidget(QWidget* parent = nullptr) : ControlWidget(parent) {
        // The tree looks at home among the widgets around it, unless the application chose.
        Application->UseVisualStylesUnlessChosen();
    }

    TmkTreeView* tree() const { return control(); }
};
