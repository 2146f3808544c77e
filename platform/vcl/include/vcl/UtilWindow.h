#pragma once
// Hidden windows that hand their messages to a method of an object that is not a control: the
// timers' windows, the drag capture window, the application's own window. The method answers
// every message it gets; it passes what it does not handle to DefWindowProc itself.

#include <vcl/Messages.h>

#include <functional>

// A method that answers a window's messages.
using TWndMethod = std::function<void(TMessage& Message)>;

// Makes a hidden window whose messages go to Method.
HWND AllocateHWnd(TWndMethod Method);
// Destroys a window AllocateHWnd made.
void DeallocateHWnd(HWND Wnd);
