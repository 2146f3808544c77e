#pragma once
// The accessible object of a window that is one element and nothing inside: its role, its text
// as its name, and its states from the window (focusable, focused, disabled, hidden). Controls
// whose window is all there is to them (an edit, a label, a button) make one with their role and
// add their own states; a window that answers WM_GETOBJECT with nothing is read as one of role
// Client.

#include <win/Accessibility.h>

class TWindowAccessible : public TAccessibleObject {
public:
    // Describes the window as an element of the role.
    TWindowAccessible(HWND window, TAccRole role) : FWindow(window), FRole(role) {}

    bool Exists(TAccChildId child) const override;
    // The role the object was made with.
    TAccRole Role(TAccChildId) const override { return FRole; }
    // The window's text.
    std::string Name(TAccChildId) const override;
    // The states read from the window: focusable, focused, disabled, hidden.
    TAccStates State(TAccChildId) const override;
    RECT Location(TAccChildId) const override;

    // The window described.
    HWND Window() const { return FWindow; }

private:
    HWND FWindow;
    TAccRole FRole;
};
