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

class TmkTreeView;

class mkTreeViewWidget : public qtbackend::ControlWidget<TmkTreeView> {
public:
    // A template only so that its body is compiled where the control's header is included.
    template <class TTree = TmkTreeView>
    explicit mkTreeViewWidget(QWidget* parent = nullptr) : ControlWidget(parent) {
        ItemMarks = [this](HTREEITEM item) { return MarksOf(NodeOf<TTree>(item)); };
        ToggleMark = [this](HTREEITEM item) {
            if (auto* node = NodeOf<TTree>(item))
                node->DoCheckClick();
        };
        // Through the node, which keeps its own expanded state and fires the events.
        ExpandItem = [this](HTREEITEM item, bool expand) {
            if (auto* node = NodeOf<TTree>(item))
                expand ? node->Expand(false) : node->Collapse(false);
        };
    }

    // The tree control the widget holds.
    TmkTreeView* tree() const { return control(); }

private:
    template <class TTree> auto* NodeOf(HTREEITEM item) const {
        TVITEMA info;
        info.hItem = item;
        return static_cast<TTree*>(control())->GetNodeFromItem(info);
    }

    // A node shows a check box or a radio button when it has a state image and one of their
    // states; the partly checked state is that of a three-state box with some children checked.
    template <class TNode> static qtbackend::AccessibleMarks MarksOf(TNode* node) {
        qtbackend::AccessibleMarks marks;
        if (node == nullptr)
            return marks;
        using State = decltype(node->GetCheckState());
        const State state = node->GetCheckState();
        marks.Checkable = node->GetStateIndex() > 0 &&
                          (state == State::mksUnchecked || state == State::mksChecked ||
                           state == State::mksCheckedGrayed);
        marks.Checked = state == State::mksChecked;
        marks.Mixed = state == State::mksCheckedGrayed;
        marks.Enabled = node->GetEnabled();
        return marks;
    }
};
