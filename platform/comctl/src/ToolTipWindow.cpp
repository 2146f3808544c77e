// The "tooltips_class32" class: registration and the window procedure that finds each window's
// state.

#include "ToolTipControl.h"

#include <memory>
#include <unordered_map>

namespace {

// As with the edit, the state lives beside the window so that GWLP_USERDATA stays free for the
// program, and shared ownership keeps it alive while a notification destroys the window.
std::unordered_map<HWND, std::shared_ptr<ToolTipControl>>& Controls() {
    static std::unordered_map<HWND, std::shared_ptr<ToolTipControl>> controls;
    return controls;
}

LRESULT ToolTipWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto& controls = Controls();
    std::shared_ptr<ToolTipControl> control;
    if (msg == WM_NCCREATE) {
        control = std::make_shared<ToolTipControl>(hwnd);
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

bool RegisterToolTipsClass() {
    WNDCLASS existing;
    if (GetClassInfo(nullptr, TOOLTIPS_CLASS, &existing)) {
        return true;
    }
    WNDCLASS wc;
    // The tip is redrawn whole when a new text changes its size.
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ToolTipWndProc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = TOOLTIPS_CLASS;
    return RegisterClass(&wc) != 0;
}
