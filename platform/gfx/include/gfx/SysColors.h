#pragma once
// The system colours: the user's colour scheme, by index. The defaults are the classic scheme of
// the window system (grey 3-D faces, navy selection, white windows). Changing them does not
// notify anyone; the window kernel broadcasts WM_SYSCOLORCHANGE when it changes them.

#include <gfx/GdiTypes.h>

// The index of the system colour of the scroll bars' track.
constexpr int COLOR_SCROLLBAR = 0;
// The index of the system colour of the desktop.
constexpr int COLOR_BACKGROUND = 1;
// The index of the system colour of the desktop (COLOR_BACKGROUND).
constexpr int COLOR_DESKTOP = COLOR_BACKGROUND;
// The index of the system colour of the active window's title bar.
constexpr int COLOR_ACTIVECAPTION = 2;
// The index of the system colour of the inactive window's title bar.
constexpr int COLOR_INACTIVECAPTION = 3;
// The index of the system colour of the menus' background.
constexpr int COLOR_MENU = 4;
// The index of the system colour of the windows' background.
constexpr int COLOR_WINDOW = 5;
// The index of the system colour of the window frames.
constexpr int COLOR_WINDOWFRAME = 6;
// The index of the system colour of the menus' text.
constexpr int COLOR_MENUTEXT = 7;
// The index of the system colour of the windows' text.
constexpr int COLOR_WINDOWTEXT = 8;
// The index of the system colour of the active title bar's text.
constexpr int COLOR_CAPTIONTEXT = 9;
// The index of the system colour of the active window's border.
constexpr int COLOR_ACTIVEBORDER = 10;
// The index of the system colour of the inactive window's border.
constexpr int COLOR_INACTIVEBORDER = 11;
// The index of the system colour of the background of multiple-document windows.
constexpr int COLOR_APPWORKSPACE = 12;
// The index of the system colour of the background of selected items.
constexpr int COLOR_HIGHLIGHT = 13;
// The index of the system colour of the text of selected items.
constexpr int COLOR_HIGHLIGHTTEXT = 14;
// The index of the system colour of the face of buttons and dialogs.
constexpr int COLOR_BTNFACE = 15;
// The index of the system colour of the face of buttons and dialogs (COLOR_BTNFACE).
constexpr int COLOR_3DFACE = COLOR_BTNFACE;
// The index of the system colour of the shadow of three-dimensional edges.
constexpr int COLOR_BTNSHADOW = 16;
// The index of the system colour of the shadow of three-dimensional edges (COLOR_BTNSHADOW).
constexpr int COLOR_3DSHADOW = COLOR_BTNSHADOW;
// The index of the system colour of the disabled text.
constexpr int COLOR_GRAYTEXT = 17;
// The index of the system colour of the buttons' text.
constexpr int COLOR_BTNTEXT = 18;
// The index of the system colour of the inactive title bar's text.
constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
// The index of the system colour of the light side of three-dimensional edges.
constexpr int COLOR_BTNHIGHLIGHT = 20;
// The index of the system colour of the light side of three-dimensional edges (COLOR_BTNHIGHLIGHT).
constexpr int COLOR_BTNHILIGHT = COLOR_BTNHIGHLIGHT;
// The index of the system colour of the light side of three-dimensional edges (COLOR_BTNHIGHLIGHT).
constexpr int COLOR_3DHIGHLIGHT = COLOR_BTNHIGHLIGHT;
// The index of the system colour of the light side of three-dimensional edges (COLOR_BTNHIGHLIGHT).
constexpr int COLOR_3DHILIGHT = COLOR_BTNHIGHLIGHT;
// The index of the system colour of the dark shadow of three-dimensional edges.
constexpr int COLOR_3DDKSHADOW = 21;
// The index of the system colour of the lit side of three-dimensional edges, inside the highlight.
constexpr int COLOR_3DLIGHT = 22;
// The index of the system colour of the tool tips' text.
constexpr int COLOR_INFOTEXT = 23;
// The index of the system colour of the tool tips' background.
constexpr int COLOR_INFOBK = 24;
// The index of the system colour of the hot-tracked items.
constexpr int COLOR_HOTLIGHT = 26;
// The index of the system colour of the gradient end of the active title bar.
constexpr int COLOR_GRADIENTACTIVECAPTION = 27;
// The index of the system colour of the gradient end of inactive title bars.
constexpr int COLOR_GRADIENTINACTIVECAPTION = 28;
// The index of the system colour of the highlighted menu item in flat menus.
constexpr int COLOR_MENUHILIGHT = 29;
// The index of the system colour of the menu bar in flat menus.
constexpr int COLOR_MENUBAR = 30;
// The highest system colour index.
constexpr int COLOR_MAX_INDEX = COLOR_MENUBAR;

// The colour of an index; 0 for an index out of range.
COLORREF GetSysColor(int index);
// A brush of the colour, owned by the system: it follows later SetSysColors calls and
// DeleteObject leaves it alone. nullptr for an index out of range.
HBRUSH GetSysColorBrush(int index);
// Sets count colours; indexes out of range are skipped. Returns nonzero on success.
int SetSysColors(int count, const int* indexes, const COLORREF* colors);

namespace kernel {
// Puts every system colour back to its default (tests call this between cases).
void ResetSysColors();
} // namespace kernel
