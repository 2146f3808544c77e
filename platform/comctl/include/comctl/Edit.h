#pragma once
// The single-line edit window class ("Edit"). Everything it does goes through its window
// procedure, so a program subclasses it and talks to it with messages, as with any window of the
// kernel. Text is a byte string in the ANSI code page.

#include <win/WinUser.h>

// The class name to pass to CreateWindowEx.
inline constexpr const char* WC_EDIT = "Edit";

// Edit messages beyond the few the kernel's message header already names.
constexpr UINT EM_SCROLLCARET = 0x00B7;
// Returns whether the text was changed since the flag was last cleared.
constexpr UINT EM_GETMODIFY = 0x00B8;
// wParam: sets (nonzero) or clears the modified flag.
constexpr UINT EM_SETMODIFY = 0x00B9;
// wParam: the most characters the edit takes; 0 for the largest limit.
constexpr UINT EM_SETLIMITTEXT = EM_LIMITTEXT;
// Returns the most characters the edit takes.
constexpr UINT EM_GETLIMITTEXT = 0x00D5;
// wParam: a character index; returns the client position of its left edge, x in the low word
// and y in the high word (both signed).
constexpr UINT EM_POSFROMCHAR = 0x00D6;
// lParam: a client position; returns the index of the nearest character boundary in the low
// word and the line (always 0) in the high word.
constexpr UINT EM_CHARFROMPOS = 0x00D7;

// Notification codes, sent to the parent as WM_COMMAND with MAKEWPARAM(id, code) and the edit
// window in lParam.
constexpr Word EN_SETFOCUS = 0x0100;
// The edit lost the focus.
constexpr Word EN_KILLFOCUS = 0x0200;
// The text changed and is shown.
constexpr Word EN_CHANGE = 0x0300;
// The text changed and is about to be shown.
constexpr Word EN_UPDATE = 0x0400;
// Typed or pasted text was cut at the limit (or at the window's width without ES_AUTOHSCROLL).
constexpr Word EN_MAXTEXT = 0x0501;

// Registers the "Edit" class with the kernel. Calling it again does nothing and still succeeds,
// so every initialiser that needs the class may call it.
bool RegisterEditClass();
