/*
 * Exposes the items of a native tree-view window to Qt accessibility. A factory gives a widget
 * that hosts such a window a tree interface, which makes item interfaces on demand and stays their
 * parent and owner. Items hold only a handle and query the window on each call, so hierarchy, text
 * and state follow the control without a copy to keep in step. Actions go back through the
 * widget's hooks or straight to the control, and caret changes are announced through the same
 * cached item interfaces.
 */
#include "TreeAccessible.h"

#include "AnsiText.h"
#include <qtbackend/ScreenScale.h>

#include <comctl/TreeView.h>

#include <QAccessibleActionInterface>
#include <QWindow>

namespace qtbackend {
namespace {

const QString ExpandAction = QStringLiteral("expand");
const QString CollapseAction = QStringLiteral("collapse");

// A failed query is reported as mask 0, which isValid tests. For text, the caller supplies the
// buffer and it must outlive the call.
TVITEMEX ItemInfo(HWND tree, HTREEITEM item, UINT mask, char* text = nullptr, int size = 0) {
    TVITEMEX info;
    info.mask = mask;
    info.hItem = item;
    info.stateMask = 0xFFFFFFFF;
    info.pszText = text;
    info.cchTextMax = size;
    if (!TreeView_GetItem(tree, &info))
        info.mask = 0;
    return info;
}

// The shown children of an item (the roots for nullptr): none when the item is collapsed.
std::vector<HTREEITEM> ShownChildren(HWND tree, HTREEITEM parent) {
    // The list is rebuilt on every call and follows sibling order, so a position in it is the
    // child index reported to Qt.
    std::vector<HTREEITEM> children;
    if (parent != nullptr && !(ItemInfo(tree, parent, TVIF_STATE).state & TVIS_EXPANDED))
        return children;
    HTREEITEM child = parent ? TreeView_GetNextItem(tree, parent, TVGN_CHILD)
                             : TreeView_GetNextItem(tree, nullptr, TVGN_ROOT);
    for (; child != nullptr; child = TreeView_GetNextItem(tree, child, TVGN_NEXT))
        children.push_back(child);
    return children;
}

int IndexIn(const std::vector<HTREEITEM>& items, HTREEITEM item) {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i] == item)
            return static_cast<int>(i);
    return -1;
}

class TreeItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    TreeItemAccessible(const TreeAccessible* tree, HTREEITEM item) : FTree(tree), FItem(item) {}

    bool isValid() const override {
        return IsWindow(FTree->Tree()) && ItemInfo(FTree->Tree(), FItem, TVIF_STATE).mask != 0;
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return FTree->window(); }
    QAccessibleInterface* parent() const override {
        const HTREEITEM parent = TreeView_GetNextItem(FTree->Tree(), FItem, TVGN_PARENT);
        // A root item has no parent item, so the tree interface itself is its parent; Qt wants a
        // non-const pointer, hence the cast.
        return parent ? FTree->ItemInterface(parent) : const_cast<TreeAccessible*>(FTree);
    }
    QAccessibleInterface* child(int index) const override {
        const auto children = ShownChildren(FTree->Tree(), FItem);
        // With three shown children, indexes 0 to 2 give an interface, while -1 and 3 give
        // nullptr.
        return index >= 0 && index < static_cast<int>(children.size())
                   ? FTree->ItemInterface(children[static_cast<std::size_t>(index)])
                   : nullptr;
    }
    int childCount() const override {
        return static_cast<int>(ShownChildren(FTree->Tree(), FItem).size());
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto* item = dynamic_cast<const TreeItemAccessible*>(child);
        return item ? IndexIn(ShownChildren(FTree->Tree(), FItem), item->FItem) : -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text kind) const override {
        if (kind != QAccessible::Name)
            return QString();
        // The zeroed buffer makes the name empty when the query fails. Text beyond the buffer's
        // 1024 bytes, terminator included, is cut.
        char buffer[1024] = {};
        ItemInfo(FTree->Tree(), FItem, TVIF_TEXT, buffer, sizeof buffer);
        return FromAnsi(buffer);
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        RECT r{};
        // TRUE asks for the rectangle of the item's text rather than its whole row. The call fails
        // for an item that is not visible, which yields an empty rectangle.
        if (!TreeView_GetItemRect(FTree->Tree(), FItem, &r, TRUE))
            return QRect();
        POINT topLeft{r.Left, r.Top};
        // The corner goes from tree to kernel screen to the widget's own window, since the tree
        // may sit at an offset inside it. Only then is it scaled to Qt units and mapped to Qt's
        // global position.
        ClientToScreen(FTree->Tree(), &topLeft);
        ScreenToClient(FTree->Widget()->Handle(), &topLeft);
        const QPoint origin = FTree->Widget()->mapToGlobal(FromKernel(topLeft));
        return QRect(origin, QSize(FromKernel(r.Width()), FromKernel(r.Height())));
    }
    QAccessible::Role role() const override { return QAccessible::TreeItem; }
    QAccessible::State state() const override;

    void* interface_cast(QAccessible::InterfaceType type) override {
        // The cast matters: the action interface is the second base, so its address differs from
        // the one a plain conversion of this to void* would give.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }
    QStringList actionNames() const override;
    void doAction(const QString& name) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    const TreeAccessible* FTree;
    HTREEITEM FItem;
};

QAccessible::State TreeItemAccessible::state() const {
    QAccessible::State s;
    const TVITEMEX info = ItemInfo(FTree->Tree(), FItem, TVIF_STATE | TVIF_CHILDREN);
    s.selectable = true;
    s.focusable = true;
    s.selected = (info.state & TVIS_SELECTED) != 0;
    // The caret item counts as focused only while the tree window has the keyboard focus;
    // otherwise it is merely the current item.
    s.focused = TreeView_GetNextItem(FTree->Tree(), nullptr, TVGN_CARET) == FItem &&
                GetFocus() == FTree->Tree();
    // An item with cChildren 1 that is not expanded reports expandable and collapsed; with
    // cChildren 0 it reports none of the three flags.
    s.expandable = info.cChildren != 0;
    s.expanded = s.expandable && (info.state & TVIS_EXPANDED) != 0;
    s.collapsed = s.expandable && !s.expanded;
    // Without the hook, items are neither checkable nor disabled.
    if (FTree->Widget()->ItemMarks) {
        const AccessibleMarks marks = FTree->Widget()->ItemMarks(FItem);
        s.checkable = marks.Checkable;
        s.checked = marks.Checked;
        s.checkStateMixed = marks.Mixed;
        s.disabled = !marks.Enabled;
    }
    return s;
}

// Derived from state(), so at most one of expand and collapse is offered, and a leaf offers
// neither.
QStringList TreeItemAccessible::actionNames() const {
    QStringList names;
    const QAccessible::State s = state();
    if (s.collapsed)
        names << ExpandAction;
    if (s.expanded)
        names << CollapseAction;
    if (s.checkable && !s.disabled)
        names << toggleAction();
    return names;
}

void TreeItemAccessible::doAction(const QString& name) {
    if (name == ExpandAction || name == CollapseAction) {
        const bool expand = name == ExpandAction;
        // The widget's hook takes precedence over the direct call to the control. Unknown action
        // names are ignored.
        if (FTree->Widget()->ExpandItem)
            FTree->Widget()->ExpandItem(FItem, expand);
        else
            TreeView_Expand(FTree->Tree(), FItem, expand ? TVE_EXPAND : TVE_COLLAPSE);
    } else if (name == toggleAction() && FTree->Widget()->ToggleMark) {
        FTree->Widget()->ToggleMark(FItem);
    }
}

// Returning nullptr declines the object, so Qt can go on to its other factories.
QAccessibleInterface* TreeFactory(const QString&, QObject* object) {
    auto* widget = dynamic_cast<WinControlWidget*>(object);
    if (widget == nullptr || widget->TreeWindow() == nullptr)
        return nullptr;
    return new TreeAccessible(widget, widget->TreeWindow());
}

} // namespace

TreeAccessible::TreeAccessible(WinControlWidget* widget, HWND tree)
    : QAccessibleWidget(widget, QAccessible::Tree), FTree(tree) {}

TreeAccessible::~TreeAccessible() {
    // Items have no QObject whose end would remove them from Qt's cache, and each keeps a raw
    // pointer to this tree, so they must be deleted here.
    for (const auto& [item, id] : FItems)
        QAccessible::deleteAccessibleInterface(id);
}

int TreeAccessible::childCount() const {
    return static_cast<int>(ShownChildren(FTree, nullptr).size());
}

QAccessibleInterface* TreeAccessible::child(int index) const {
    const auto roots = ShownChildren(FTree, nullptr);
    return index >= 0 && index < static_cast<int>(roots.size())
               ? ItemInterface(roots[static_cast<std::size_t>(index)])
               : nullptr;
}

int TreeAccessible::indexOfChild(const QAccessibleInterface* child) const {
    // Finds the handle by comparing registered interfaces. A cached item that is not a root is
    // found too, but gives -1 because it is missing from the root list.
    for (const auto& [item, id] : FItems)
        if (QAccessible::accessibleInterface(id) == child)
            return IndexIn(ShownChildren(FTree, nullptr), item);
    return -1;
}

QAccessibleInterface* TreeAccessible::focusChild() const {
    return GetFocus() == FTree ? CaretInterface() : nullptr;
}

QAccessibleInterface* TreeAccessible::ItemInterface(HTREEITEM item) const {
    if (item == nullptr)
        return nullptr;
    const auto found = FItems.find(item);
    if (found != FItems.end())
        return QAccessible::accessibleInterface(found->second);
    auto* made = new TreeItemAccessible(this, item);
    // Registering hands the interface to Qt's cache; the map keeps just the id. Later calls return
    // the same object, so clients can compare interfaces by pointer.
    FItems.emplace(item, QAccessible::registerAccessibleInterface(made));
    return made;
}

QAccessibleInterface* TreeAccessible::CaretInterface() const {
    // With no caret item the handle is null, and ItemInterface passes that on as nullptr.
    return ItemInterface(TreeView_GetNextItem(FTree, nullptr, TVGN_CARET));
}

void InstallTreeAccessibility() {
    // The static's initializer runs once, so repeated calls do not add the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(&TreeFactory);
        return true;
    }();
    (void)installed;
}

void NotifyTreeCaretChanged(WinControlWidget* widget, HWND tree) {
    // Leaves early when no accessibility client is active, before any interface is created.
    if (!QAccessible::isActive())
        return;
    auto* iface = dynamic_cast<TreeAccessible*>(QAccessible::queryAccessibleInterface(widget));
    if (iface == nullptr || iface->Tree() != tree)
        return;
    QAccessibleInterface* caret = iface->CaretInterface();
    if (caret == nullptr)
        return;
    QAccessibleEvent selection(caret, QAccessible::SelectionAdd);
    QAccessible::updateAccessibility(&selection);
    // Selection is announced even when the tree lacks the keyboard focus; a focus event then would
    // draw a screen reader away from the window that has it.
    if (GetFocus() == tree) {
        QAccessibleEvent focus(caret, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

} // namespace qtbackend
