#pragma once
// The shell's "run this" call: opening a document, folder or web address with the program the
// desktop has for it, through the dialog backend (see <vcl/Dialogs.h>).

#include <base/Types.h>
#include <win/Messages.h>
#include <win/WinTypes.h>

// Results above this value mean success, as the shell numbers them.
inline constexpr NativeInt ShellExecuteSucceeded = 32;
// The shell's result when no program is registered for the file.
inline constexpr NativeInt SE_ERR_NOASSOC = 31;
// The shell's result when the file is not found.
inline constexpr NativeInt SE_ERR_FNF = 2;

// Only the verb "open" (or an empty verb, which means it) is known; Parameters are not passed on.
// A DOS path is opened as its Linux path. Returns a value above ShellExecuteSucceeded on success.
NativeInt ShellExecute(HWND Wnd, const String& Operation, const String& File,
                       const String& Parameters, const String& Directory, Integer ShowCmd);
