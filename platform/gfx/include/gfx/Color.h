#pragma once
// Colours of the class library: a TColor is an RGB value (0x00BBGGRR), a system colour
// (clSystemColor with the system colour index in the low byte), or one of the two special values
// clNone and clDefault.

#include <base/Types.h>
#include <gfx/GdiTypes.h>
#include <gfx/SysColors.h>

// A colour: an RGB value (0x00BBGGRR), a system colour, clNone or clDefault.
using TColor = Integer;

// The mark of a system colour; the low byte holds the system colour index.
constexpr TColor clSystemColor = static_cast<TColor>(0xFF000000u);
// The TColor of a system colour index (COLOR_*).
constexpr TColor SystemColor(int index) {
    return clSystemColor | index;
}
// True for a system colour, whose RGB value follows the desktop's colour scheme.
constexpr bool IsSystemColor(TColor color) {
    return color < 0;
}

// The system colour of the scroll bars' track.
constexpr TColor clScrollBar = SystemColor(COLOR_SCROLLBAR);
// The system colour of the desktop.
constexpr TColor clBackground = SystemColor(COLOR_BACKGROUND);
// The system colour of the active window's title bar.
constexpr TColor clActiveCaption = SystemColor(COLOR_ACTIVECAPTION);
// The system colour of the inactive window's title bar.
constexpr TColor clInactiveCaption = SystemColor(COLOR_INACTIVECAPTION);
// The system colour of the menus' background.
constexpr TColor clMenu = SystemColor(COLOR_MENU);
// The system colour of the windows' background.
constexpr TColor clWindow = SystemColor(COLOR_WINDOW);
// The system colour of the window frames.
constexpr TColor clWindowFrame = SystemColor(COLOR_WINDOWFRAME);
// The system colour of the menus' text.
constexpr TColor clMenuText = SystemColor(COLOR_MENUTEXT);
// The system colour of the windows' text.
constexpr TColor clWindowText = SystemColor(COLOR_WINDOWTEXT);
// The system colour of the active title bar's text.
constexpr TColor clCaptionText = SystemColor(COLOR_CAPTIONTEXT);
// The system colour of the active window's border.
constexpr TColor clActiveBorder = SystemColor(COLOR_ACTIVEBORDER);
// The system colour of the inactive window's border.
constexpr TColor clInactiveBorder = SystemColor(COLOR_INACTIVEBORDER);
// The system colour of the background of multiple-document windows.
constexpr TColor clAppWorkSpace = SystemColor(COLOR_APPWORKSPACE);
// The system colour of the background of selected items.
constexpr TColor clHighlight = SystemColor(COLOR_HIGHLIGHT);
// The system colour of the text of selected items.
constexpr TColor clHighlightText = SystemColor(COLOR_HIGHLIGHTTEXT);
// The system colour of the face of buttons and dialogs.
constexpr TColor clBtnFace = SystemColor(COLOR_BTNFACE);
// The system colour of the shadow of three-dimensional edges.
constexpr TColor clBtnShadow = SystemColor(COLOR_BTNSHADOW);
// The system colour of the disabled text.
constexpr TColor clGrayText = SystemColor(COLOR_GRAYTEXT);
// The system colour of the buttons' text.
constexpr TColor clBtnText = SystemColor(COLOR_BTNTEXT);
// The system colour of the inactive title bar's text.
constexpr TColor clInactiveCaptionText = SystemColor(COLOR_INACTIVECAPTIONTEXT);
// The system colour of the light side of three-dimensional edges.
constexpr TColor clBtnHighlight = SystemColor(COLOR_BTNHIGHLIGHT);
// The system colour of the dark shadow of three-dimensional edges.
constexpr TColor cl3DDkShadow = SystemColor(COLOR_3DDKSHADOW);
// The system colour of the lit side of three-dimensional edges, inside the highlight.
constexpr TColor cl3DLight = SystemColor(COLOR_3DLIGHT);
// The system colour of the tool tips' text.
constexpr TColor clInfoText = SystemColor(COLOR_INFOTEXT);
// The system colour of the tool tips' background.
constexpr TColor clInfoBk = SystemColor(COLOR_INFOBK);
// The system colour of the hot-tracked items.
constexpr TColor clHotLight = SystemColor(COLOR_HOTLIGHT);
// The system colour of the gradient end of the active title bar.
constexpr TColor clGradientActiveCaption = SystemColor(COLOR_GRADIENTACTIVECAPTION);
// The system colour of the gradient end of inactive title bars.
constexpr TColor clGradientInactiveCaption = SystemColor(COLOR_GRADIENTINACTIVECAPTION);
// The system colour of the highlighted menu item in flat menus.
constexpr TColor clMenuHighlight = SystemColor(COLOR_MENUHILIGHT);
// The system colour of the menu bar in flat menus.
constexpr TColor clMenuBar = SystemColor(COLOR_MENUBAR);

// The colour black: red 0, green 0, blue 0.
constexpr TColor clBlack = 0x000000;
// The colour maroon: red 128, green 0, blue 0.
constexpr TColor clMaroon = 0x000080;
// The colour green: red 0, green 128, blue 0.
constexpr TColor clGreen = 0x008000;
// The colour olive: red 128, green 128, blue 0.
constexpr TColor clOlive = 0x008080;
// The colour navy: red 0, green 0, blue 128.
constexpr TColor clNavy = 0x800000;
// The colour purple: red 128, green 0, blue 128.
constexpr TColor clPurple = 0x800080;
// The colour teal: red 0, green 128, blue 128.
constexpr TColor clTeal = 0x808000;
// The colour gray: red 128, green 128, blue 128.
constexpr TColor clGray = 0x808080;
// The colour silver: red 192, green 192, blue 192.
constexpr TColor clSilver = 0xC0C0C0;
// The colour red: red 255, green 0, blue 0.
constexpr TColor clRed = 0x0000FF;
// The colour lime: red 0, green 255, blue 0.
constexpr TColor clLime = 0x00FF00;
// The colour yellow: red 255, green 255, blue 0.
constexpr TColor clYellow = 0x00FFFF;
// The colour blue: red 0, green 0, blue 255.
constexpr TColor clBlue = 0xFF0000;
// The colour fuchsia: red 255, green 0, blue 255.
constexpr TColor clFuchsia = 0xFF00FF;
// The colour aqua: red 0, green 255, blue 255.
constexpr TColor clAqua = 0xFFFF00;
// The colour light gray: red 192, green 192, blue 192.
constexpr TColor clLtGray = 0xC0C0C0;
// The colour dark gray: red 128, green 128, blue 128.
constexpr TColor clDkGray = 0x808080;
// The colour white: red 255, green 255, blue 255.
constexpr TColor clWhite = 0xFFFFFF;
// The colour money green: red 192, green 220, blue 192.
constexpr TColor clMoneyGreen = 0xC0DCC0;
// The colour sky blue: red 166, green 202, blue 240.
constexpr TColor clSkyBlue = 0xF0CAA6;
// The colour cream: red 255, green 251, blue 240.
constexpr TColor clCream = 0xF0FBFF;
// The colour medium gray: red 160, green 160, blue 164.
constexpr TColor clMedGray = 0xA4A0A0;

// No colour.
constexpr TColor clNone = 0x1FFFFFFF;
// The default colour of whatever uses it.
constexpr TColor clDefault = 0x20000000;

// The RGB value of a colour: system colours are looked up now, other values pass unchanged.
COLORREF ColorToRGB(TColor color);
