#pragma once
// Screen readers' view of a tree-view window hosted by a WinControlWidget: the widget is a tree,
// each shown item (every item whose ancestors are expanded) an item below its parent, so that
// level and position come from the hierarchy. Items tell their text, expanded or collapsed,
// selected, the caret's focus and, through the widget's ItemMarks, check marks and disabled
// nodes; they offer expand, collapse and toggle. The widget reports focus and selection events
// as the caret and the selection change.

#include <qtbackend/ControlWidget.h>

#include <comctl/CommCtrl.h>

#include <QAccessibleWidget>
#include <unordered_map>

namespace qtbackend {

class TreeAccessible : public QAccessibleWidget {
public:
    TreeAccessible(WinControlWidget* widget, HWND tree);
    ~TreeAccessible() override;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* focusChild() const override;

    HWND Tree() const { return FTree; }
    WinControlWidget* Widget() const { return static_cast<WinControlWidget*>(widget()); }
    // The interface of a shown item, made on first use and kept while the tree lives.
    QAccessibleInterface* ItemInterface(HTREEITEM item) const;
    // The interface the caret's item has, or nullptr.
    QAccessibleInterface* CaretInterface() const;

private:
    HWND FTree;
    mutable std::unordered_map<HTREEITEM, QAccessible::Id> FItems;
};

// Makes the interfaces above for the widgets that host a tree-view window; installed once.
void InstallTreeAccessibility();

// Tells screen readers that the caret (focus) or the selection of the widget's tree changed.
void NotifyTreeCaretChanged(WinControlWidget* widget, HWND tree);

} // namespace qtbackend
