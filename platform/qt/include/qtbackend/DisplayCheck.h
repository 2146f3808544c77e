#pragma once
// Whether Qt can show windows, asked before a program makes its QApplication: Qt ends a program
// whose display it cannot reach with an abort, and a program that needs a display says so in one
// line instead, with how to do without one.

#include <base/Types.h>

namespace qtbackend {

// True when QT_QPA_PLATFORM names a platform that needs no display server (offscreen, minimal,
// vnc, ...), or when the display server that the chosen platform (X11 unless QT_QPA_PLATFORM
// names Wayland) or, with none chosen, either of them needs is named in the environment
// (DISPLAY, WAYLAND_DISPLAY).
bool DisplayAvailable();

// The line a program prints when it has no display: its name, that it has no display, and
// WithoutDisplay, which says how to run it without one.
String NoDisplayMessage(const String& ProgramName, const String& WithoutDisplay);

} // namespace qtbackend
