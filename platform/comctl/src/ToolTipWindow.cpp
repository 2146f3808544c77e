// The "tooltips_class32" class: registration and the window procedure that finds each window's
// state.

#include "ToolTipControl.h"
#include "WindowStateTable.h"

bool RegisterToolTipsClass() {
    WNDCLASS existing;
    if (GetClassInfo(nullptr, TOOLTIPS_CLASS, &existing)) {
        return true;
    }
    WNDCLASS wc;
    // The tip is redrawn whole when a new text changes its size.
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = StateTableWndProc<ToolTipControl>;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = TOOLTIPS_CLASS;
    return RegisterClass(&wc) != 0;
}
