#pragma once
// The system colours (clWindow, clHighlight, clBtnFace, ...) from a Qt palette, so that the
// controls on a real screen take the desktop's theme: a dark palette gives a dark tree.
// qtbackend::Install applies the application's palette when the program runs on a real screen;
// on Qt's offscreen platform (tests, screenshots) the classic colours stay, so that pictures do
// not depend on the machine.

class QPalette;

namespace qtbackend {

// Sets the system colours from the palette's active colour roles.
void ApplyPaletteColors(const QPalette& palette);

// Puts the classic colours of the window system back (grey 3-D faces, navy selection, white
// windows), for programs that want them whatever the desktop's theme.
void ApplyClassicColors();

} // namespace qtbackend
