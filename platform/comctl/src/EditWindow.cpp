// The "Edit" class: registration and the window procedure that finds each window's state.

#include "EditControl.h"

#include <comctl/Edit.h>

#include <memory>
#include <unordered_map>

namespace {

// The state lives beside the window, not in it: GWLP_USERDATA belongs to whoever subclasses
// the edit. Shared ownership lets a handler that destroys the window (a parent reacting to
// EN_KILLFOCUS, say) return safely into the handler that sent the notification.
std::unordered_map<HWND, std::shared_ptr<EditControl>>& Controls() {
    static std::unordered_map<HWND, std::shared_ptr<EditControl>> controls;
    return controls;
}

LRESULT EditWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto& controls = Controls();
    std::shared_ptr<EditControl> control;
    if (msg == WM_NCCREATE) {
        // A handle is never reused, but a stale entry from a window the kernel dropped without
        // WM_NCDESTROY must not be mistaken for this one.
        control = std::make_shared<EditControl>(hwnd);
        controls[hwnd] = control;
    } else if (auto found = controls.find(hwnd); found != controls.end()) {
        control = found->second;
    } else {
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    const LRESULT result = control->WindowProc(msg, wParam, lParam);
    if (msg == WM_NCDESTROY || (msg == WM_NCCREATE && result == 0)) {
        controls.erase(hwnd);
    }
    return result;
}

} // namespace

bool RegisterEditClass() {
    WNDCLASS existing;
    if (GetClassInfo(nullptr, WC_EDIT, &existing)) {
        return true;
    }
    WNDCLASS wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = EditWndProc;
    wc.hCursor = LoadCursor(nullptr, IDC_IBEAM);
    wc.lpszClassName = WC_EDIT;
    return RegisterClass(&wc) != 0;
}
