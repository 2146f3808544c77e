#pragma once
// TTF_SUBCLASS: a tool tip hooks its tool windows so that it sees their mouse messages without
// the program relaying them. One hook serves every tool tip on a window; it is counted per tool.

#include <win/WinUser.h>

void HookToolWindow(HWND window, HWND toolTip);
// Removes one count; the hook leaves the window when no tool uses it any more and nobody has
// subclassed the window on top of it. Otherwise it stays and only passes messages on.
void UnhookToolWindow(HWND window, HWND toolTip);
