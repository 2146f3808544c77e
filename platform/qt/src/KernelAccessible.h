#pragma once
// Screen readers' view of the kernel windows a KernelHostWidget hosts, through Qt's
// accessibility: the widget stands for its window (for the one control inside it when it hosts
// a control, as a WinControlWidget does), and every element below (the child windows, the items
// a window's accessible object names) is an interface of its own, made when a client first asks
// for it and kept while it exists. Everything is read from the windows' accessible objects
// (win/Accessibility.h) at the moment a client asks.

#include <win/Accessibility.h>

#include <QAccessibleActionInterface>
#include <QAccessibleWidget>
#include <map>
#include <utility>

namespace qtbackend {

class KernelHostWidget;

// One element: a window (Child == CHILDID_SELF) or an element inside one.
struct KernelElement {
    HWND Window = nullptr;
    TAccChildId Child = CHILDID_SELF;

    bool operator<(const KernelElement& other) const {
        return std::pair(Window, Child) < std::pair(other.Window, other.Child);
    }
    bool operator==(const KernelElement& other) const = default;
};

class HostAccessible : public QAccessibleWidget {
public:
    explicit HostAccessible(KernelHostWidget* host);
    ~HostAccessible() override;

    // The window the widget stands for.
    HWND Subject() const;
    // The interface of an element of this widget's windows: this one for the subject, one made
    // on first use for the others.
    QAccessibleInterface* InterfaceOf(const KernelElement& element);
    // The interface of an element a client already knows, or nullptr.
    QAccessibleInterface* KnownInterfaceOf(const KernelElement& element) const;
    // Lets go of the interfaces of elements that no longer exist.
    void Sweep();
    // Every interface made for an element, for refreshing what they last told.
    template <class F> void ForEachKnown(F f) const {
        for (const auto& [element, id] : FElements)
            if (QAccessibleInterface* iface = QAccessible::accessibleInterface(id))
                f(element, iface);
    }

    bool isValid() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text kind) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* focusChild() const override;
    QStringList actionNames() const override;
    void doAction(const QString& name) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    KernelHostWidget* Host() const;

private:
    std::map<KernelElement, QAccessible::Id> FElements;
};

// An element below the widget's window, with no QObject of its own.
class ElementAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    ElementAccessible(HostAccessible* host, KernelElement element);

    const KernelElement& Element() const { return FElement; }
    // The states last told to a client; an event tells only what changed since.
    TAccStates LastTold() const { return FLastTold; }
    void SetLastTold(TAccStates states) { FLastTold = states; }

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;
    QString text(QAccessible::Text kind) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;
    QStringList actionNames() const override;
    void doAction(const QString& name) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    HostAccessible* FHost;
    KernelElement FElement;
    TAccStates FLastTold = 0;
};

// The states of an element as its window's object tells them.
TAccStates StatesOf(const KernelElement& element);
// Qt's states for them.
QAccessible::State ToQtState(TAccStates states);

// Makes the interfaces above for every host widget; installed once.
void InstallKernelAccessibilityFactory();
// The factory, and the window events turned into Qt's accessibility events while a screen
// reader listens (AccessibleEvents.cpp); installed once.
void InstallKernelAccessibility();

} // namespace qtbackend
