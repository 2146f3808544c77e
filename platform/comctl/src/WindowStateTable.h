#pragma once
// The window procedure shared by the controls that keep their state beside the window instead
// of in it: GWLP_USERDATA belongs to whoever subclasses the control. The state is created on
// WM_NCCREATE, found by handle for every later message, and dropped after WM_NCDESTROY (or a
// refused creation). Shared ownership lets a handler that destroys the window (a parent reacting
// to a notification, say) return safely into the code that sent the notification.

#include <win/WinUser.h>
#include <win/WindowObjects.h>

#include <memory>

// TControl is constructed from its HWND and answers `LRESULT WindowProc(UINT, WPARAM, LPARAM)`.
template <typename TControl>
LRESULT StateTableWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    static TWindowObjects<std::shared_ptr<TControl>> controls;
    std::shared_ptr<TControl> control;
    if (msg == WM_NCCREATE) {
        // A stale entry from a window the kernel dropped without WM_NCDESTROY must not be
        // mistaken for this one.
        control = std::make_shared<TControl>(hwnd);
        controls.Bind(hwnd, control);
    } else {
        control = controls.Find(hwnd);
        if (control == nullptr)
            return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    const LRESULT result = control->WindowProc(msg, wParam, lParam);
    if (msg == WM_NCDESTROY || (msg == WM_NCCREATE && result == 0))
        controls.Erase(hwnd);
    return result;
}
