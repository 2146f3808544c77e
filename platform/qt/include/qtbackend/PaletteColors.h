#pragma once
// The system colours (clWindow, clHighlight, clBtnFace, ...) from a Qt palette, so that the
// controls on a real screen take the desktop's theme: a dark palette gives a dark tree.
// qtbackend::Install applies the application's palette when the program runs on a real screen;
// on Qt's offscreen platform (tests, screenshots) the classic colours stay at start, so that
// pictures do not depend on the machine. While the program runs, the system colours follow the
// application's palette whenever it changes (the desktop's theme changes, or the program sets a
// palette), until the program asks for the classic colours. Each change tells the top-level
// kernel windows (WM_SYSCOLORCHANGE) and repaints them.

class QPalette;

namespace qtbackend {

// Sets the system colours from the palette's active colour roles; later changes of the
// application's palette are followed again.
void ApplyPaletteColors(const QPalette& palette);

// Puts the classic colours of the window system back (grey 3-D faces, navy selection, white
// windows), for programs that want them whatever the desktop's theme; they stay until
// ApplyPaletteColors is called.
void ApplyClassicColors();

// The backend calls this when the application's palette or the desktop's theme changed: the
// system colours take the new palette unless the classic colours were asked for.
void FollowPaletteChange();

} // namespace qtbackend
