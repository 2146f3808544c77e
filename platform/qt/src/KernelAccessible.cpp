/*
 * Presents kernel windows, and the items inside them, to Qt's accessibility as a tree of
 * interfaces. An element is a window with a child id, where CHILDID_SELF means the window itself.
 * The factory gives a host widget its HostAccessible, which makes an ElementAccessible for another
 * element when it is first asked for and keeps its id in FElements. Both classes answer through
 * the helpers at the top, which read the window's accessible object at the time of the call.
 * Elements point back to their host, so the host removes them, in Sweep once they are gone and
 * otherwise in its destructor.
 */
#include "KernelAccessible.h"

#include "AnsiText.h"
#include <qtbackend/KernelHostWidget.h>
#include <qtbackend/ScreenScale.h>

#include <win/Messages.h>
#include <win/WinUser.h>
#include <win/WindowAccessible.h>

#include <vector>

namespace qtbackend {
namespace {

// Takes a snapshot in GW_HWNDNEXT order. Child indexes are counted in this order, so they shift
// when windows are added, removed or restacked.
std::vector<HWND> ChildWindows(HWND window) {
    std::vector<HWND> children;
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    return children;
}

// Runs f on the window's accessible object, or on a plain one (role Client, its text as its
// name) for a window that answers WM_GETOBJECT with nothing.
template <class F> auto WithObject(HWND window, F f) {
    // The plain object below lives only until f returns, so f has to return a value that does not
    // point into the object. Both calls of f must also give the same type, as the return type is
    // deduced.
    if (const TAccessibleObject* object = AccessibleObjectOf(window))
        return f(*object);
    const TWindowAccessible plain(window, TAccRole::Client);
    return f(static_cast<const TAccessibleObject&>(plain));
}

int ObjectChildCount(const KernelElement& e) {
    const TAccessibleObject* object = AccessibleObjectOf(e.Window);
    return object ? object->ChildCount(e.Child) : 0;
}

// The children of an element: those its object names, then (for a window) its child windows.
int ChildCountOf(const KernelElement& e) {
    // Item indexes come first and window indexes follow: with 3 items and 2 child windows the
    // count is 5, items at 0 to 2 and windows at 3 and 4. NthChild and IndexOfChild rely on the
    // same order.
    const int own = ObjectChildCount(e);
    return e.Child == CHILDID_SELF ? own + static_cast<int>(ChildWindows(e.Window).size()) : own;
}

KernelElement NthChild(const KernelElement& e, int index) {
    if (index < 0)
        return {};
    const int own = ObjectChildCount(e);
    // The object is not null here: without one the count is 0, and no index from 0 up is below it.
    if (index < own)
        return {e.Window, AccessibleObjectOf(e.Window)->Child(e.Child, index)};
    if (e.Child != CHILDID_SELF)
        return {};
    const auto windows = ChildWindows(e.Window);
    const auto at = static_cast<std::size_t>(index - own);
    // An index past the end gives an empty element; callers recognise it by its null Window.
    return at < windows.size() ? KernelElement{windows[at], CHILDID_SELF} : KernelElement{};
}

// The reverse of NthChild, for direct children only; a deeper descendant or a stranger gives -1.
// With 3 items in the parent, its second child window has index 4.
int IndexOfChild(const KernelElement& parent, const KernelElement& child) {
    if (child.Child != CHILDID_SELF) {
        const TAccessibleObject* object = AccessibleObjectOf(child.Window);
        if (object == nullptr || child.Window != parent.Window ||
            object->Parent(child.Child) != parent.Child)
            return -1;
        return object->IndexInParent(child.Child);
    }
    if (parent.Child != CHILDID_SELF || GetParent(child.Window) != parent.Window)
        return -1;
    const auto windows = ChildWindows(parent.Window);
    for (std::size_t i = 0; i < windows.size(); ++i)
        if (windows[i] == child.Window)
            return ObjectChildCount(parent) + static_cast<int>(i);
    return -1;
}

bool Exists(const KernelElement& e) {
    // The handle is tested first, because WithObject would otherwise build a plain object on a
    // window that is gone.
    return IsWindow(e.Window) &&
           WithObject(e.Window, [&](const TAccessibleObject& o) { return o.Exists(e.Child); });
}

QAccessible::Role ToQtRole(TAccRole role) {
    switch (role) {
    case TAccRole::Client:
        return QAccessible::Client;
    case TAccRole::Tree:
        return QAccessible::Tree;
    case TAccRole::TreeItem:
        return QAccessible::TreeItem;
    case TAccRole::PushButton:
        return QAccessible::Button;
    case TAccRole::CheckBox:
        return QAccessible::CheckBox;
    case TAccRole::RadioButton:
        return QAccessible::RadioButton;
    case TAccRole::Edit:
        return QAccessible::EditableText;
    case TAccRole::Label:
        return QAccessible::StaticText;
    case TAccRole::List:
        return QAccessible::List;
    case TAccRole::ListItem:
        return QAccessible::ListItem;
    case TAccRole::Page:
        return QAccessible::PropertyPage;
    case TAccRole::Group:
        return QAccessible::Grouping;
    case TAccRole::Dialog:
        return QAccessible::Dialog;
    }
    // Reached only by a value outside the listed roles; it is then told as a plain client area.
    return QAccessible::Client;
}

QAccessible::Role RoleOf(const KernelElement& e) {
    return ToQtRole(
        WithObject(e.Window, [&](const TAccessibleObject& o) { return o.Role(e.Child); }));
}

QString NameOf(const KernelElement& e) {
    return FromAnsi(
        WithObject(e.Window, [&](const TAccessibleObject& o) { return o.Name(e.Child); }));
}

QString DescriptionOf(const KernelElement& e) {
    return FromAnsi(
        WithObject(e.Window, [&](const TAccessibleObject& o) { return o.Description(e.Child); }));
}

QRect RectOf(const KernelElement& e, const KernelHostWidget* host) {
    const RECT r =
        WithObject(e.Window, [&](const TAccessibleObject& o) { return o.Location(e.Child); });
    // An element without area gives an empty rectangle, which contains no point, so childAt passes
    // over it.
    if (r.Width() <= 0 || r.Height() <= 0 || host == nullptr || host->Handle() == nullptr)
        return QRect();
    // The kernel's screen is the kernel's own; the host widget places its window on Qt's.
    POINT topLeft{r.Left, r.Top};
    // Goes through the host's client area, since the two screens share no origin: with that area
    // at kernel position (100, 50), an element at (120, 80) becomes (20, 30), which FromKernel
    // scales and mapToGlobal places on Qt's screen.
    ScreenToClient(host->Handle(), &topLeft);
    const QPoint origin = host->mapToGlobal(FromKernel(topLeft));
    return QRect(origin, QSize(FromKernel(r.Width()), FromKernel(r.Height())));
}

QStringList ActionsOf(const KernelElement& e) {
    QStringList names;
    if (const TAccessibleObject* object = AccessibleObjectOf(e.Window))
        for (const std::string_view action : object->Actions(e.Child))
            names << QString::fromLatin1(action.data(), static_cast<qsizetype>(action.size()));
    return names;
}

void DoActionOn(const KernelElement& e, const QString& name) {
    if (TAccessibleObject* object = AccessibleObjectOf(e.Window))
        object->DoAction(e.Child, name.toStdString());
}

// The element inside a window that has the focus, when the focus is in the window.
KernelElement FocusIn(const KernelElement& e) {
    const HWND focus = GetFocus();
    if (focus == nullptr)
        return {};
    if (focus == e.Window) {
        const TAccessibleObject* object = AccessibleObjectOf(e.Window);
        const TAccChildId child = object ? object->Focus() : CHILDID_SELF;
        // When the window or e itself has the focus there is nothing further down to name, so the
        // result is empty.
        return child != CHILDID_SELF && child != e.Child ? KernelElement{e.Window, child}
                                                         : KernelElement{};
    }
    // Child windows belong to the window and not to an item in it, so a focus in another window is
    // not below an item.
    if (e.Child != CHILDID_SELF)
        return {};
    // The child window on the way down to the focused one.
    for (HWND w = focus; w != nullptr; w = GetParent(w))
        if (GetParent(w) == e.Window)
            return {w, CHILDID_SELF};
    return {};
}

// The class name Qt passes is ignored; the cast also accepts derived widgets such as
// WinControlWidget. A null result tells Qt that this factory has nothing for the object.
QAccessibleInterface* HostFactory(const QString&, QObject* object) {
    auto* host = dynamic_cast<KernelHostWidget*>(object);
    return host != nullptr ? new HostAccessible(host) : nullptr;
}

} // namespace

// Shared with the event code, which compares these states with the ones an element last told.
TAccStates StatesOf(const KernelElement& e) {
    return WithObject(e.Window, [&](const TAccessibleObject& o) { return o.State(e.Child); });
}

QAccessible::State ToQtState(TAccStates s) {
    QAccessible::State q;
    q.disabled = (s & STATE_SYSTEM_UNAVAILABLE) != 0;
    q.selected = (s & STATE_SYSTEM_SELECTED) != 0;
    q.focused = (s & STATE_SYSTEM_FOCUSED) != 0;
    q.pressed = (s & STATE_SYSTEM_PRESSED) != 0;
    q.checked = (s & STATE_SYSTEM_CHECKED) != 0;
    q.checkStateMixed = (s & STATE_SYSTEM_MIXED) != 0;
    q.readOnly = (s & STATE_SYSTEM_READONLY) != 0;
    q.expanded = (s & STATE_SYSTEM_EXPANDED) != 0;
    q.collapsed = (s & STATE_SYSTEM_COLLAPSED) != 0;
    // Derived, as no flag of its own is read for it: an item that is expanded or collapsed can be
    // expanded, and one with neither state is a leaf to the client.
    q.expandable = q.expanded || q.collapsed;
    q.invisible = (s & STATE_SYSTEM_INVISIBLE) != 0;
    q.offscreen = (s & STATE_SYSTEM_OFFSCREEN) != 0;
    q.focusable = (s & STATE_SYSTEM_FOCUSABLE) != 0;
    q.selectable = (s & STATE_SYSTEM_SELECTABLE) != 0;
    q.multiSelectable = (s & STATE_SYSTEM_MULTISELECTABLE) != 0;
    q.passwordEdit = (s & STATE_SYSTEM_PROTECTED) != 0;
    // A checked or mixed state implies a check box even without the CHECKABLE flag, so a client is
    // not told of a check on something that cannot be checked.
    q.checkable = (s & STATE_SYSTEM_CHECKABLE) != 0 || q.checked || q.checkStateMixed;
    return q;
}

// ---- ElementAccessible ----

ElementAccessible::ElementAccessible(HostAccessible* host, KernelElement element)
    : FHost(host), FElement(element), FLastTold(StatesOf(element)) {}

bool ElementAccessible::isValid() const {
    // Asked afresh on each call, because the interface stays registered after its window or item
    // has gone, until the host's next Sweep.
    return Exists(FElement);
}

QWindow* ElementAccessible::window() const {
    return FHost->window();
}

QAccessibleInterface* ElementAccessible::parent() const {
    if (FElement.Child != CHILDID_SELF) {
        const TAccessibleObject* object = AccessibleObjectOf(FElement.Window);
        // Without an object to name the item's parent, the window that holds the item stands in.
        const TAccChildId parent = object ? object->Parent(FElement.Child) : CHILDID_SELF;
        return FHost->InterfaceOf({FElement.Window, parent});
    }
    const HWND parent = GetParent(FElement.Window);
    // A parent that is the host's window or its subject comes back from InterfaceOf as the host
    // itself, so the tree has no doubled level there. A window with no parent is also placed
    // directly below the host.
    return parent ? FHost->InterfaceOf({parent, CHILDID_SELF}) : FHost;
}

QAccessibleInterface* ElementAccessible::child(int index) const {
    const KernelElement c = NthChild(FElement, index);
    return c.Window ? FHost->InterfaceOf(c) : nullptr;
}

int ElementAccessible::childCount() const {
    return ChildCountOf(FElement);
}

int ElementAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const auto* element = dynamic_cast<const ElementAccessible*>(child);
    // Anything but an ElementAccessible, a host included, is no child here.
    return element ? IndexOfChild(FElement, element->FElement) : -1;
}

// Only the child that is hit gets an interface: a reader's hit test over a long list of items
// must not make and keep one for every item it passes.
QAccessibleInterface* ElementAccessible::childAt(int x, int y) const {
    // The point is in Qt's global coordinates, as RectOf's result is. The first hit in child order
    // wins, so an item comes before a child window that covers the same point.
    for (int i = 0, n = childCount(); i < n; ++i) {
        const KernelElement c = NthChild(FElement, i);
        if (c.Window && RectOf(c, FHost->Host()).contains(x, y))
            return FHost->InterfaceOf(c);
    }
    return nullptr;
}

QAccessibleInterface* ElementAccessible::focusChild() const {
    const KernelElement focus = FocusIn(FElement);
    return focus.Window ? FHost->InterfaceOf(focus) : nullptr;
}

QString ElementAccessible::text(QAccessible::Text kind) const {
    if (kind == QAccessible::Name)
        return NameOf(FElement);
    if (kind == QAccessible::Description)
        return DescriptionOf(FElement);
    return QString();
}

QRect ElementAccessible::rect() const {
    return RectOf(FElement, FHost->Host());
}

QAccessible::Role ElementAccessible::role() const {
    return RoleOf(FElement);
}

QAccessible::State ElementAccessible::state() const {
    return ToQtState(StatesOf(FElement));
}

void* ElementAccessible::interface_cast(QAccessible::InterfaceType type) {
    // The cast matters because the caller gets a bare void pointer: it must hold the address of
    // the action base, which can differ from that of the whole object.
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                : nullptr;
}

QStringList ElementAccessible::actionNames() const {
    return ActionsOf(FElement);
}

void ElementAccessible::doAction(const QString& name) {
    DoActionOn(FElement, name);
}

// ---- HostAccessible ----

HostAccessible::HostAccessible(KernelHostWidget* host) : QAccessibleWidget(host) {}

HostAccessible::~HostAccessible() {
    // Elements keep a bare pointer to this host, so none may stay in Qt's cache after it.
    for (const auto& [element, id] : FElements)
        QAccessible::deleteAccessibleInterface(id);
}

KernelHostWidget* HostAccessible::Host() const {
    return static_cast<KernelHostWidget*>(widget());
}

// A widget that hosts one control (a container with one child window and no object of its
// own) is that control to a screen reader.
HWND HostAccessible::Subject() const {
    // Worked out on each call, since it changes with the window's children: a container without
    // text holding one tree is that tree, and becomes itself again when a second child window
    // arrives.
    const HWND window = Host()->Handle();
    if (window == nullptr || AccessibleObjectOf(window) != nullptr)
        return window;
    const HWND child = GetWindow(window, GW_CHILD);
    return child != nullptr && GetWindow(child, GW_HWNDNEXT) == nullptr &&
                   GetWindowTextLength(window) == 0
               ? child
               : window;
}

QAccessibleInterface* HostAccessible::InterfaceOf(const KernelElement& element) {
    if (element.Window == nullptr)
        return nullptr;
    // The container and its hosted control are both this interface; otherwise a client would meet
    // the same control twice, once as the host and once below it.
    if (element.Child == CHILDID_SELF &&
        (element.Window == Subject() || element.Window == Host()->Handle()))
        return this;
    if (QAccessibleInterface* known = KnownInterfaceOf(element))
        return known;
    auto* made = new ElementAccessible(this, element);
    // Registering hands the interface to Qt's cache, so the map keeps its id and not a pointer. If
    // Qt no longer knows the id, KnownInterfaceOf gives null and a new interface takes over the
    // entry here.
    FElements[element] = QAccessible::registerAccessibleInterface(made);
    return made;
}

// Creates nothing, unlike InterfaceOf: null means that no interface exists for the element, and
// the event code then drops a state or name change.
QAccessibleInterface* HostAccessible::KnownInterfaceOf(const KernelElement& element) const {
    if (element.Child == CHILDID_SELF &&
        (element.Window == Subject() || element.Window == Host()->Handle()))
        return const_cast<HostAccessible*>(this);
    const auto found = FElements.find(element);
    return found != FElements.end() ? QAccessible::accessibleInterface(found->second) : nullptr;
}

// Has to run after an element is gone to have an effect; while it is being destroyed it still
// exists, so the event code queues this call for later.
void HostAccessible::Sweep() {
    for (auto it = FElements.begin(); it != FElements.end();) {
        if (Exists(it->first)) {
            ++it;
            continue;
        }
        QAccessible::deleteAccessibleInterface(it->second);
        // The id is used before its entry goes, and erase gives the next position, so the loop
        // does not step forward here.
        it = FElements.erase(it);
    }
}

bool HostAccessible::isValid() const {
    return QAccessibleWidget::isValid() && Host()->Handle() != nullptr;
}

QAccessible::Role HostAccessible::role() const {
    const HWND subject = Subject();
    return subject ? RoleOf({subject, CHILDID_SELF}) : QAccessible::Client;
}

QAccessible::State HostAccessible::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    const HWND subject = Subject();
    if (subject == nullptr)
        return s;
    const QAccessible::State own = ToQtState(StatesOf({subject, CHILDID_SELF}));
    // Disabled if either side is: an enabled widget around a disabled control reads as disabled.
    // Flags not copied here, such as focus and visibility, stay as Qt reports them for the widget.
    s.disabled = s.disabled || own.disabled;
    s.multiSelectable = own.multiSelectable;
    s.checked = own.checked;
    s.checkable = own.checkable;
    s.checkStateMixed = own.checkStateMixed;
    s.pressed = own.pressed;
    s.readOnly = own.readOnly;
    s.passwordEdit = own.passwordEdit;
    s.selectable = own.selectable;
    s.selected = own.selected;
    return s;
}

QString HostAccessible::text(QAccessible::Text kind) const {
    const QString own = QAccessibleWidget::text(kind);
    const HWND subject = Subject();
    // A name or description the widget itself gives wins over the control's.
    if (!own.isEmpty() || subject == nullptr)
        return own;
    if (kind == QAccessible::Name)
        return NameOf({subject, CHILDID_SELF});
    if (kind == QAccessible::Description)
        return DescriptionOf({subject, CHILDID_SELF});
    return own;
}

int HostAccessible::childCount() const {
    const HWND subject = Subject();
    return subject ? ChildCountOf({subject, CHILDID_SELF}) : 0;
}

QAccessibleInterface* HostAccessible::child(int index) const {
    const KernelElement c = NthChild({Subject(), CHILDID_SELF}, index);
    // InterfaceOf may add to FElements, while Qt declares this query const, hence the cast.
    return c.Window ? const_cast<HostAccessible*>(this)->InterfaceOf(c) : nullptr;
}

int HostAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const auto* element = dynamic_cast<const ElementAccessible*>(child);
    return element ? IndexOfChild({Subject(), CHILDID_SELF}, element->Element()) : -1;
}

QAccessibleInterface* HostAccessible::focusChild() const {
    const KernelElement focus = FocusIn({Subject(), CHILDID_SELF});
    return focus.Window ? const_cast<HostAccessible*>(this)->InterfaceOf(focus) : nullptr;
}

QStringList HostAccessible::actionNames() const {
    const HWND subject = Subject();
    // Only the subject's actions are offered; those of QAccessibleWidget are not added.
    return subject ? ActionsOf({subject, CHILDID_SELF}) : QStringList();
}

void HostAccessible::doAction(const QString& name) {
    if (const HWND subject = Subject())
        DoActionOn({subject, CHILDID_SELF}, name);
}

void InstallKernelAccessibilityFactory() {
    // The static's initialiser runs once, so repeated calls install the factory a single time.
    static const bool installed = [] {
        QAccessible::installFactory(&HostFactory);
        return true;
    }();
    (void)installed;
}

} // namespace qtbackend
