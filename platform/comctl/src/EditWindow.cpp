// The "Edit" class: registration and the window procedure that finds each window's state.

#include "EditControl.h"
#include "WindowStateTable.h"

#include <comctl/Edit.h>

bool RegisterEditClass() {
    WNDCLASS existing;
    if (GetClassInfo(nullptr, WC_EDIT, &existing)) {
        return true;
    }
    WNDCLASS wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = StateTableWndProc<EditControl>;
    wc.hCursor = LoadCursor(nullptr, IDC_IBEAM);
    wc.lpszClassName = WC_EDIT;
    return RegisterClass(&wc) != 0;
}
