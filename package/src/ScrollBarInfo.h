#pragma once
// The whole state of one of a window's scroll bars; all zeros when the window has none.

#include <win/WinUser.h>

inline SCROLLINFO ScrollBarInfo(HWND Wnd, int Bar) {
    SCROLLINFO info{};
    info.cbSize = sizeof(info);
    info.fMask = SIF_ALL;
    if (!GetScrollInfo(Wnd, Bar, &info))
        info = SCROLLINFO{};
    return info;
}
