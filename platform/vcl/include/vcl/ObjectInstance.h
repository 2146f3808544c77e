#pragma once
// Window procedures that call a method of an object: a control subclasses a window it does not
// own (an edit window it hosts, say) with SetWindowLongPtr(GWLP_WNDPROC, MakeObjectInstance(...))
// and handles its messages in a member function, calling the window's previous procedure for
// what it does not handle.
//
// The procedures come from a fixed pool, since a plain function pointer cannot carry an object;
// each stays taken until FreeObjectInstance gives it back.

#include <vcl/UtilWindow.h>

// The number of object instances that can exist at once.
constexpr int MaxObjectInstances = 256;

// Raises EOutOfResources when every instance is taken.
WNDPROC MakeObjectInstance(TWndMethod Method);
// Gives an instance back; a message that still reaches it goes to DefWindowProc.
void FreeObjectInstance(WNDPROC ObjectInstance);
