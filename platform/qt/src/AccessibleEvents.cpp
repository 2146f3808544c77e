// Window events as Qt's accessibility events. The hook is set only while Qt's accessibility is
// active (a screen reader listens), so without one the window classes skip the work of
// reporting. An event about an element no client has asked about is dropped, except the focus:
// a client has nothing of it to bring up to date and reads its states when it first asks. A
// state change is told one state per event, as Qt's bridge to AT-SPI carries only one state of
// an event, and only the states that differ from what the element last told.

#include "BridgeStateSignals.h"
#include "KernelAccessible.h"

#include <qtbackend/KernelHostWidget.h>
#include <qtbackend/QtScreenBackend.h>

#include <win/WinUser.h>

#include <QMetaObject>
#include <QPointer>
#include <array>
#include <utility>

namespace qtbackend {
namespace {

HostAccessible* HostFor(HWND window) {
    QtScreenBackend* backend = QtScreenBackend::Instance();
    if (backend == nullptr || !IsWindow(window))
        return nullptr;
    KernelHostWidget* host = backend->WidgetFor(GetAncestorTopLevel(window));
    if (host == nullptr)
        return nullptr;
    return dynamic_cast<HostAccessible*>(QAccessible::queryAccessibleInterface(host));
}

void SendStateChange(QAccessibleInterface* iface, QAccessible::State changed) {
    QAccessibleStateChangeEvent event(iface, changed);
    QAccessible::updateAccessibility(&event);
}

// Each state a window event may report, with the one Qt state that tells it.
const std::array<std::pair<TAccStates, void (*)(QAccessible::State&)>, 6> kToldStates = {{
    {STATE_SYSTEM_CHECKED, [](QAccessible::State& s) { s.checked = true; }},
    {STATE_SYSTEM_MIXED, [](QAccessible::State& s) { s.checkStateMixed = true; }},
    {STATE_SYSTEM_EXPANDED, [](QAccessible::State& s) { s.expanded = true; }},
    {STATE_SYSTEM_COLLAPSED, [](QAccessible::State& s) { s.collapsed = true; }},
    {STATE_SYSTEM_UNAVAILABLE, [](QAccessible::State& s) { s.disabled = true; }},
    {STATE_SYSTEM_CHECKABLE, [](QAccessible::State& s) { s.checkable = true; }},
}};

// The states Qt's bridge drops, which are announced to AT-SPI clients besides.
const std::array<std::pair<TAccStates, DroppedState>, 3> kDroppedStates = {{
    {STATE_SYSTEM_EXPANDED, DroppedState::Expanded},
    {STATE_SYSTEM_COLLAPSED, DroppedState::Collapsed},
    {STATE_SYSTEM_MIXED, DroppedState::Indeterminate},
}};

void TellStates(QAccessibleInterface* iface, TAccStates changed) {
    auto* element = dynamic_cast<ElementAccessible*>(iface);
    if (element == nullptr) {
        // The host's own states: Qt reads them fresh; each is told as it is reported.
        for (const auto& [bit, set] : kToldStates)
            if (changed & bit) {
                QAccessible::State s;
                set(s);
                SendStateChange(iface, s);
            }
        return;
    }
    const TAccStates now = StatesOf(element->Element());
    const TAccStates differ = (now ^ element->LastTold()) & changed;
    element->SetLastTold((element->LastTold() & ~changed) | (now & changed));
    // The selection is told as an addition or removal, which the bridge carries both ways.
    if (differ & STATE_SYSTEM_SELECTED) {
        QAccessibleEvent event(iface, (now & STATE_SYSTEM_SELECTED) ? QAccessible::SelectionAdd
                                                                    : QAccessible::SelectionRemove);
        QAccessible::updateAccessibility(&event);
    }
    for (const auto& [bit, set] : kToldStates)
        if (differ & bit) {
            QAccessible::State s;
            set(s);
            SendStateChange(iface, s);
        }
    for (const auto& [bit, state] : kDroppedStates)
        if (differ & bit)
            AnnounceDroppedState(iface, state, (now & bit) != 0);
}

// After many changes at once every known element takes its present states as told.
void RefreshKnown(HostAccessible* host, HWND window) {
    host->ForEachKnown([window](const KernelElement& element, QAccessibleInterface* iface) {
        if (element.Window != window)
            return;
        if (auto* e = dynamic_cast<ElementAccessible*>(iface); e != nullptr && e->isValid())
            e->SetLastTold(StatesOf(element));
    });
}

// The focus is told once the event that moved it is over, after the widget's own focus event
// that Qt sends when the widget takes the focus, and only if the element still has it.
void TellFocusLater(HostAccessible* host, KernelElement element) {
    QPointer<QWidget> widget = static_cast<QWidget*>(host->Host());
    QMetaObject::invokeMethod(
        widget,
        [widget, element] {
            if (!widget || !QAccessible::isActive() || GetFocus() != element.Window)
                return;
            auto* h = dynamic_cast<HostAccessible*>(QAccessible::queryAccessibleInterface(widget));
            const TAccessibleObject* object = AccessibleObjectOf(element.Window);
            if (h == nullptr || (object != nullptr && object->Focus() != element.Child))
                return;
            if (QAccessibleInterface* iface = h->InterfaceOf(element)) {
                QAccessibleEvent event(iface, QAccessible::Focus);
                QAccessible::updateAccessibility(&event);
            }
        },
        Qt::QueuedConnection);
}

void TellChildrenChanged(HostAccessible* host, const KernelElement& parent) {
    host->Sweep();
    RefreshKnown(host, parent.Window);
    QAccessibleInterface* iface = host->InterfaceOf(parent);
    if (iface == nullptr)
        return;
    QAccessibleEvent reorder(iface, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&reorder);
    // The bridge carries an addition below the element: one for its first child says that
    // its children are to be read again.
    if (iface->childCount() > 0)
        if (QAccessibleInterface* first = iface->child(0)) {
            QAccessibleEvent created(first, QAccessible::ObjectCreated);
            QAccessible::updateAccessibility(&created);
        }
}

void OnWinEvent(const TWinEvent& e) {
    if (!QAccessible::isActive() || e.Object != OBJID_CLIENT)
        return;
    HostAccessible* host = HostFor(e.Window);
    if (host == nullptr)
        return;
    const KernelElement element{e.Window, e.Child};
    switch (e.Event) {
    case EVENT_OBJECT_FOCUS:
        TellFocusLater(host, element);
        return;
    case EVENT_OBJECT_STATECHANGE:
        if (QAccessibleInterface* iface = host->KnownInterfaceOf(element))
            TellStates(iface, e.Changed);
        return;
    case EVENT_OBJECT_NAMECHANGE:
        if (QAccessibleInterface* iface = host->KnownInterfaceOf(element)) {
            QAccessibleEvent event(iface, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&event);
        }
        return;
    case EVENT_OBJECT_CREATE:
    case EVENT_OBJECT_DESTROY:
        // Told while the element exists, with its place below its parent.
        if (QAccessibleInterface* iface = host->InterfaceOf(element)) {
            QAccessibleEvent event(iface, e.Event == EVENT_OBJECT_CREATE
                                              ? QAccessible::ObjectCreated
                                              : QAccessible::ObjectDestroyed);
            QAccessible::updateAccessibility(&event);
        }
        if (e.Event == EVENT_OBJECT_DESTROY)
            QMetaObject::invokeMethod(
                static_cast<QWidget*>(host->Host()),
                [widget = QPointer<QWidget>(static_cast<QWidget*>(host->Host()))] {
                    if (!widget)
                        return;
                    if (auto* h = dynamic_cast<HostAccessible*>(
                            QAccessible::queryAccessibleInterface(widget)))
                        h->Sweep();
                },
                Qt::QueuedConnection);
        return;
    case EVENT_OBJECT_REORDER:
        TellChildrenChanged(host, element);
        return;
    case EVENT_OBJECT_SELECTIONWITHIN:
        RefreshKnown(host, e.Window);
        if (QAccessibleInterface* iface = host->InterfaceOf(element)) {
            QAccessibleEvent event(iface, QAccessible::SelectionWithin);
            QAccessible::updateAccessibility(&event);
        }
        return;
    default:
        return;
    }
}

// Sets the hook while Qt's accessibility is active.
class HookSwitch : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override {
        if (active && FHook == nullptr)
            FHook = SetWinEventHook(&OnWinEvent);
        else if (!active && FHook != nullptr) {
            UnhookWinEvent(FHook);
            FHook = nullptr;
        }
    }

private:
    HWINEVENTHOOK FHook = nullptr;
};

} // namespace

void InstallKernelAccessibility() {
    static const bool installed = [] {
        InstallKernelAccessibilityFactory();
        static HookSwitch hooks;
        QAccessible::installActivationObserver(&hooks);
        hooks.accessibilityActiveChanged(QAccessible::isActive());
        return true;
    }();
    (void)installed;
}

} // namespace qtbackend
